/*
 * Turns campaign days and random-mission rules into menu entries and carries a press through to
 * the next scene. An entry is configured first; OnEnable then checks campaign progress and fills
 * the labels, and the random kind also fetches its mission at that point. PressButton copies the
 * entry's data into GameModeManager::match() and starts LoadLevelRoutine, which plays the scene
 * made by BuildCutscene and then loads the next one. CutscenePlayback keeps the clock which that
 * routine polls, so the two share its time, speed and length. The isStarting flag, reached through
 * launch(), stops a second battle start.
 */
#include "modes/LevelStarter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "battle/AnimalBody.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesTable.h"
#include "core/ColorMess.h"
#include "core/ContentPaths.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/EnumValues.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "input/ControllersManager.h"
#include "localisation/Language.h"
#include "modes/RandomMission.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"
#include "persistence/PlayerOffers.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

// Without a game record the progress counts as 1, so day 1 is open and later days are hidden.
int Progress() {
    std::optional<GameData>& gameData = PersistenData::records().gameData;
    return gameData ? gameData->CampaignProgresses() : 1;
}

// Does nothing when the child or its Text component is missing, so a layout may leave a label out.
void SetLabel(engine::Transform* root, const char* name, const std::string& text) {
    engine::Transform* t = root->Find(name);
    if (auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr)
        label->SetText(text);
}

// The story scene's clock: its time runs at `speed`, and each page shows for its share of
// the length, fading in and out.
class CutscenePlayback : public engine::Behaviour {
  public:
    std::vector<std::string> pages;
    float secondsPerPage = 5;
    float time = 0;
    float speed = 1;

    float length() const { return secondsPerPage * static_cast<float>(pages.size()); }

    void Update() override {
        // Advances before the label check, because LoadLevelRoutine waits on this clock and would
        // not end if a layout without "text" stopped it.
        time += engine::Time::deltaTime() * speed;
        engine::Transform* text = transform()->Find("text");
        auto* label = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (!label || pages.empty()) return;
        // The clamp keeps the last page selected once time passes the length. With three pages of
        // 5 seconds, time 12 gives page 2, and so does time 16.
        const int page = std::clamp(static_cast<int>(time / secondsPerPage), 0,
                                    static_cast<int>(pages.size()) - 1);
        // A page is a text key; one with no translation is shown as it is written.
        const std::string* words = Language::GetText(pages[static_cast<std::size_t>(page)]);
        label->SetText(words ? *words : pages[static_cast<std::size_t>(page)]);
        // Each page fades in over its first half second and out over its last.
        const float into = time - secondsPerPage * static_cast<float>(page);
        // The smallest of the three ramps wins. On a 5 second page, 0.25 seconds in gives 0.5, the
        // middle gives 1, and 4.75 gives 0.5 again. Past the end the value turns negative and is
        // clamped to 0, so the last page stays invisible.
        const float fade = std::min({1.0f, into / 0.5f, (secondsPerPage - into) / 0.5f});
        label->color.a = std::clamp(fade, 0.0f, 1.0f);
    }
};

}  // namespace

MissionLaunch& LevelStarter::launch() {
    return SessionPart<MissionLaunch>();
}

void LevelStarter::Configure(const CampaignDay& day, const CampaignContent& content) {
    levelIndex = day.levelIndex;
    map = day.map;
    musicIndex = day.musicIndex;
    waves = day.waves;
    playerSpawnPos = day.playerSpawnPos;
    maxWinPrize = day.maxWinPrize;
    minWinPrize = day.minWinPrize;
    // Only the pointer is kept, so the cutscene has to outlive this entry's use of it.
    cutscene = day.cutscene.empty() ? nullptr : content.FindCutscene(day.cutscene);
}

// Clears isStarting first, even for a locked entry, so opening the panel again accepts presses.
// False also comes back for an index of 0 or less, but then the object stays active and its labels
// are left alone.
bool LevelStarter::ShowIfUnlocked() {
    launch().isStarting = false;
    if (Progress() < levelIndex) {
        gameObject()->SetActive(false);
        return false;
    }
    if (levelIndex <= 0) {
        engine::Log::Warning("Level index not set!");
        return false;
    }
    return true;
}

void LevelStarter::SetLabels(const std::string& text, const std::string& info) {
    SetLabel(transform(), "Text", text);
    SetLabel(transform(), "info", info);
}

void LevelStarter::OnEnable() {
    if (!ShowIfUnlocked()) return;
    // A story-only entry (the epilogue) is named by its story, with a line on what it is.
    const std::string* storyName =
        onlyCutscene() && cutscene ? Language::GetText(cutscene->id) : nullptr;
    const std::string* storyInfo = storyName ? Language::GetText(cutscene->id + "_info") : nullptr;
    if (storyName)
        SetLabels(*storyName, storyInfo ? *storyInfo : "");
    else
        SetLabels(Language::GetMissionName(levelIndex), GetInfoText());
}

