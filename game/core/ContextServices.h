#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/SessionPart.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
class Texture;
}  // namespace engine

namespace zarnoth {

class ContextServices;

// A battle music track and the name players see for it.
struct BattleTrack {
    engine::AudioClipPtr clip;
    std::string name;
};

// The context's sounds the layers below it play once on the interface sound player.
enum class ContextSound {
    skip_cutscene,
    smashedCutsceneSound,
    win_battle_sound,
    lose_battle_sound
};

// The context's services of a game session: the ones handed down, and whether the stand-in
// has reported the missing wire.
struct ContextWiring {
    ContextServices* provided = nullptr;
    bool reportedUnwired = false;
};

// What only the game context can do, as the layers below it ask for it: the interface
// sounds and the music, the loading panel, scene changes, fades and the cut-scene bars,
// pause, slow motion and the battle speed, routines that outlive the scene, the ad before
// the menu, and the assets it holds. The first context hands it down when it is created
// (ContextServices::Provide); without it every call logs an error once and does nothing.
// Calls that need the context object do nothing (or give null, an empty routine) while
// the scene has none.
class ContextServices {
  public:
    virtual ~ContextServices() = default;

    // The scene has a game context object (the calls below that need one do nothing
    // without it).
    virtual bool HasContext() = 0;

    // --- interface sounds and music ------------------------------------------------
    virtual void PlayOneShotforward() = 0;
    virtual void PlayOneShotbackward() = 0;
    // One of the context's sounds, once; nothing when the context has no such clip.
    virtual void PlayOneShot(ContextSound sound) = 0;
    virtual void PlayMusic(int length) = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void SetMusicVolum(float volum) = 0;
    // The battle tracks; the first call waits until they are rendered.
    virtual const std::vector<BattleTrack>& musics() = 0;

    // --- loading panel, scene changes, fades, cut-scene bars -------------------------
    virtual void StartLoading(const std::string& str) = 0;
    virtual void LoadingFinish() = 0;
    virtual void LoadLevelAsync(const std::string& levelName) = 0;
    virtual void StartLoadLevelAsync(const std::string& levelname) = 0;
    virtual void FadeScreenByColor(engine::Color color) = 0;
    virtual engine::Routine FadeScreen(engine::Color color1, engine::Color color2) = 0;
    // The handle ends when the bars are in place.
    virtual engine::RoutineHandle ShowCutScene() = 0;
    virtual engine::RoutineHandle HideCutScene() = 0;

    // --- pause, slow motion, battle speed --------------------------------------------
    virtual void setPauseLCLState(bool setpause) = 0;
    virtual void SetTime() = 0;
    virtual engine::Routine SetTimeScale(float float1, float float2) = 0;
    // BattleSpeed::Cycle and BattleSpeed::Reset.
    virtual void CycleBattleSpeed() = 0;
    virtual void ResetBattleSpeed() = 0;

    // --- routines on the context object (they go on across scene changes) -----------
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;

    // --- the host's ads -----------------------------------------------------------------
    // The interstitial ad before going back to the menu (Advertisment).
    virtual void ShowInsertAdWhileBtnMenuClicked() = 0;
    // The ad of a battle's end (AndroidTool).
    virtual void Ad2Func() = 0;

    // --- the context's assets --------------------------------------------------------
    // Battle map scene names, indexed by PlacerStateType; null without a context.
    virtual const std::vector<std::string>* maps() = 0;
    // The battle camera's template.
    virtual const engine::Template* gameCamera() = 0;
    virtual std::shared_ptr<engine::Texture> enemyIcon() = 0;
    virtual const engine::Template* removeEffect() = 0;
    virtual const engine::Template* GetSpawnEffectByMaterialType(MaterialType materialType) = 0;

    // The services of the session: the ones handed down, or stand-ins that log an error
    // the first time they are asked.
    static ContextServices& Get();
    static void Provide(ContextServices* services) { wiring().provided = services; }

    // The wiring of the session the running engine belongs to.
    static ContextWiring& wiring() { return SessionPart<ContextWiring>(); }
};

}  // namespace zarnoth
