/*
 * Holds the game-wide context: flags, battle lists, cached scene objects and the startup sequence.
 * The first context survives scene changes, applies the graphics level and connects the hooks in
 * Awake, then chooses the language in Start. Once it has settled, the context of a later scene
 * skips Awake's work and destroys itself in Start. ResetStatics repeats the starting values by
 * hand, so a changed or added static has to be updated there too.
 */
#include "core/CTools.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "battle/AnimalBody.h"
#include "core/CToolsUi.h"
#include "core/ContextUnitServices.h"
#include "core/GameModeManager.h"
#include "core/Md5.h"
#include "core/MenuSceneControls.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Toggle.h"
#include "localisation/Language.h"
#include "localisation/LanguageEvents.h"
#include "modes/Effects.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"
#include "render/QualityManager.h"

namespace zarnoth {

int CTools::gameVersion = 4;
float CTools::musicLimiter = 0.7f;
bool CTools::isOnMenu = true;
engine::GUIStyle CTools::labelGuiStyle;
bool CTools::animationsON = true;
std::vector<ColorMess> CTools::ColorMessList;
bool CTools::loadingState = false;
bool CTools::isPaused = false;
bool CTools::guiState = true;
bool CTools::fightStarted = false;
std::vector<AnimalBody*> CTools::aliveAnimals;
std::vector<DeployedAnimalInfo> CTools::deployedAnimals;
int CTools::savedGraphicSetting = -1;
bool CTools::alreadyExists = false;
engine::Ref<engine::AudioSource> CTools::AudioSourceCom;
engine::Ref<engine::AudioSource> CTools::effectAudioSource;
engine::Ref<engine::Camera> CTools::currentMainCamera;
float CTools::fixedScale = 0.02f;
engine::Ref<CTools> CTools::_instance;
engine::Ref<engine::GameObject> CTools::_canvas;
int CTools::currentTime = 0;
bool CTools::isLoading = false;
bool CTools::isFading = false;
bool CTools::musicFading = false;
float CTools::musicvolume = 1.0f;
engine::LockedRandom CTools::RNG;
std::shared_ptr<engine::Texture> CTools::backgroundTex;
engine::Color CTools::_currentColor = engine::Color::clear();
bool CTools::pressedEndGameButton = false;
float CTools::damagetime = 0;
std::optional<LanguageType> CTools::startLanguage;

namespace {

// Exists for its side effect: initialising it hands ResetStatics to the engine's registry of
// static state.
const bool registered = engine::StaticState::Register("CTools", &CTools::ResetStatics);

// The generator's seed at process start.
constexpr uint32_t kRngSeed = 0x10c4;

// The persistence code and the language setter reach the context through hooks; the
// first context connects them when it is created.
void WireHooks() {
    // None of these lambdas captures anything; they go through static members, so no hook holds a
    // pointer to a particular context object.
    PersistenceHooks& hooks = Hooks();
    hooks.postMessage = [](const std::string& text, engine::Color color) {
        CTools::AddMessColor(text, color);
    };
    hooks.startLoading = [](const std::string& text) { CTools::StartLoading(text); };
    hooks.loadingFinish = [] { CTools::LoadingFinish(); };
    hooks.isLoading = [] { return CTools::isloading(); };
    hooks.alreadyExists = [] { return CTools::alreadyExists; };
    hooks.gameVersion = [] { return CTools::gameVersion; };
    // Callers pass plain numbers, which are turned into a body and a head before the life is
    // looked up.
    hooks.partLife = [](int body, int head) {
        return CTools::GetPartLife(CTools::GetAnimalBody(body), CTools::GetAnimalHead(head));
    };
    SetShowCurrentLanguageInSettingsHook([] { CTools::SetCurrentLanguage(); });

    // The battle units of every scene ask the context.
    UnitServices::Provide(&ContextUnitServices::Instance());
}

}  // namespace

void CTools::ResetStatics() {
    gameVersion = 4;
    musicLimiter = 0.7f;
    isOnMenu = true;
    labelGuiStyle = engine::GUIStyle{};
    animationsON = true;
    ColorMessList.clear();
    loadingState = false;
    isPaused = false;
    guiState = true;
    fightStarted = false;
    aliveAnimals.clear();
    deployedAnimals.clear();
    savedGraphicSetting = -1;
    alreadyExists = false;
    AudioSourceCom.reset();
    effectAudioSource.reset();
    currentMainCamera.reset();
    fixedScale = 0.02f;
    _instance.reset();
    _canvas.reset();
    currentTime = 0;
    isLoading = false;
    isFading = false;
    musicFading = false;
    musicvolume = 1.0f;
    // Reseeding with the fixed value makes the random sequence start over from the same point
    // after each reset.
    RNG.Seed(kRngSeed);
    backgroundTex.reset();
    _currentColor = engine::Color::clear();
    pressedEndGameButton = false;
    damagetime = 0;
    startLanguage.reset();
    // Hooks that lead into a context that no longer exists go back to their defaults.
    ResetPersistenceHooks();
    SetShowCurrentLanguageInSettingsHook(nullptr);
    MenuSceneControls::ResetStatics();
}

bool CTools::isOnlineMatch() {
    return GameModeManager::isMultiplayer();
}

// isPaused alone is not enough to tell that time stands still: in a multiplayer match this stays
// false even when the flag is set.
bool CTools::timeStopped() {
    return isPaused && !GameModeManager::isMultiplayer();
}

// damagetime is the moment the effect ends, not its length; the starting value 0 means no effect.
bool CTools::inDamageEffect() {
    return damagetime > engine::Time::time();
}

// Looks the context up on first use and again whenever the reference has become empty. Callers
// must handle null, and each failed call logs an error.
CTools* CTools::instance() {
    if (!_instance) {
        CTools* found = engine::FindObjectOfType<CTools>();
        if (!found) {
            engine::Log::Error("Ctools script not added to scene!");
            return nullptr;
        }
        _instance = found;
    }
    return _instance.get();
}

// The context outlives scenes but a cached canvas may not, so a dead one is replaced by searching
// for the object by name again.
engine::GameObject* CTools::canvas() {
    if (!_canvas || !_canvas->alive()) {
        engine::GameObject* found = engine::GameObject::Find("Canvas");
        if (!found) {
            engine::Log::Error("Cannot find Canvas!");
            return nullptr;
        }
        _canvas = found;
    }
    return _canvas.get();
}

// A disabled camera is dropped in favour of the engine's current main one, which lets the cache
// follow camera switches. The result can be null.
engine::Camera* CTools::mainCamera() {
    if (!currentMainCamera || !currentMainCamera->isActiveAndEnabled())
        currentMainCamera = engine::Camera::main();
    return currentMainCamera.get();
}

// Does more than its name says: besides the quality level it clears the battle lists and flags and
// rebuilds the label style. Calling it during a battle would empty the list of living units.
void CTools::SetsavedGraphicSetting() {
    int level = savedGraphicSetting;
    // A negative level means none has been chosen, so the graphics device decides: a name
    // containing "Intel" or "intel" gives 0, another name gives 2.
    if (level < 0) {
        const std::string device = engine::SystemInfo::GraphicsDeviceName();
        const bool intel =
            device.find("Intel") != std::string::npos || device.find("intel") != std::string::npos;
        level = intel ? 0 : 2;
    }
    QualityManager::SetQuality(level);

    deployedAnimals.clear();
    ColorMessList.clear();
    aliveAnimals.clear();
    isPaused = false;
    fightStarted = false;
    pressedEndGameButton = false;

    labelGuiStyle = engine::GUIStyle{};
    labelGuiStyle.alignment = engine::TextAnchor::MiddleCenter;
}

CTools::CTools() = default;
CTools::~CTools() = default;

// For the first context the order matters: the remembered level has to be read before
// SetsavedGraphicSetting uses it. If that level is negative as well, the choice by graphics device
// applies.
void CTools::Awake() {
    if (alreadyExists) return;
    engine::DontDestroyOnLoad(gameObject());
    if (savedGraphicSetting < 0) savedGraphicSetting = QualityManager::RememberedLevel();
    SetsavedGraphicSetting();
    fixedScale = engine::Time::fixedDeltaTime();
    WireHooks();
    LoadAssets();
}

void CTools::Start() {
    // Set without notifying, so that showing the platform's default does not run the toggle's
    // listeners as if the player had clicked it. This comes before the copy check because a later
    // scene brings its own panel.
    if (auto* toggle =
            context_ui::Component<engine::Toggle>("PausePanel/SETTINGS/enable_controller"))
        toggle->SetIsOnWithoutNotify(engine::SystemInfo::Platform() == "Switch");

    if (alreadyExists) {
        // The scene brought its own pause panel, whose dropdown knows no language yet.
        SetCurrentLanguage();
        // Returning here keeps the copy from choosing the starting language again, which would
        // override a change made during play.
        engine::Destroy(gameObject());
        return;
    }
    StartCoroutine(SettleRoutine());
    Language::currentlanguage(StartingLanguage(startLanguage));
}

// The first source that gives a known language wins: command line, stored preference, system
// locale, then Chinese. A stored "Italian" therefore beats the locale "ja_JP", while a stored name
// that is not recognised falls through to the locale.
LanguageType StartingLanguage(std::optional<LanguageType> commandLine) {
    if (commandLine) return *commandLine;
    LanguageType language{};
    if (ParseLanguageName(engine::Preferences::GetString(kLanguagePreference), language))
        return language;
    if (LanguageOfLocale(engine::SystemInfo::Locale(), language)) return language;
    return LanguageType::chinese;
}

// "de_DE.UTF-8" is cut to "de", which is not in the table, so the result is false and out stays
// untouched. A locale without a separator is compared whole, and the comparison is case-sensitive.
bool LanguageOfLocale(std::string_view locale, LanguageType& out) {
    static constexpr std::pair<std::string_view, LanguageType> kCodes[] = {
        {"en", LanguageType::english},  {"it", LanguageType::italian},
        {"es", LanguageType::spanish},  {"zh", LanguageType::chinese},
        {"ja", LanguageType::japanese}, {"ru", LanguageType::russian}};
    // "de_DE.UTF-8", "ja_JP", "ru": the language is the letters before '_', '.' or '@'.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const auto& [name, language] : kCodes)
        if (code == name) {
            out = language;
            return true;
        }
    return false;
}

// The flag is raised only after the wait, so the first context still finds it false in its own
// Awake and Start and does not take itself for a copy.
engine::Routine CTools::SettleRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    alreadyExists = true;
}

