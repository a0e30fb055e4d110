#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menu/MenuPage.h"
#include "menu/SharedLevelsPage.h"
#include "modes/CustomLevelMaker.h"
#include "modes/SandboxLevel.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace zarnoth {

// The sandbox page of the menus: the row of custom levels read from the level folder, the
// level maker panel, the add, play, edit and delete buttons acting on the selected level, and
// with an online service the browser of the levels players share there.
class SandboxPage : public MenuPage, public SandboxMenuHost, public LevelMakerHost {
  public:
    explicit SandboxPage(MenuGui& menu) : MenuPage(menu) {}

    // The entry every level of the row is a copy of.
    engine::Ref<engine::GameObject> sandboxLevelItem;

    SharedLevelsPage& sharedLevels() { return sharedLevels_; }

    void OpenSBMenu();
    engine::Routine CloseSBMenuRoutine();
    // Opens the level maker empty, for a new level.
    void CreateNewSBMission();
    void PlaySelectedSBMission();
    void EditSelectedSBMission();
    // Asks before deleting the selected level.
    void DeleteSelectedSBMission();
    void ConfirmDeleteSelectedSBMission();
    void CloseDeleteSBLevelWindow() override;
    void RefreshSandboxList() override;
    void EnableSandboxLevelButtons() override;
    void DisableSandboxLevelButtons() override;
    bool IsCustomLevelWindowOpen() const override;
    void CloseCustomLevelWindow() override;
    void CloseForMission() override { HideAllPanels(); }
    void SlideElement(engine::RectTransform* element, engine::Vector2 from, engine::Vector2 to,
                      float seconds) override {
        StartSlide(element, from, to, seconds);
    }

  private:
    engine::Routine OpenSBMenuRoutine();
    // The row of sandbox entries (the list's content), or null.
    engine::Transform* SandboxRowContainer() const;
    void SetInteractable(std::string_view path, bool on) const;
    // A slide of the element at `path`, not awaited.
    void SlideTo(std::string_view path, engine::Vector2 from, engine::Vector2 to, float seconds);

    SharedLevelsPage sharedLevels_{menu_};
};

}  // namespace zarnoth
