#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/Workshop.h"

namespace engine {
class Dropdown;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zarnoth {

struct LevelUpload;

// What the level maker asks of the sandbox menu it is a panel of.
class LevelMakerHost {
  public:
    virtual ~LevelMakerHost() = default;
    // Reads the level folder again into the menu's row of entries.
    virtual void RefreshSandboxList() = 0;
    virtual void CloseCustomLevelWindow() = 0;
    // The menu's slide of a panel element, not awaited.
    virtual void SlideElement(engine::RectTransform* element, engine::Vector2 from,
                              engine::Vector2 to, float seconds) = 0;
};

// The level maker panel of the sandbox menu: up to 20 enemy waves of up to one fused unit
// per slot of "currentarmy", a formation per wave, a map, a music track and a name. Saving
// writes the level file; sharing saves, then hands the level to the workshop.
class CustomLevelMaker : public engine::Behaviour {
  public:
    int editedWave = 0;
    int slotCount = 15;
    int waveCount = 20;
    // Species of each slot of each wave, [wave][slot]; -1 for an empty slot.
    std::vector<std::vector<int>> headGrid;
    std::vector<std::vector<int>> bodyGrid;
    std::vector<ArmyPlaceType> waveFormations;
    engine::Ref<engine::Dropdown> headField;
    engine::Ref<engine::Dropdown> bodyField;
    // The level being edited, or the last one; a save under its name updates it.
    SandboxLevelData editedLevel;
    int selectedSlotIndex = 0;
    // The slot being edited; null when none is open.
    engine::Ref<engine::GameObject> selectedSlot;
    // The share of the session the running engine belongs to.
    static LevelUpload& upload();

    void SetHost(LevelMakerHost* host) { host_ = host; }
    void SetWorkshop(std::shared_ptr<WorkshopService> workshop) { workshop_ = std::move(workshop); }

    // --- bound to the panel's controls ---------------------------------------------------
    void EditNextWave();
    void EditPreviousWave();
    // Opens the slot of "currentarmy" that is the selected UI element.
    void SelectAnimalField();
    void OnDropsUpdated();
    void ConfirmAnimalField();
    void SaveLevel() { Save(); }
    void Share();
    void Close();

    // Fills the panel with a level to change it.
    void EditLevel(const SandboxLevelData& level);

    void ResetGrid();
    void RefreshWavePage();
    void ShowWave();
    void OpenSlot(int slot);
    // The waves with at least one unit, in order, renumbered without gaps.
    std::vector<Ondata> CollectWaves() const;
    // Writes the level; none, with a red message, for a bad name or no unit at all.
    std::optional<SandboxLevelData> Save();
    // Waits (in real time) for the workshop to take the level, at most a minute.
    static engine::Routine UploadRoutine(SandboxLevelData record,
                                         std::shared_ptr<WorkshopService> workshop,
                                         engine::Ref<CustomLevelMaker> maker);

    // A level name the maker accepts: a valid path name that names one plain file of the
    // custom-level folder.
    static bool IsUsableLevelName(const std::string& name);

    // Registers the handlers the level maker's layout names ("CustomLevelMaker.Share", ...).
    static void RegisterLayoutHandlers();

    void Awake() override;
    void OnEnable() override;

  private:
    engine::GameObject* Part(std::string_view path) const;
    engine::Dropdown* DropdownAt(std::string_view path) const;
    engine::GameObject* Slot(int slot) const;
    void ShowSpeciesIcon(std::string_view path, int species) const;

    LevelMakerHost* host_ = nullptr;
    std::shared_ptr<WorkshopService> workshop_;
    bool created_ = false;
};

// Whether a shared level is on its way to the workshop. One per game session.
struct LevelUpload {
    // A share is waiting for the workshop.
    bool uploading = false;
};

}  // namespace zarnoth
