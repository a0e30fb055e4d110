/*
 * Drives the sandbox level editor: the player fills waves of unit slots by choosing a head and a
 * body species, then saves the level or shares it to the workshop. The level being edited lives in
 * headGrid and bodyGrid, indexed by wave and then slot with -1 for empty, and in waveFormations;
 * the widgets show only the wave editedWave. Layout events arrive through RegisterLayoutHandlers,
 * field changes pass through OnDropsUpdated and ConfirmAnimalField into the grids, and ShowWave
 * draws the grids back. Save turns the grids into a record through CollectWaves, and Share saves
 * first and then hands the record to UploadRoutine. Awake must have sized the grids before a level
 * is loaded or a slot is opened.
 */
#include "modes/CustomLevelMaker.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "battle/AnimalBody.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/FusionRules.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "core/ContextServices.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "modes/MapScenes.h"
#include "modes/SandboxLevel.h"
#include "persistence/PersistenData.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

// Rows of the species and map lists, small enough for the whole list to fit on the screen.
constexpr float kSpeciesItemHeight = 18;
constexpr float kSpeciesItemFont = 13;
constexpr float kMapItemHeight = 22;
constexpr float kMapItemFont = 15;

// The last wave the panel can show.
constexpr int kLastWave = 19;
// How long a share waits for the workshop, in seconds.
constexpr int kUploadSeconds = 60;
// Background of a slot that holds a unit; ShowWave paints empty slots white.
const engine::Color kFilledSlot{0.08627451f, 0.13333334f, 0.13333334f, 1};

// Accepts null, so callers can pass the result of Part directly even when the layout lacks that
// element.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetLabel(engine::GameObject* go, const std::string& text) {
    if (auto* label = go ? go->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

// The option list of a species dropdown: "None", then every species of the catalogue.
std::vector<std::string> SpeciesOptions() {
    // "None" takes option 0, so a species sits at its number plus one: species 4 is option 5. The
    // code that reads or sets these fields converts by that one.
    std::vector<std::string> options{Language::noneText()};
    for (std::size_t i = 0; i < SpeciesTable::current().entries.size(); ++i)
        options.push_back(Language::GetAnimalName(static_cast<animalName>(i)));
    return options;
}

// Names the options of the maker's dropdowns in the current language, each at its index, so
// that a language chosen since the maker was built shows the next time it opens.
void NameOptions(engine::Dropdown* dropdown, const std::function<std::string(int)>& name) {
    // An empty name leaves the option's text as it is. Only texts change, not the chosen value.
    if (!dropdown) return;
    for (std::size_t i = 0; i < dropdown->options.size(); ++i) {
        std::string text = name(static_cast<int>(i));
        if (!text.empty()) dropdown->options[i].text = std::move(text);
    }
    dropdown->RefreshShownValue();
}

// Month, day, year, padded with zeros: 5 March 2024 gives "03/05/2024".
std::string Today() {
    const engine::LocalDate date = engine::SystemInfo::Today();
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
    return text;
}

}  // namespace

// The upload state belongs to the session and not to the maker, so UploadRoutine can still use it
// once the maker is gone.
LevelUpload& CustomLevelMaker::upload() {
    return SessionPart<LevelUpload>();
}