std::string CTools::Getmd5(const std::string& str) {
    return zarnoth::Getmd5(str);
}

// Tests the depth in the camera's own space. A point level with the camera, behind it, or asked
// about when there is no camera counts as not in front.
bool CTools::InverseTransformPoint(engine::Vector3 point) {
    engine::Camera* camera = mainCamera();
    if (!camera) return false;
    return camera->transform()->InverseTransformPoint(point).z > 0;
}

const engine::Template* CTools::GetSpawnEffectByMaterialType(MaterialType materialType) const {
    switch (materialType) {
        case MaterialType::water:
            return spawnEffectWater;
        case MaterialType::air:
            return spawnEffectAir;
        case MaterialType::rock:
            return spawnEffectRock;
        // Fire and any type without a case of its own share this effect.
        default:
            return spawnEffectFire;
    }
}

// Ignores case, so "Italian" matches "italian"; out is written only on a match.
bool ParseLanguageName(std::string_view name, LanguageType& out) {
    static constexpr std::pair<std::string_view, LanguageType> names[] = {
        {"english", LanguageType::english},   {"italian", LanguageType::italian},
        {"spanish", LanguageType::spanish},   {"chinese", LanguageType::chinese},
        {"japanese", LanguageType::japanese}, {"russian", LanguageType::russian},
    };
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [text, type] : names) {
        if (lower == text) {
            out = type;
            return true;
        }
    }
    return false;
}

}  // namespace zarnoth
