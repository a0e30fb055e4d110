#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "modes/LevelStarter.h"
#include "persistence/SandboxLevelData.h"

namespace zarnoth {

struct SandboxSelection;

// What a level entry asks of the sandbox menu it stands in.
class SandboxMenuHost {
  public:
    virtual ~SandboxMenuHost() = default;
    // Closes every menu panel once the level starts.
    virtual void CloseForMission() = 0;
    // Play and delete on; edit only for a level of this player.
    virtual void EnableSandboxLevelButtons() = 0;
    virtual void DisableSandboxLevelButtons() = 0;
    virtual bool IsCustomLevelWindowOpen() const = 0;
    virtual void CloseCustomLevelWindow() = 0;
    // Also clears the selection.
    virtual void CloseDeleteSBLevelWindow() = 0;
};

// One custom level in the sandbox menu's row. Pressing it selects it (and highlights it);
// the menu's buttons then play, edit or delete the selected level.
class SandboxLevel : public LevelStarter {
  public:
    // The button's normal colour, given back when the entry is no longer selected.
    engine::Color normalColor = engine::Color::white();
    SandboxLevelData levelData;
    // This entry has started its level; further plays are ignored.
    bool playRequested = false;

    static SandboxLevel* selectedLevel();
    // Restores the old selection's colour, highlights the new one and lets the menu enable
    // or disable its buttons.
    static void selectedLevel(SandboxLevel* value);

    // The level was made by this player, so the level maker may change it.
    bool editable() const;
    std::string levelFileName() const;

    void SetHost(SandboxMenuHost* host) { host_ = host; }
    void SetLevelData(const SandboxLevelData& level);
    void ShowSelected();
    void ShowUnselected();
    // Selects the entry; it does not start it.
    void PressButton() override;
    // Starts the level's battle, pays nothing; refused without a saved army.
    void Play();

    void Start() override;
    void OnEnable() override {}

  private:
    // The selection of the session the running engine belongs to.
    static SandboxSelection& selection();

    SandboxMenuHost* host_ = nullptr;
};

// The entry selected in the sandbox menu's row, if any. One per game session.
struct SandboxSelection {
    engine::Ref<SandboxLevel> selectedLevel;
};

}  // namespace zarnoth