// The path is relative to the maker's own transform. The result is null when nothing is found
// there, which callers have to allow for.
engine::GameObject* CustomLevelMaker::Part(std::string_view path) const {
    engine::Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

engine::Dropdown* CustomLevelMaker::DropdownAt(std::string_view path) const {
    engine::GameObject* go = Part(path);
    return go ? go->GetComponent<engine::Dropdown>() : nullptr;
}

// Slots are the children of "currentarmy" in child order, so a slot's index here is also its
// column in the grids. An index out of range gives null.
engine::GameObject* CustomLevelMaker::Slot(int slot) const {
    engine::GameObject* army = Part("currentarmy");
    if (!army || slot < 0 || slot >= army->transform()->childCount()) return nullptr;
    return army->transform()->GetChild(slot)->gameObject();
}

// Runs its body once. The slot count comes from the layout and fixes the width of the grids, so it
// has to be read before they are sized.
void CustomLevelMaker::Awake() {
    if (created_) return;
    created_ = true;
    if (engine::GameObject* army = Part("currentarmy")) slotCount = army->transform()->childCount();
    headField = DropdownAt("editField/headField");
    bodyField = DropdownAt("editField/bodyField");
    for (engine::Dropdown* field : {headField.get(), bodyField.get()}) {
        if (!field) continue;
        field->ClearOptions();
        field->AddOptions(SpeciesOptions());
        field->itemHeight = kSpeciesItemHeight;
        field->listFontSize = kSpeciesItemFont;
        field->SetValueWithoutNotify(0);
    }
    // One row per wave and one column per slot, all -1 for empty. ResetGrid refills these rows
    // later without changing their size.
    headGrid.assign(static_cast<std::size_t>(waveCount),
                    std::vector<int>(static_cast<std::size_t>(slotCount), -1));
    bodyGrid = headGrid;
    waveFormations.assign(static_cast<std::size_t>(waveCount), ArmyPlaceType::standard);
    ResetGrid();
    if (engine::Dropdown* map = DropdownAt("map")) {
        std::vector<std::string> names;
        const std::vector<std::string>* maps = ContextServices::Get().maps();
        // Without a map list from the context, the built-in scene names give the count. The loop
        // also stops at placerStateTypeCount, so each option index is a valid PlacerStateType.
        const std::size_t count = maps ? maps->size() : MapSceneNames().size();
        for (std::size_t m = 0; m < count && m < placerStateTypeCount; ++m)
            names.push_back(Language::GetMapName(static_cast<PlacerStateType>(m)));
        map->ClearOptions();
        map->AddOptions(names);
        map->itemHeight = kMapItemHeight;
        map->listFontSize = kMapItemFont;
        map->SetValueWithoutNotify(0);
    }
    if (engine::Dropdown* music = DropdownAt("music")) {
        // "Random music" is option 0, so a track's option is its index plus one, and the -1 stored
        // for random music maps to option 0.
        std::vector<std::string> names{Language::randomMusicText()};
        for (const BattleTrack& track : ContextServices::Get().musics())
            names.push_back(track.name);
        music->ClearOptions();
        music->AddOptions(names);
        music->SetValueWithoutNotify(0);
    }
    if (engine::Dropdown* formation = DropdownAt("formation")) {
        std::vector<std::string> names;
        // Starts at 1, so ArmyPlaceType 0 is not offered and option 0 stands for value 1. Code
        // that reads the field adds one and code that sets it subtracts one.
        for (int f = 1; f < armyPlaceTypeCount; ++f)
            names.push_back(Language::GetFormationName(static_cast<ArmyPlaceType>(f)));
        formation->ClearOptions();
        formation->AddOptions(names);
        formation->SetValueWithoutNotify(0);
    }
    OnDropsUpdated();
    editedLevel = SandboxLevelData();
}

// Each time the panel is enabled it begins as an empty new level on the first wave. EditLevel
// therefore has to run after this, or its values would be wiped.
void CustomLevelMaker::OnEnable() {
    for (engine::Dropdown* field : {headField.get(), bodyField.get()})
        NameOptions(field, [](int i) {
            return i == 0 ? Language::noneText()
                          : Language::GetAnimalName(static_cast<animalName>(i - 1));
        });
    NameOptions(DropdownAt("map"),
                [](int i) { return Language::GetMapName(static_cast<PlacerStateType>(i)); });
    // The tracks keep their titles; only "Random music" is a word of the game's.
    NameOptions(DropdownAt("music"),
                [](int i) { return i == 0 ? Language::randomMusicText() : std::string(); });
    NameOptions(DropdownAt("formation"), [](int i) {
        return Language::GetFormationName(static_cast<ArmyPlaceType>(i + 1));
    });
    editedWave = 0;
    ResetGrid();
    // A new level starts from the defaults; editing one sets its own values after this.
    editedLevel = SandboxLevelData();
    if (engine::Dropdown* map = DropdownAt("map")) map->SetValueWithoutNotify(0);
    if (engine::Dropdown* music = DropdownAt("music")) music->SetValueWithoutNotify(0);
    // Clears the level chosen in the sandbox, so none stays selected while a new one is made.
    SandboxLevel::selectedLevel(nullptr);
    if (engine::Dropdown* formation = DropdownAt("formation")) formation->SetValueWithoutNotify(0);
    // Comes last, since it reads the wave number and the formations reset above.
    RefreshWavePage();
}

// Empties the data and hides the edit field, but does not redraw the slots and leaves editedWave
// and editedLevel alone. Callers that stay on screen have to refresh the page themselves.
void CustomLevelMaker::ResetGrid() {
    SetShown(Part("editField"), false);
    if (engine::GameObject* input = Part("InputField"))
        if (auto* field = input->GetComponent<engine::InputField>())
            field->SetTextWithoutNotify("");
    std::fill(waveFormations.begin(), waveFormations.end(), ArmyPlaceType::standard);
    for (auto& wave : headGrid) std::fill(wave.begin(), wave.end(), -1);
    for (auto& wave : bodyGrid) std::fill(wave.begin(), wave.end(), -1);
}

// Forgetting the slot matters because slot indices are the same on every wave: with a slot still
// selected, the next field change would write the old wave's choice into the new one.
// ConfirmAnimalField does nothing until a slot is opened again.
void CustomLevelMaker::RefreshWavePage() {
    selectedSlot = nullptr;
    if (engine::GameObject* next = Part("next"))
        if (auto* button = next->GetComponent<engine::Button>())
            button->SetInteractable(editedWave < kLastWave);
    if (engine::GameObject* previous = Part("previous"))
        if (auto* button = previous->GetComponent<engine::Button>())
            button->SetInteractable(editedWave > 0);
    if (engine::Dropdown* formation = DropdownAt("formation"); formation && !waveFormations.empty())
        formation->SetValueWithoutNotify(
            static_cast<int>(waveFormations[static_cast<std::size_t>(editedWave)]) - 1);
    ShowWave();
}

// The icon is tinted by the species' element; a species without a body gets the colour of
// MaterialType::none.
void CustomLevelMaker::ShowSpeciesIcon(std::string_view path, int species) const {
    engine::GameObject* go = Part(path);
    auto* icon = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!icon) return;
    icon->sprite = SpeciesIcons::GetSprite(species);
    const AnimalBody* body = SpeciesUnits::GetAnimalBody(species);
    icon->color = GetColorByMaterialType(body ? body->animalType : MaterialType::none);
}

