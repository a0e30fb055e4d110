#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/UiLayout.h"

namespace zarnoth {

// A layout built under `parent` as an inactive template for rows made with Instantiate;
// null, with the error in the log, when the layout cannot be built.
inline engine::GameObject* LoadLayoutTemplate(const std::filesystem::path& file,
                                              engine::Transform* parent) {
    engine::UiLayoutResult ui = engine::UiLayout::LoadFile(file, parent);
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    ui.root->SetActive(false);
    return ui.root;
}

// An active copy of a row template under `content`, its `Row` component answering to
// `host`; null (and an error naming `what`) when the template carries no such row.
template <class Row, class Host>
Row* CreateRowFromTemplate(const engine::GameObject& rowTemplate, engine::Transform* content,
                           Host* host, const char* what) {
    engine::GameObject* go = engine::Instantiate(rowTemplate, content);
    auto* row = go ? go->GetComponent<Row>() : nullptr;
    if (!row) {
        engine::Log::Error(std::string("\"") + rowTemplate.name() + "\" is no " + what +
                           " template");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    row->SetHost(host);
    go->SetActive(true);
    return row;
}

}  // namespace zarnoth
