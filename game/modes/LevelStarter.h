#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "modes/CampaignContent.h"
#include "persistence/SandboxLevelData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zarnoth {

// What a mission entry asks of the menu it stands in: to close every panel once the
// mission starts.
struct MissionLaunch;

class MissionMenu {
  public:
    virtual ~MissionMenu() = default;
    virtual void CloseForMission() = 0;
};

// One campaign day of the single-player panel: its label names the day and what it holds,
// and pressing it plays the day's story, if any, and starts its battle.
class LevelStarter : public engine::Behaviour {
  public:
    // The mission launch of the session the running engine belongs to.
    static MissionLaunch& launch();

    // The story scene before the battle; null for none.
    const CutsceneDef* cutscene = nullptr;
    int levelIndex = 0;
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;
    std::vector<Ondata> waves;
    InvertType playerSpawnPos = InvertType::standard;
    int maxWinPrize = 8;
    int minWinPrize = 1;

    bool onlyCutscene() const { return waves.empty(); }
    // Takes a day of the campaign file.
    void Configure(const CampaignDay& day, const CampaignContent& content);
    void SetMenu(MissionMenu* menu) { menu_ = menu; }

    virtual void PressButton();
    virtual int GetLevelIndex() const { return levelIndex; }
    // The prize of a victory in points; the info text shows what it pays in SP.
    virtual int GetWinPrize() const;
    std::string GetInfoText() const;
    // The element most of the enemies' bodies have (fire on a tie or with no enemy).
    int GetMainElement() const;
    std::string GetSceneName(PlacerStateType m) const;

    void OnEnable() override;

  protected:
    // Shows the entry only once the campaign has come this far; false when hidden.
    bool ShowIfUnlocked();
    void SetLabels(const std::string& text, const std::string& info);
    // The random-mission entry the match plays; -1 for a campaign day.
    virtual int RandomMissionEntry() const { return -1; }
    MissionMenu* menu_ = nullptr;
};

// Whether a mission has been started from the menu. One per game session.
struct MissionLaunch {
    // A mission has been started from the menu; further presses are ignored.
    bool isStarting = false;
    // The newest day won unlocked a story-only entry (the epilogue): the menu plays it
    // when it opens.
    bool storyDue = false;
};

// The entry of a mission of random waves. The mission is drawn once and kept in the
// player's offers (PlayerOffers) until it is played, across restarts: opening the panel
// again shows the same one, with its real type, waves and reward.
class LevelStarterRandom : public LevelStarter {
  public:
    bool randomMap = true;
    bool randomMusic = true;
    std::vector<animalName> validAnimals;
    std::string nameID;
    // The enemy's life by progress (RandomMissionDef::life).
    MissionLifeTable life;
    // Which random-mission entry of the panel this is (0 the first): its key in the offers.
    int entry = 0;

    void Configure(const RandomMissionDef& def, int entryIndex);

    int GetLevelIndex() const override { return 0; }
    int GetWinPrize() const override;
    // Draws the entry's mission anew (DrawRandomMission).
    void GenerateWaves();
    // The mission on offer: the kept one, or a new one drawn and kept.
    void TakeOffer();
    // "Random mission: Air", or "Random match" for an entry of every species.
    std::string EntryName() const;

    void OnEnable() override;

  protected:
    int RandomMissionEntry() const override { return entry; }
};

// Plays the story scene before a battle (or alone, for a story-only day): every page for its
// time, ten times as fast while the skip input is held, the last half second at normal
// speed; then loads the next scene.
engine::Routine LoadLevelRoutine(std::optional<CutsceneDef> cutscene, bool hasWaves,
                                 std::string sceneName);

// The story scene's panel, over the menu, with its pages; null when it cannot be built.
engine::GameObject* BuildCutscene(const CutsceneDef& cutscene, const std::vector<Ondata>& waves);

}  // namespace zarnoth
