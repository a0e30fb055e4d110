/*
 * Builds the battle panel from its layout file and supplies the code behind the names used there.
 * LoadBattlePanel registers the button handlers and the ArmyLifeUI component first, then loads the
 * layout under the canvas, places the panel among its siblings and hides it.
 */
#include "army/BattlePanel.h"

#include <map>
#include <stdexcept>
#include <string>

#include "army/ArmyLifeUI.h"
#include "battle/CToolsBattle.h"
#include "core/ContentPaths.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayout.h"

namespace zarnoth {

std::filesystem::path BattleLayoutFile() {
    return ContentDir() / "ui" / "battle.json";
}

void RegisterBattleUi() {
    engine::UiHandlers::Register("battlePanel.leave", [](const engine::UiEventArgs&) {
        CToolsBattle::PressEndGameButton();
    });
    engine::UiHandlers::Register("battlePanel.pause", [](const engine::UiEventArgs&) {
        ContextServices::Get().setPauseLCLState(true);
    });
    // The layout's arguments become partPaths, from field name to path. An unknown field or a
    // missing one throws before the component is added, so a display never exists with an
    // incomplete set of paths. Whether a path leads to a real element is only found out later, in
    // BindParts.
    engine::UiComponents::Register(
        "ArmyLifeUI",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            std::map<std::string, std::string> paths;
            for (const auto& [field, path] : args) {
                bool known = false;
                for (const char* name : ArmyLifeUI::kPartNames) known = known || field == name;
                if (!known) throw std::invalid_argument("ArmyLifeUI has no part \"" + field + "\"");
                paths[field] = path;
            }
            for (const char* name : ArmyLifeUI::kPartNames)
                if (!paths.count(name))
                    throw std::invalid_argument(std::string("ArmyLifeUI needs the path of ") +
                                                name);
            element.AddComponent<ArmyLifeUI>()->partPaths = std::move(paths);
        });
}

engine::GameObject* LoadBattlePanel() {
    engine::GameObject* root = ContextState::canvas();
    if (!root) return nullptr;
    RegisterBattleUi();
    // The names must be registered by now, as the layout refers to them.
    engine::UiLayoutResult ui = engine::UiLayout::LoadFile(BattleLayoutFile(), root->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    // Under the pause panel, the fade cover and the loading panel.
    if (engine::Transform* pause = root->transform()->Find("PausePanel"))
        ui.root->transform()->SetSiblingIndex(pause->GetSiblingIndex());
    // Hidden until other code activates it through the returned pointer.
    ui.root->SetActive(false);
    return ui.root;
}

}  // namespace zarnoth