// Draws from the grids alone, so any change to them shows only after this runs. The label counts
// from one: editedWave 0 reads as wave 1.
void CustomLevelMaker::ShowWave() {
    SetLabel(Part("wave"), Language::wave() + " " + std::to_string(editedWave + 1));
    if (headGrid.empty()) return;
    const auto wave = static_cast<std::size_t>(editedWave);
    for (int s = 0; s < slotCount; ++s) {
        engine::GameObject* slot = Slot(s);
        if (!slot) continue;
        const std::string prefix = "currentarmy/" + slot->name() + "/";
        engine::GameObject* animal1 = Part(prefix + "animal1");
        engine::GameObject* animal2 = Part(prefix + "animal2");
        engine::GameObject* text = Part(prefix + "Text");
        auto* background = slot->GetComponent<engine::Image>();
        const int head = headGrid[wave][static_cast<std::size_t>(s)];
        const int body = bodyGrid[wave][static_cast<std::size_t>(s)];
        // The head alone decides whether a slot is empty, because ConfirmAnimalField fills both
        // halves or neither.
        if (head == -1) {
            SetShown(animal1, false);
            SetShown(animal2, false);
            SetShown(text, true);
            if (background) background->color = engine::Color::white();
            continue;
        }
        if (background) background->color = kFilledSlot;
        SetShown(animal1, true);
        ShowSpeciesIcon(prefix + "animal1", head);
        // A pure animal shows one icon; a mix shows both icons and the text between the two
        // halves' names in the layout.
        const bool pure = head == body;
        SetShown(animal2, !pure);
        SetShown(text, !pure);
        if (!pure) ShowSpeciesIcon(prefix + "animal2", body);
    }
}

