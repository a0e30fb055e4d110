#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// How a clip reaches a float property that another module owns (a UI element's
// anchored position, a colour's alpha): which component of the target object holds
// it, and how to read and write it.
struct FloatProperty {
    std::function<Component*(GameObject&)> find;
    std::function<float(const Component&)> get;
    std::function<void(Component&, float)> set;
};

// The process-wide table of generic float properties, filled by the modules that own
// them when they are installed. Registering a name again replaces its entry for
// players that bind afterwards; players already bound keep the entry they found.
namespace AnimationBindings {
// Throws std::invalid_argument for an empty name or an entry missing a function.
void Register(std::string name, FloatProperty property);
// The property on the first component of type T of the target object.
template <class T>
void Register(std::string name, std::function<float(const T&)> get,
              std::function<void(T&, float)> set) {
    Register(
        std::move(name),
        FloatProperty{
            [](GameObject& go) -> Component* { return go.GetComponent<T>(); },
            [get = std::move(get)](const Component& c) { return get(static_cast<const T&>(c)); },
            [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); }});
}
void Unregister(std::string_view name);
// Null when nothing is registered under the name.
std::shared_ptr<const FloatProperty> Find(std::string_view name);
}  // namespace AnimationBindings

}  // namespace engine
