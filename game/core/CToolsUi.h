#pragma once

// Lookups of the scene's UI by name path under the UI root ("Canvas"), for the context
// and the layers below it.

#include <string_view>

#include "core/ContextState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zarnoth::context_ui {

// The element at `path` under the UI root, inactive ones included; null when missing.
inline engine::GameObject* Child(std::string_view path) {
    engine::GameObject* root = ContextState::canvas();
    if (!root) return nullptr;
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* Component(std::string_view path) {
    engine::GameObject* element = Child(path);
    return element ? element->GetComponent<T>() : nullptr;
}

}  // namespace zarnoth::context_ui