// The clamp holds the wave within 0 to 19 even if the button is still clickable: from 19 it stays
// at 19.
void CustomLevelMaker::EditNextWave() {
    editedWave = std::clamp(editedWave + 1, 0, kLastWave);
    RefreshWavePage();
}

void CustomLevelMaker::EditPreviousWave() {
    editedWave = std::clamp(editedWave - 1, 0, kLastWave);
    RefreshWavePage();
}

// The event does not say which slot was clicked, so the slot is found by comparing each one with
// the object the event system has selected. A selection that is no slot changes nothing.
void CustomLevelMaker::SelectAnimalField() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected) return;
    for (int s = 0; s < slotCount; ++s)
        if (Slot(s) == selected) {
            OpenSlot(s);
            return;
        }
}

// Loads the slot's content into the fields. The index must lie within the grid, as it does when it
// comes from SelectAnimalField. While the fields are being filled, selectedSlot still names the
// earlier slot and selectedSlotIndex the new one; ConfirmAnimalField refuses that mismatch, so the
// earlier choice cannot land in the new slot.
void CustomLevelMaker::OpenSlot(int slot) {
    selectedSlotIndex = slot;
    engine::GameObject* editField = Part("editField");
    // Slides in only when the field was hidden, so going from one slot to another does not replay
    // the movement. Without a host it simply appears.
    if (editField && !editField->activeSelf() && host_)
        host_->SlideElement(editField->GetComponent<engine::RectTransform>(), {500, 0}, {250, 0},
                            0.25f);
    SetShown(editField, true);
    if (headField) headField->Hide();
    if (bodyField) bodyField->Hide();
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(Part("editField/headField"));
    const auto wave = static_cast<std::size_t>(editedWave);
    const auto index = static_cast<std::size_t>(slot);
    // An empty slot holds -1 and so selects option 0, "None".
    if (headField) headField->SetValueWithoutNotify(headGrid[wave][index] + 1);
    if (bodyField) bodyField->SetValueWithoutNotify(bodyGrid[wave][index] + 1);
    // Set only after both fields hold this slot's values, because the call below writes the fields
    // back into the selected slot.
    selectedSlot = Slot(slot);
    OnDropsUpdated();
}

// Answers a change of the head, body or formation field alike: it redraws the preview, stores the
// formation for the edited wave and passes the species on to the slot.
void CustomLevelMaker::OnDropsUpdated() {
    const int head = headField ? headField->value() : 0;
    const int body = bodyField ? bodyField->value() : 0;
    SetShown(Part("editField/h_icon"), head != 0);
    if (head != 0) ShowSpeciesIcon("editField/h_icon", head - 1);
    SetShown(Part("editField/b_icon"), body != 0);
    if (body != 0) ShowSpeciesIcon("editField/b_icon", body - 1);
    // Turns an option into a species; callers below have already ruled out option 0, which would
    // give -1.
    auto species = [](int value) { return static_cast<animalName>(value - 1); };
    std::string name;
    // GetNewName takes the body first and the head second. With only one field chosen, that
    // species is passed for both, matching the pure animal that ConfirmAnimalField stores.
    if (head != 0 && body != 0)
        name = GetNewName(species(body), species(head));
    else if (head != 0)
        name = GetNewName(species(head), species(head));
    else if (body != 0)
        name = GetNewName(species(body), species(body));
    SetLabel(Part("editField/name"), name);
    if (engine::Dropdown* formation = DropdownAt("formation"); formation && !waveFormations.empty())
        waveFormations[static_cast<std::size_t>(editedWave)] =
            static_cast<ArmyPlaceType>(formation->value() + 1);
    ConfirmAnimalField();
}

