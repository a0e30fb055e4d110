#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleRun.h"
#include "battle/CToolsBattle.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "core/ContextServices.h"
#include "core/ContextState.h"
#include "core/EnumValues.h"
#include "core/GameTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/gui/GUI.h"

namespace engine {
class AudioSource;
class Camera;
class Dropdown;
class GameObject;
class Template;
class Texture;
class Toggle;
struct Sprite;
}  // namespace engine

namespace zarnoth {

class AnimalBody;

// The game context: one long-lived component made with the first scene and kept across
// every scene change. It holds the assets the game reads everywhere, finds the state of
// the run in the running game session (so it outlives scenes) and has the routines that
// change it: pause, slow motion, the loading panel, fades, scene changes, the cut-scene
// bars, music and interface sounds, the damage flash and the on-screen messages.
//
// Every scene carries a copy of the context object. The first copy keeps itself alive;
// a copy brought by a later scene destroys itself when it starts.
//
// Its code is split by concern: CTools.cpp (start-up, accessors, utilities),
// CToolsScenes.cpp (pause, slow motion, loading, fades, scene changes, cut-scenes,
// damage flash), CToolsAudio.cpp (music and sounds), CToolsMessages.cpp (messages and
// overlay drawing).
class EffectLibrary;

// The species' units (GetAnimalBody, MegerAnimal, ...) come from SpeciesUnits and the
// end of a battle (Endbattle, EndGame, ...) from CToolsBattle.
class CTools : public engine::Behaviour, public SpeciesUnits, public CToolsBattle {
  public:
    // --- assets, read by the code only --------------------------------------------
    // Battle map scene names, indexed by PlacerStateType.
    std::vector<std::string> maps;
    // The battle tracks; the first call waits until they are rendered.
    static const std::vector<BattleTrack>& musics();
    // The menu's music loop; the first call waits until it is rendered.
    static engine::AudioClipPtr menuSound();
    engine::AudioClipPtr click_forward;
    engine::AudioClipPtr click_backward;
    engine::AudioClipPtr skip_cutscene;
    engine::AudioClipPtr smashedCutsceneSound;
    engine::AudioClipPtr win_battle_sound;
    engine::AudioClipPtr lose_battle_sound;
    std::shared_ptr<engine::Texture> enemyIcon;
    std::shared_ptr<const engine::Sprite> weak_fire, weak_water, weak_rock, weak_air;
    // Effect, panel and camera templates; null until the scene content provides them.
    const engine::Template* hitEffect = nullptr;
    const engine::Template* breathEffect = nullptr;
    const engine::Template* spawnEffectFire = nullptr;
    const engine::Template* spawnEffectWater = nullptr;
    const engine::Template* spawnEffectRock = nullptr;
    const engine::Template* spawnEffectAir = nullptr;
    const engine::Template* removeEffect = nullptr;
    const engine::Template* chooseFirstArmy = nullptr;
    const engine::Template* sandboxLevelObj = nullptr;
    const engine::Template* gameCamera = nullptr;

    // --- instance state ------------------------------------------------------------
    // Unscaled end time of the running slow motion, 0 when none.
    float ttime = 0;
    // Height of the message stack, smoothed towards its target.
    float messagesOffset = 20;
    // Game time of the next purge of expired messages.
    float currenttime = 0;

    // --- the run's state (one of each per game session) ------------------------------
    // The context's flags, messages, music volume and the objects it found.
    static ContextState& state();
    // The battle's units and fight flags.
    static BattleRun& battle();
    // The context's random picks (a random map, deployment or side).
    static engine::LockedRandom& RNG();
    static constexpr const std::array<char16_t, 10>& vowelChars = zarnoth::vowelChars;

    // --- derived properties --------------------------------------------------------
    static bool isloading() { return ContextState::isloading(); }
    static bool guiEnabled() { return ContextState::guiEnabled(); }
    static bool inDamageEffect();
    // The music player and the interface sound player, added to the context object on
    // first use; null without a context.
    static engine::AudioSource* audioSource();
    static engine::AudioSource* effectsSource();
    static engine::Camera* mainCamera() { return ContextState::mainCamera(); }
    static CTools* instance();
    // What the layers below ask of the context (ContextServices); the first context hands
    // it down.
    static ContextServices& Services();
    static engine::GameObject* canvas() { return ContextState::canvas(); }

