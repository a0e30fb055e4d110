/*
 * Starts the game context and answers its basic lookups. The first copy's Awake keeps the object
 * alive, settles the graphics level, hands the context's services to the lower layers and loads
 * assets; its Start then picks the language and fills the settings controls. The session's
 * alreadyExists flag separates that copy from later ones, which skip the set-up and destroy
 * themselves in Start. The language helpers turn a typed name, a stored preference or a system
 * locale into a language.
 */
#include "context/CTools.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "battle/AnimalBody.h"
#include "context/ContextAnswers.h"
#include "context/ContextUnitServices.h"
#include "core/CToolsUi.h"
#include "core/Md5.h"
#include "core/SessionPart.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"
#include "render/Effects.h"
#include "render/QualityManager.h"

namespace zarnoth {

namespace {

// The layers below ask the context through what it hands down when the first context of a
// session is created.
void HandDownServices() {
    PersistenceHost::Provide(ContextPersistence::Instance());
    LanguageSettingsView::Provide(&ContextLanguageSettings::Instance());
    // The battle units of every scene ask the context.
    UnitServices::Provide(&ContextUnitServices::Instance());
}

}  // namespace

ContextState& CTools::state() {
    return ContextState::current();
}

BattleRun& CTools::battle() {
    return BattleRun::current();
}

engine::LockedRandom& CTools::RNG() {
    return SessionPart<engine::LockedRandom>();
}

bool CTools::inDamageEffect() {
    return state().damagetime > engine::Time::time();
}

// The scene is searched only while the session's cached reference is empty. Callers must allow for
// null, which comes with a logged error when no context is found.
CTools* CTools::instance() {
    engine::Ref<CTools>& _instance = state()._instance;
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

CTools::CTools() = default;
// Defined here because the header only forward-declares EffectLibrary, and destroying a unique_ptr
// needs the complete type.
CTools::~CTools() = default;

void CTools::Awake() {
    ContextState& context = state();
    // A later copy must leave the shared state and services alone; it stays until its Start
    // destroys it.
    if (context.alreadyExists) return;
    engine::DontDestroyOnLoad(gameObject());
    // A negative level means none was set beforehand, so the remembered one is used. This has to
    // be settled before SetsavedGraphicSetting below.
    if (context.savedGraphicSetting < 0)
        context.savedGraphicSetting = QualityManager::RememberedLevel();
    else
        QualityManager::quality().chosenByPlayer = true;  // named on the command line
    QualityManager::SetsavedGraphicSetting();
    context.fixedScale = engine::Time::fixedDeltaTime();
    HandDownServices();
    ContextServices::Provide(&Services());
    LoadAssets();
}

void CTools::Start() {
    if (state().alreadyExists) {
        // The scene brought its own pause panel, whose controls know no settings yet.
        ShowSettings();
        engine::Destroy(gameObject());
        return;
    }
    // The flag is raised by a delayed routine because both Awake and Start of the first copy must
    // see it false; raised in Awake, it would make that copy destroy itself here.
    StartCoroutine(SettleRoutine());
    // A missing preference counts as on; a stored value other than 1 means off.
    state().animationsON = engine::Preferences::GetInt(kAnimationsPreference, 1) == 1;
    // Set before ShowSettings, which puts the language control on the language in force.
    Language::currentlanguage(StartingLanguage(state().startLanguage));
    ShowSettings();
}

// An empty or unknown stored name falls through to the locale. The parsers write `language` only
// on success, so a failed attempt leaves nothing behind.
LanguageType StartingLanguage(std::optional<LanguageType> commandLine) {
    if (commandLine) return *commandLine;
    LanguageType language{};
    if (ParseLanguageName(engine::Preferences::GetString(kLanguagePreference), language))
        return language;
    if (LanguageOfLocale(engine::SystemInfo::Locale(), language)) return language;
    engine::Log::Info("The system language \"" + engine::SystemInfo::Locale() +
                      "\" is not one of the game's; it starts in English");
    return LanguageType::english;
}

bool LanguageOfLocale(std::string_view locale, LanguageType& out) {
    static constexpr std::pair<std::string_view, LanguageType> kCodes[] = {
        {"en", LanguageType::english},  {"it", LanguageType::italian},
        {"es", LanguageType::spanish},  {"zh", LanguageType::chinese},
        {"ja", LanguageType::japanese}, {"ru", LanguageType::russian}};
    // "de_DE.UTF-8", "ja_JP", "ru": the language is the letters before '_', '.' or '@'.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    // Without a separator the whole locale is compared, so "ru" matches as it is. The comparison
    // is exact: "ja_JP" is cut to "ja" and found, while "de_DE" gives "de" and returns false with
    // `out` untouched.
    for (const auto& [name, language] : kCodes)
        if (code == name) {
            out = language;
            return true;
        }
    return false;
}

engine::Routine CTools::SettleRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    state().alreadyExists = true;
}

std::string CTools::Getmd5(const std::string& str) {
    // The namespace qualifier reaches the free function; the bare name would make this member call
    // itself.
    return zarnoth::Getmd5(str);
}

const engine::Template* CTools::GetSpawnEffectByMaterialType(MaterialType materialType) const {
    switch (materialType) {
        case MaterialType::water:
            return spawnEffectWater;
        case MaterialType::air:
            return spawnEffectAir;
        case MaterialType::rock:
            return spawnEffectRock;
        // Fire and MaterialType::none both end here, so a unit without an element gets the fire
        // effect. The result may be null while the templates are not loaded.
        default:
            return spawnEffectFire;
    }
}

bool ParseLanguageName(std::string_view name, LanguageType& out) {
    static constexpr std::pair<std::string_view, LanguageType> names[] = {
        {"english", LanguageType::english},   {"italian", LanguageType::italian},
        {"spanish", LanguageType::spanish},   {"chinese", LanguageType::chinese},
        {"japanese", LanguageType::japanese}, {"russian", LanguageType::russian},
    };
    std::string lower(name);
    // The characters pass as unsigned char because std::tolower is undefined for negative values,
    // which bytes outside ASCII can have as plain char. "Russian" becomes "russian" and matches.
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