// Writes the two fields into the open slot of the edited wave, or does nothing when no slot is
// open.
void CustomLevelMaker::ConfirmAnimalField() {
    if (!selectedSlot || selectedSlot.get() != Slot(selectedSlotIndex) || headGrid.empty()) return;
    const auto wave = static_cast<std::size_t>(editedWave);
    const auto slot = static_cast<std::size_t>(selectedSlotIndex);
    int head = headField ? headField->value() - 1 : -1;
    int body = bodyField ? bodyField->value() - 1 : -1;
    // One choice makes a pure animal of that species.
    if (body == -1) body = head;
    // Head option 5 with body "None" reads as 4 and -1 and is stored as 4 and 4. With both at
    // "None" both stay -1, which empties the slot.
    if (head == -1) head = body;
    headGrid[wave][slot] = head;
    bodyGrid[wave][slot] = body;
    ShowWave();
}

// Expects an enabled panel: OnEnable has set editedWave to 0, which is the wave whose formation is
// put in the field at the end. The level is copied into editedLevel, so Save can tell an update
// from a new level by its name.
void CustomLevelMaker::EditLevel(const SandboxLevelData& level) {
    ResetGrid();
    editedLevel = level;
    if (engine::Dropdown* map = DropdownAt("map"))
        map->SetValueWithoutNotify(static_cast<int>(level.map));
    if (engine::Dropdown* music = DropdownAt("music"))
        music->SetValueWithoutNotify(level.music_index + 1);
    if (engine::GameObject* input = Part("InputField"))
        if (auto* field = input->GetComponent<engine::InputField>())
            field->SetTextWithoutNotify(level.levelName);
    // Waves beyond the maker's rows are not loaded, only logged. Saving under the same name then
    // writes just the waves that were loaded.
    const std::size_t waves = std::min(level.ondate.size(), waveFormations.size());
    if (level.ondate.size() > waves)
        engine::Log::Warning("The level \"" + level.levelName + "\" has " +
                             std::to_string(level.ondate.size()) + " waves; the maker shows " +
                             std::to_string(waves));
    for (std::size_t i = 0; i < waves; ++i) {
        const Ondata& wave = level.ondate[i];
        waveFormations[i] = wave.enemyDeployment;
        const std::size_t units =
            std::min(wave.enemyAnimals.size(), static_cast<std::size_t>(slotCount));
        if (wave.enemyAnimals.size() > units)
            engine::Log::Warning("Wave " + std::to_string(i + 1) + " of \"" + level.levelName +
                                 "\" has more units than the maker's slots; the rest are left out");
        // Units fill the slots from the first on; the remaining slots keep the -1 from ResetGrid.
        for (std::size_t j = 0; j < units; ++j) {
            headGrid[i][j] = wave.enemyAnimals[j].headID;
            bodyGrid[i][j] = wave.enemyAnimals[j].bodyID;
        }
    }
    if (engine::Dropdown* formation = DropdownAt("formation"); formation && !waveFormations.empty())
        formation->SetValueWithoutNotify(static_cast<int>(waveFormations[0]) - 1);
    ShowWave();
}