    // --- pause ---------------------------------------------------------------------
    static void setPauseLCLState(bool setpause);
    void setPauseLCL(bool setpause);

    // --- slow motion ---------------------------------------------------------------
    engine::Routine SetTimeScale(float float1, float float2);
    static void SetTime();

    // --- loading panel, fades, scene changes ---------------------------------------
    static void StartLoading(const std::string& str = {});
    static void LoadingFinish();
    static void FadeScreenByColor(engine::Color color);
    engine::Routine FadeScreen(engine::Color color1, engine::Color color2);
    static void LoadLevelAsync(const std::string& levelName);
    void StartLoadLevelAsync(const std::string& levelname);
    engine::Routine LoadLevel(std::string levelName);

    // --- cut-scene bars (the handle ends when the bars are in place) -----------------
    static engine::RoutineHandle ShowCutScene();
    static engine::RoutineHandle HideCutScene();

    // --- music and interface sounds ------------------------------------------------
    static void PlayOneShotforward();
    static void PlayOneShotbackward();
    static void PlayMusic(int length);
    static void PlayMusicRandom();
    static void PlauMusicByClip(const engine::AudioClipPtr& audioClip);
    // Plays the menu's music, now or as soon as it is rendered.
    static void PlayMenuMusic();
    static void SetMusicVolum(float volum);
    // Applies the two volume sliders of the settings and keeps them in the settings file's
    // record (music: the player's share of the music's full volume; volume: every sound).
    void UpdateAudioSettings();

    // --- settings panel handlers ---------------------------------------------------
    // The settings panel is the pause panel: a battle's pause, and the main menu's
    // settings (its button, Escape, the gamepad's Start), where it is titled "Settings".
    void DropdownChangeLanguage(const engine::Dropdown& dropdown);
    static void SetCurrentLanguage();
    // Puts every control of the settings on the value in force: the language, the volumes,
    // the graphics quality and the two switches.
    static void ShowSettings();
    void setAnimsEnabledLCL(const engine::Toggle& t);
    void enableControllerLCL(const engine::Toggle& t);

    // --- damage flash --------------------------------------------------------------
    static void Damage();
    // Seconds of the gamepad rumble each hit asks for.
    static constexpr float kDamageRumbleSeconds = 0.1f;

    // --- utilities -----------------------------------------------------------------
    static std::string Getmd5(const std::string& str);
    static bool InverseTransformPoint(engine::Vector3 point) {
        return ContextState::InverseTransformPoint(point);
    }
    const engine::Template* GetSpawnEffectByMaterialType(MaterialType materialType) const;

    // --- life cycle ----------------------------------------------------------------
    CTools();
    ~CTools() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

  private:
    engine::Routine SettleRoutine();
    engine::Routine MenuMusicWhenReady();
    engine::Routine SlowMotion(float float2);
    engine::Routine MusicFade(float volum);
    engine::Routine CutSceneBars(bool show);
    engine::Routine DamageFlash();
    void UpdateMessages();
    void LoadAssets();
    // The effect templates and element icons the fields above point into.
    std::unique_ptr<EffectLibrary> effects_;
    // What `gameCamera` points to: a camera with the battle camera's behaviour.
    std::unique_ptr<engine::Template> gameCameraTemplate_;
};

// The language named on the command line: english, italian, spanish, chinese, japanese
// or russian (any letter case). False for any other name.
bool ParseLanguageName(std::string_view name, LanguageType& out);
// The language a system locale such as "ja_JP.UTF-8" names, when it is one of the six.
bool LanguageOfLocale(std::string_view locale, LanguageType& out);
// The preference that remembers the language the player chose in the settings.
inline constexpr const char* kLanguagePreference = "language";
// The preferences of the settings' two switches (1 on, 0 off).
inline constexpr const char* kAnimationsPreference = "animations";
inline constexpr const char* kGamepadPreference = "gamepad";
// The music's share of its full volume before the settings file is read.
inline constexpr float kFallbackMusicVolume = 0.8f;
// The settings' gamepad switch: as the player left it, else on for the Switch only.
bool GamepadEnabled();
// The language the game starts in: the command line's, else the one the player chose
// last time, else the system locale's, else English.
LanguageType StartingLanguage(std::optional<LanguageType> commandLine);

}  // namespace zarnoth
