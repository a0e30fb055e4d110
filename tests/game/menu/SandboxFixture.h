#pragma once

// The menu with the sandbox open: helpers that work the level maker and the row of levels
// through the clicks and typing a player gives.

#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "context/CTools.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "modes/CustomLevelMaker.h"
#include "modes/SandboxLevel.h"
#include "persistence/Workshop.h"

namespace menu_test {

inline constexpr const char* kMaker = "MenuGui/Sandbox/CustomLevel/Maker/";

// A workshop that takes every level, or refuses each with `refusal`.
class FakeWorkshop : public zarnoth::WorkshopService {
  public:
    std::vector<zarnoth::SandboxLevelData> uploads;
    std::string refusal;
    bool Upload(const zarnoth::SandboxLevelData& level, std::string& error) override {
        uploads.push_back(level);
        error = refusal;
        return refusal.empty();
    }
};

class SandboxTest : public MenuTest {
  protected:
    void OpenSandbox() {
        ASSERT_TRUE(OpenMenu("MenuGui/MainMenu/b_sb", zarnoth::MenuGui::menuGUIType::sandboxMenu));
        Run(0.6f);
    }
    // The add button, and the maker's slide in.
    void AddLevel() {
        ASSERT_TRUE(Click("MenuGui/Sandbox/add"));
        Run(0.3f);
    }
    static zarnoth::CustomLevelMaker& Maker() {
        return *Ui("MenuGui/Sandbox/CustomLevel/Maker")->GetComponent<zarnoth::CustomLevelMaker>();
    }
    // Picks option `value` of the dropdown at `path` from its list.
    void Choose(const std::string& path, int value) {
        ASSERT_TRUE(Click(path));
        ASSERT_TRUE(Click("Dropdown List/Item " + std::to_string(value)));
        Step();
    }
    // Clicks a slot of the shown wave and picks its head and body species (-1: "None").
    void FillSlot(int slot, int head, int body) {
        ASSERT_TRUE(Click(std::string(kMaker) + "currentarmy/slot" + std::to_string(slot)));
        Run(0.3f);
        Choose(std::string(kMaker) + "editField/headField", head + 1);
        Choose(std::string(kMaker) + "editField/bodyField", body + 1);
    }
    void NameLevel(const std::string& name) {
        engine::GameObject* field = Ui(std::string(kMaker) + "InputField");
        ASSERT_TRUE(field);
        auto* input = field->GetComponent<engine::InputField>();
        // Typing goes in at the caret: the old name goes first.
        input->SetText("");
        std::string why;
        ASSERT_TRUE(engine::EventSystem::current()->TypeInto(*field, name, &why)) << why;
    }
    // A button of the maker; "next" disables itself on the last wave, so it is checked
    // before the click.
    void ClickMaker(const std::string& button) {
        engine::GameObject* element = Ui(std::string(kMaker) + button);
        ASSERT_TRUE(element && element->GetComponent<engine::Button>()->interactable()) << button;
        std::string why;
        engine::EventSystem::current()->ClickElement(*element, &why);
        EXPECT_TRUE(why.empty() || why == "is not interactable") << button << ": " << why;
        Step();
    }
    // The entries of the row, in order.
    static std::vector<zarnoth::SandboxLevel*> Entries() {
        std::vector<zarnoth::SandboxLevel*> entries;
        engine::Transform* content = Ui("MenuGui/Sandbox/Scroll/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            if (auto* entry = row->GetComponent<zarnoth::SandboxLevel>();
                entry && row->activeSelf())
                entries.push_back(entry);
        }
        return entries;
    }
    // A level of `waves` waves of three deer each, as a file of the level folder holds it.
    static zarnoth::SandboxLevelData Level(const std::string& name, int waves = 1,
                                           std::uint64_t owner = 0) {
        std::vector<zarnoth::Ondata> ondate(static_cast<std::size_t>(waves));
        for (zarnoth::Ondata& wave : ondate) {
            wave.enemyAnimals.assign(3, zarnoth::Animal(0, 0));
            wave.enemyDeployment = zarnoth::ArmyPlaceType::circle;
        }
        return zarnoth::SandboxLevelData("", owner, name, "05/06/2026",
                                         zarnoth::PlacerStateType::desert, 2, ondate);
    }
    // Clicks one of the sandbox menu's level buttons, which disable themselves as they act
    // (the selection they act on is cleared), so the click is checked beforehand.
    static bool Press(const std::string& button) {
        engine::GameObject* element = Ui("MenuGui/Sandbox/" + button);
        if (!element || !Interactable(button)) {
            ADD_FAILURE() << button << " cannot be pressed";
            return false;
        }
        engine::EventSystem::current()->ClickElement(*element);
        return true;
    }
    // The text of label child `child` of an entry (0: the name, 1: the info).
    static std::string Label(const zarnoth::SandboxLevel* entry, int child) {
        return entry->transform()
            ->GetChild(child)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text();
    }
    static bool Interactable(const std::string& button) {
        return Ui("MenuGui/Sandbox/" + button)->GetComponent<engine::Button>()->interactable();
    }
    static std::string LastMessage() {
        return zarnoth::CTools::state().ColorMessList.empty()
                   ? std::string()
                   : zarnoth::CTools::state().ColorMessList.back().mess;
    }
    static engine::Color LastMessageColor() {
        return zarnoth::CTools::state().ColorMessList.empty()
                   ? engine::Color::clear()
                   : zarnoth::CTools::state().ColorMessList.back().color;
    }
};

}  // namespace menu_test