// Waves without units are dropped and later ones move up, each with its own formation: with only
// waves 1 and 3 filled, the level has two waves. Empty slots are skipped in the same way, so gaps
// between units are not kept.
std::vector<Ondata> CustomLevelMaker::CollectWaves() const {
    std::vector<Ondata> waves;
    for (std::size_t i = 0; i < headGrid.size(); ++i) {
        Ondata wave;
        wave.enemyDeployment = waveFormations[i];
        for (std::size_t s = 0; s < headGrid[i].size(); ++s)
            if (headGrid[i][s] >= 0) {
                Animal unit;
                unit.bodyID = bodyGrid[i][s];
                unit.headID = headGrid[i][s];
                wave.enemyAnimals.push_back(unit);
            }
        if (!wave.enemyAnimals.empty()) waves.push_back(std::move(wave));
    }
    return waves;
}

// Checks the name as typed and then the whole file name built from it and the player's name. Any
// ".." is refused, even inside a word such as "a..b".
bool CustomLevelMaker::IsUsableLevelName(const std::string& name) {
    if (name.empty() || !PersistenData::IsValidPathName(name)) return false;
    // A level is one file of its folder: no folder separators, no way up.
    if (name.find('\\') != std::string::npos || name.find("..") != std::string::npos) return false;
    return PersistenData::IsSafeLevelFileName(
        SandboxLevelData::MakeFileName(PersistenData::onlineUsername(), name));
}

// Checks the name, then its use as a file name, then that a wave has units. Each failure shows its
// own message and returns nothing, leaving the panel and the grids as they were.
std::optional<SandboxLevelData> CustomLevelMaker::Save() {
    std::string name;
    if (engine::GameObject* input = Part("InputField"))
        if (auto* field = input->GetComponent<engine::InputField>()) name = field->text();
    // A name of nothing but spaces and tabs counts as missing.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        AddMessColor(*Language::GetText("level_name_missing"), engine::Color::red());
        return std::nullopt;
    }
    if (!IsUsableLevelName(name)) {
        AddMessColor(Language::invalidLevelName(), engine::Color::red());
        return std::nullopt;
    }
    std::vector<Ondata> waves = CollectWaves();
    if (waves.empty()) {
        AddMessColor(Language::noWaveError(), engine::Color::red());
        return std::nullopt;
    }
    const engine::Dropdown* map = DropdownAt("map");
    const engine::Dropdown* music = DropdownAt("music");
    const auto mapValue = static_cast<PlacerStateType>(map ? map->value() : 0);
    // Option 0 becomes -1, a random track; option 3 becomes track 2.
    const int musicValue = (music ? music->value() : 0) - 1;
    SandboxLevelData record;
    // The same name updates the loaded level, so fields not set here, such as uploaded, keep their
    // values.
    if (editedLevel.levelName == name) {
        editedLevel.author = PersistenData::onlineUsername();
        editedLevel.ownerID = PersistenData::ID();
        editedLevel.levelName = name;
        editedLevel.date = Today();
        editedLevel.map = mapValue;
        editedLevel.music_index = musicValue;
        editedLevel.ondate = std::move(waves);
        record = editedLevel;
    } else {
        // A different name builds a separate record and leaves editedLevel untouched.
        record = SandboxLevelData(PersistenData::onlineUsername(), PersistenData::ID(), name,
                                  Today(), mapValue, musicValue, std::move(waves));
    }
    // A level that could not be written stays in the panel (the player has been told).
    if (!PersistenData::SaveSandboxLevel(record)) return std::nullopt;
    if (host_) {
        host_->RefreshSandboxList();
        host_->CloseCustomLevelWindow();
    } else {
        engine::Log::Error("The level maker has no sandbox menu to answer to");
    }
    // Reached only after the level was written, so a failed save does not lose the player's work.
    ResetGrid();
    return record;
}