// Full prize for the newest day, and less for each day the campaign has moved past it, down to
// minWinPrize. With a maximum of 8 and a minimum of 1, progress 5 on day 3 gives d = 2 and 8 / 2 -
// 2 + 1 = 3; at d = 6 the sum is -1, so the minimum 1 is paid.
int LevelStarter::GetWinPrize() const {
    const int d = Progress() - levelIndex;
    const int prize = d <= 0 ? maxWinPrize : maxWinPrize / 2 - d + 1;
    return std::max(prize, minWinPrize);
}

int LevelStarter::GetMainElement() const {
    std::array<int, 4> counts{};
    for (const Ondata& wave : waves)
        for (const Animal& unit : wave.enemyAnimals) {
            // Only the body counts, not the head, and every unit adds one, so repeated species
            // weigh more. Unknown bodies and types outside 0 to 3 are skipped.
            const AnimalBody* body = SpeciesUnits::GetAnimalBody(unit.bodyID);
            const int element = body ? static_cast<int>(body->GetAnimalType()) : -1;
            if (element >= 0 && element < 4) ++counts[static_cast<std::size_t>(element)];
        }
    // max_element returns the first of equal counts, so a tie goes to the lower index and no units
    // at all gives 0.
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

std::string LevelStarter::GetInfoText() const {
    if (onlyCutscene()) return "";
    return Language::typeText() + ": " +
           Language::GetNameBymaterialType(static_cast<MaterialType>(GetMainElement())) + "\n" +
           Language::wavesText() + ": " + std::to_string(waves.size()) + "\n" +
           Language::rewardText() + ": " + std::to_string(GetWinPrize() * kSPPerPrizePoint) + " SP";
}

std::string LevelStarter::GetSceneName(PlacerStateType m) const {
    const std::vector<std::string>* maps = ContextServices::Get().maps();
    // A negative value wraps to a huge index here, so the range check below also turns it into an
    // empty name.
    const auto index = static_cast<std::size_t>(m);
    return maps && index < maps->size() ? (*maps)[index] : std::string();
}

void LevelStarter::PressButton() {
    bool hasWaves = false;
    if (!waves.empty()) {
        // Checked before isStarting is set, so a refused press leaves the entry ready for another
        // try.
        if (!PersistenData::records().settings ||
            PersistenData::records().settings->deployedArmy.empty()) {
            AddMessColor(Language::noArmyError());
            return;
        }
        if (launch().isStarting) return;
        launch().isStarting = true;
        // The match is filled before the routine starts, since LoadLevelRoutine reads its waves
        // for the story scene. The virtual getters let a random mission put in its own level
        // index, prize and entry.
        GameModeManager::match().gameMode = GameModeType::Campaign;
        GameModeManager::match().waves = waves;
        GameModeManager::match().currentWave = 0;
        GameModeManager::match().playerSpawnPos = playerSpawnPos;
        GameModeManager::match().levelIndex = GetLevelIndex();
        GameModeManager::match().musicIndex = musicIndex;
        GameModeManager::match().winPrizeSP = GetWinPrize();
        GameModeManager::match().randomMission = RandomMissionEntry();
        hasWaves = true;
    } else {
        launch().isStarting = true;
    }
    ContextServices& context = ContextServices::Get();
    if (!context.HasContext()) return;
    // The routine gets its own copy of the cutscene, so it does not need this entry after the menu
    // closes.
    context.StartRoutine(LoadLevelRoutine(cutscene ? std::optional(*cutscene) : std::nullopt,
                                          hasWaves, hasWaves ? GetSceneName(map) : "menu"));
    if (menu_) menu_->CloseForMission();
}

// --- random missions ---------------------------------------------------------------------------

void LevelStarterRandom::Configure(const RandomMissionDef& def, int entryIndex) {
    entry = entryIndex;
    levelIndex = def.levelIndex;
    randomMap = def.randomMap;
    randomMusic = def.randomMusic;
    map = def.map;
    musicIndex = def.musicIndex;
    validAnimals = def.validAnimals;
    nameID = def.nameID;
    life = def.life;
}

// The base formula always yields the drawn prize here, because GenerateWaves and TakeOffer set
// maximum and minimum alike. A prize of 7 at d = 3 computes 1, and the minimum lifts it back to 7.
int LevelStarterRandom::GetWinPrize() const {
    return LevelStarter::GetWinPrize();
}

// Copies the entry's settings into the rules before the draw, then overwrites map and musicIndex
// with the drawn ones.
void LevelStarterRandom::GenerateWaves() {
    RandomMissionRules rules;
    rules.validAnimals = validAnimals;
    rules.randomMap = randomMap;
    rules.randomMusic = randomMusic;
    rules.map = map;
    rules.musicIndex = musicIndex;
    rules.life = life;
    RandomMissionDraw draw = DrawRandomMission(Progress(), rules, SpeciesTable::current().entries);
    maxWinPrize = minWinPrize = draw.prize;
    map = draw.map;
    musicIndex = draw.musicIndex;
    playerSpawnPos = draw.playerSpawnPos;
    waves = std::move(draw.waves);
}

void LevelStarterRandom::TakeOffer() {
    PlayerOffers& offers = PlayerOffers::current();
    // A kept mission replaces the entry's values without a new draw, so opening the panel again
    // cannot reroll it.
    if (const auto kept = offers.randomMissions.find(entry); kept != offers.randomMissions.end()) {
        const OfferedMission& mission = kept->second;
        map = mission.map;
        musicIndex = mission.musicIndex;
        playerSpawnPos = mission.playerSpawnPos;
        waves = mission.waves;
        maxWinPrize = minWinPrize = mission.prize;
        return;
    }
    GenerateWaves();
    // Saved right after the draw, so the offer is on record before the player sees it.
    offers.randomMissions[entry] = {map, musicIndex, playerSpawnPos, waves, maxWinPrize};
    PlayerOffers::Save();
}

std::string LevelStarterRandom::EntryName() const {
    const std::string* kind = nameID.empty() ? nullptr : Language::GetText(nameID);
    if (!kind) return Language::randomMatch();
    return Language::Format("random_mission_named", {*kind});
}

void LevelStarterRandom::OnEnable() {
    if (!ShowIfUnlocked()) return;
    // Has to come before GetInfoText: with waves still empty the entry would count as story-only
    // and show no info.
    TakeOffer();
    SetLabels(EntryName(), GetInfoText());
}

// --- the story scene -----------------------------------------------------------------------------

engine::GameObject* BuildCutscene(const CutsceneDef& cutscene, const std::vector<Ondata>& waves) {
    engine::GameObject* canvas = ContextState::canvas();
    if (!canvas) return nullptr;
    engine::UiLayoutResult ui =
        engine::UiLayout::LoadFile(ContentDir() / "ui" / "cutscene.json", canvas->transform());
    if (!ui) {
        engine::Log::Error("Error: " + ui.error);
        return nullptr;
    }
    // Second to last among the siblings, so one stays drawn above the scene: with five children it
    // goes to index 3. The lower bound covers a canvas with no other child.
    ui.root->transform()->SetSiblingIndex(std::max(0, canvas->transform()->childCount() - 2));
    auto* playback = ui.root->AddComponent<CutscenePlayback>();
    playback->pages = cutscene.pages;
    playback->secondsPerPage = cutscene.secondsPerPage;
    // The armies the story speaks of: the day's enemy species, up to six.
    if (engine::Transform* row = ui.root->transform()->Find("armies")) {
        std::vector<int> species;
        for (const Ondata& wave : waves)
            for (const Animal& unit : wave.enemyAnimals)
                if (std::find(species.begin(), species.end(), unit.bodyID) == species.end() &&
                    species.size() < 6)
                    species.push_back(unit.bodyID);
        // The layout's slot count also limits the row; slots past this number are not touched.
        const std::size_t shown =
            std::min(species.size(), static_cast<std::size_t>(row->childCount()));
        for (std::size_t i = 0; i < shown; ++i) {
            engine::GameObject* slot = row->GetChild(static_cast<int>(i))->gameObject();
            slot->SetActive(true);
            if (auto* image = slot->GetComponent<engine::Image>())
                image->sprite = SpeciesIcons::GetSprite(species[i]);
            // Side by side about the middle.
            if (auto* rect = slot->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(
                    {(static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * 130, 0});
        }
    }
    return ui.root;
}

// Parameters are taken by value because the coroutine outlives the call that starts it. If no
// cutscene is given or its panel cannot be built, it goes straight to the scene load.
engine::Routine LoadLevelRoutine(std::optional<CutsceneDef> cutscene, bool hasWaves,
                                 std::string sceneName) {
    ContextServices& context = ContextServices::Get();
    if (cutscene && context.HasContext()) {
        context.SetMusicVolum(1);
        co_await context.FadeScreen(engine::Color::black(), engine::Color::clear());
        // Over the black cover, which stays for the scene change after it.
        engine::Ref<engine::GameObject> scene(
            BuildCutscene(*cutscene, GameModeManager::match().waves));
        // Read until freed: a cutscene destroyed while the routine waits plays out its frame.
        if (scene.untilFreed()) {
            engine::Ref<CutscenePlayback> playback(
                scene.untilFreed()->GetComponent<CutscenePlayback>());
            playback->time = 0;
            // Stops half a second before the end, so skipping cannot rush the last fade: three
            // pages of 5 seconds leave the loop at 14.5. The references are checked on each pass,
            // since the scene may be freed during a wait.
            while (scene.untilFreed() && playback.untilFreed() &&
                   playback.untilFreed()->time < playback.untilFreed()->length() - 0.5f) {
                playback.untilFreed()->speed = ControllersManager::isSkip() ? 10.0f : 1.0f;
                co_await engine::WaitForFixedUpdate{};
            }
            if (scene.untilFreed() && playback.untilFreed()) playback.untilFreed()->speed = 1;
            co_await engine::WaitForSeconds{0.5f};
            if (scene.untilFreed()) engine::Destroy(scene.untilFreed());
        }
    }
    ContextServices::Get().StartLoadLevelAsync(hasWaves ? sceneName : "menu");
}

}  // namespace zarnoth