// Sharing saves first, and a level that fails Save's checks or cannot be written is not uploaded.
void CustomLevelMaker::Share() {
    std::optional<SandboxLevelData> record = Save();
    if (!record) return;
    // An uploaded level edited under its own name keeps this flag, so its changes are saved on
    // disk but not sent again.
    if (record->uploaded) {
        AddMessColor(Language::alreadyUploaded(), engine::Color::red());
        return;
    }
    // The routine is started on ContextServices because Save has already closed this panel, and it
    // takes its own record and workshop pointer so that neither depends on the maker.
    ContextServices::Get().StartRoutine(UploadRoutine(*record, workshop_, engine::Ref(this)));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
// The session's uploading flag carries the result: it is set at the start, and cleared before the
// final check it means success, while a failure leaves it set and puts its reason in error.
engine::Routine CustomLevelMaker::UploadRoutine(SandboxLevelData record,
                                                std::shared_ptr<WorkshopService> workshop,
                                                engine::Ref<CustomLevelMaker> maker) {
    upload().uploading = true;
    ContextServices::Get().StartLoading("");
    co_await engine::WaitForSecondsRealtime{0.1f};
    std::string error;
    if (!workshop) {
        engine::Log::Error("The level maker has no workshop to share to");
        error = Language::uploadFailed();
    } else if (workshop->Upload(record, error)) {
        while (workshop->Uploading(error)) co_await engine::NextFrame{};
        if (error.empty()) upload().uploading = false;
    } else if (error.empty()) {
        error = Language::uploadFailed();
    }
    for (int second = 0; second < kUploadSeconds && upload().uploading && error.empty(); ++second)
        co_await engine::WaitForSecondsRealtime{1.0f};
    // The record is saved a second time so that the uploaded mark reaches the disk and a later
    // Share refuses it. The maker may have gone during the upload, so it is tested before its list
    // is refreshed.
    if (!upload().uploading) {
        record.uploaded = true;
        PersistenData::SaveSandboxLevel(record);
        if (maker && maker->host_) maker->host_->RefreshSandboxList();
    } else if (!error.empty()) {
        engine::Log::Error("Error: " + error);
        AddMessColor(error, engine::Color::yellow());
    } else {
        AddMessColor(Language::uploadFailed(), engine::Color::yellow());
    }
    // Success and failure both end here, so the flag is always reset and the loading screen
    // closed.
    upload().uploading = false;
    ContextServices::Get().LoadingFinish();
}

// Leaves without saving. The grids keep their content until the next OnEnable clears them.
void CustomLevelMaker::Close() {
    if (host_)
        host_->CloseCustomLevelWindow();
    else
        engine::Log::Error("The level maker has no sandbox menu to answer to");
}

// Ties the handler names used by the layout to methods; a name changed on one side only would
// leave its control without effect.
void CustomLevelMaker::RegisterLayoutHandlers() {
    auto bind = [](const char* name, void (CustomLevelMaker::*op)()) {
        engine::UiHandlers::Register(name, [op](const engine::UiEventArgs& args) {
            // The maker is looked up from the sender's parents at each event instead of being
            // captured, so one registration serves whichever maker holds the control. A sender
            // outside a maker is ignored.
            auto* maker =
                args.sender ? args.sender->GetComponentInParent<CustomLevelMaker>() : nullptr;
            if (maker) (maker->*op)();
        });
    };
    bind("CustomLevelMaker.EditNextWave", &CustomLevelMaker::EditNextWave);
    bind("CustomLevelMaker.EditPreviousWave", &CustomLevelMaker::EditPreviousWave);
    bind("CustomLevelMaker.SelectAnimalField", &CustomLevelMaker::SelectAnimalField);
    bind("CustomLevelMaker.OnDropsUpdated", &CustomLevelMaker::OnDropsUpdated);
    bind("CustomLevelMaker.ConfirmAnimalField", &CustomLevelMaker::ConfirmAnimalField);
    bind("CustomLevelMaker.SaveLevel", &CustomLevelMaker::SaveLevel);
    bind("CustomLevelMaker.Share", &CustomLevelMaker::Share);
    bind("CustomLevelMaker.Close", &CustomLevelMaker::Close);
}

}  // namespace zarnoth
