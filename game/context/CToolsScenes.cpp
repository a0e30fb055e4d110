// Pause, slow motion, the loading panel, screen fades, scene changes, the cut-scene
// bars and the damage flash.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "context/BattleSpeed.h"
#include "context/CTools.h"
#include "core/CToolsUi.h"
#include "core/MenuSceneControls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "localisation/Translator.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Length of the return to normal speed at the end of a slow motion.
constexpr float MAXT = 0.3f;

void SetActive(std::string_view path, bool active) {
    if (engine::GameObject* element = context_ui::Child(path)) element->SetActive(active);
}

// Gives the label at `path` (or its button's label) the text `id` of the language tables.
void Retranslate(std::string_view path, const char* id) {
    engine::GameObject* element = context_ui::Child(path);
    auto* translator = element ? element->GetComponent<Translator>() : nullptr;
    if (!translator || translator->translationID == id) return;
    translator->translationID = id;
    translator->DoTranslate();
}

// Puts the pause panel over every panel a scene added to the canvas (a question such as the
// first army's included). Nothing loads or fades while it is open: a scene change closes it
// first.
void DrawPauseOverTheMenus() {
    if (engine::GameObject* pause = context_ui::Child("PausePanel"))
        pause->transform()->SetAsLastSibling();
}

engine::Color FadeScreenColor() {
    auto* image = context_ui::Component<engine::Image>("fadeScreen");
    return image ? image->color : engine::Color::clear();
}

}  // namespace

// --- pause ------------------------------------------------------------------------

void CTools::setPauseLCLState(bool setpause) {
    ContextState& context = state();
    const bool pause = setpause && !context.loadingState;
    context.isPaused = pause;
    SetActive("PausePanel", pause);
    if (pause) BattleSpeed::Reset();
    try {
        if (pause) {
            PlayOneShotforward();
            MenuSceneControls* menu = MenuSceneControls::current();
            const bool inMenu = menu && menu->MenuCameraExists();
            DrawPauseOverTheMenus();
            SetActive("PausePanel/goToMenu", !inMenu);
            // In the menu the panel is the settings: titled so, its button a way back.
            SetActive("PausePanel/SETTINGS/header", !inMenu);
            Retranslate("PausePanel/title", inMenu ? "settings" : "pause");
            Retranslate("PausePanel/resume", inMenu ? "back" : "resume");
            ShowSettings();
            if (auto* d = context_ui::Component<engine::Dropdown>("PausePanel/SETTINGS/Language"))
                d->Hide();
            engine::Input::SetCursorVisible(true);
            engine::Input::SetCursorLockState(engine::CursorLockMode::None);
            if (!GameModeManager::isMultiplayer()) engine::Time::SetTimeScale(0);
            if (menu) menu->SetMenuUiEnabled(false);
            if (engine::EventSystem* events = engine::EventSystem::current())
                events->SetSelectedGameObject(context_ui::Child("PausePanel/resume"));
        } else {
            PlayOneShotbackward();
            engine::Time::SetTimeScale(1);
            if (MenuSceneControls* menu = MenuSceneControls::current())
                menu->SetMenuUiEnabled(true);
            // The volume sliders applied themselves as they moved. Volumes the player changed are
            // written at once; otherwise at most every 5 s.
            const std::optional<SavedSettings>& settings = PersistenData::records().settings;
            const bool changed = settings && (settings->musicVolume != context.savedMusicVolume ||
                                              settings->audioVolume != context.savedAudioVolume);
            if (settings && (changed || engine::Time::time() >
                                            static_cast<float>(context.currentTime) + 5.0f)) {
                context.savedMusicVolume = settings->musicVolume;
                context.savedAudioVolume = settings->audioVolume;
                PersistenData::SaveSettings();
                context.currentTime = static_cast<int>(engine::Time::time());
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error: ") + e.what());
    }
}

void CTools::setPauseLCL(bool setpause) {
    setPauseLCLState(setpause);
}

// --- slow motion ------------------------------------------------------------------

engine::Routine CTools::SetTimeScale(float float1, float float2) {
    if (GameModeManager::isMultiplayer()) co_return;
    const float now = engine::Time::unscaledTime();
    const float oldEnd = ttime;
    ttime = now + float1;
    // A slow motion still running just goes on to the new end time.
    if (oldEnd >= now) co_return;
    co_await SlowMotion(float2);
}

engine::Routine CTools::SlowMotion(float float2) {
    // The session outlives the routines of its engine's objects.
    const ContextState& context = state();
    while (true) {
        const float now = engine::Time::unscaledTime();
        // The close-up has its own rate; it eases back to the speed the battle is watched at.
        const float normal = BattleSpeed::factor();
        if (ttime <= now) {
            engine::Time::SetFixedDeltaTime(context.fixedScale);
            if (!context.isPaused) engine::Time::SetTimeScale(normal);
            co_return;
        }
        if (!context.isPaused) {
            const float remaining = ttime - now;
            const float scale =
                remaining > MAXT ? float2 : float2 + (normal - float2) * (MAXT - remaining) / MAXT;
            engine::Time::SetTimeScale(scale);
            engine::Time::SetFixedDeltaTime(context.fixedScale * scale);
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

void CTools::SetTime() {
    if (CTools* context = instance()) context->ttime = 0;
    const ContextState& context = state();
    engine::Time::SetFixedDeltaTime(context.fixedScale);
    if (!context.isPaused) engine::Time::SetTimeScale(BattleSpeed::factor());
}

// --- loading panel ----------------------------------------------------------------

void CTools::StartLoading(const std::string& str) {
    ContextState& context = state();
    context.loadingState = true;
    if (!str.empty()) AddMessColor(str, engine::Color::gray());
    context.isLoading = true;
    SetActive("LoadingPanel", true);
    if (MenuSceneControls* menu = MenuSceneControls::current()) menu->ShowMenuMultiplayer(false);
}

void CTools::LoadingFinish() {
    ContextState& context = state();
    context.loadingState = false;
    context.isLoading = false;
    SetActive("LoadingPanel", false);
    MenuSceneControls* menu = MenuSceneControls::current();
    if (menu && menu->MenuInMultiplayerPage()) menu->ShowMenuMultiplayer(true);
}

// --- screen fades -----------------------------------------------------------------

void CTools::FadeScreenByColor(engine::Color color) {
    bool& isFading = state().isFading;
    if (isFading) return;
    CTools* context = instance();
    if (!context) return;
    isFading = true;
    context->StartCoroutine(context->FadeScreen(color, FadeScreenColor()));
}

engine::Routine CTools::FadeScreen(engine::Color color1, engine::Color color2) {
    // The session outlives the routines of its engine's objects.
    bool& isFading = state().isFading;
    isFading = true;
    // A fade awaited by a routine of a scene that goes away ends with it; the flag must
    // not stay up, or no later fade would run and the screen would stay covered.
    struct EndOfFade {
        bool& isFading;
        ~EndOfFade() { isFading = false; }
    } endOfFade{isFading};
    engine::GameObject* cover = context_ui::Child("fadeScreen");
    engine::Ref<engine::Image> image = cover ? cover->GetComponent<engine::Image>() : nullptr;
    if (cover) cover->SetActive(true);
    for (int i = 0; i <= 5; ++i) {
        if (image) image->color = engine::Color::Lerp(color2, color1, static_cast<float>(i) / 5);
        co_await engine::WaitForSeconds{0.02f};
    }
    if (image) image->color = color1;
}

// --- scene changes ----------------------------------------------------------------

void CTools::LoadLevelAsync(const std::string& levelName) {
    if (CTools* context = instance()) context->StartLoadLevelAsync(levelName);
}

void CTools::StartLoadLevelAsync(const std::string& levelname) {
    PersistenData::SaveSettings();
    StartCoroutine(LoadLevel(levelname));
}

engine::Routine CTools::LoadLevel(std::string levelName) {
    // The session outlives the routines of its engine's objects.
    ContextState& context = state();
    context.isOnMenu = levelName == "menu";
    setPauseLCLState(false);
    SetTime();
    while (context.loadingState) co_await engine::NextFrame{};
    SetMusicVolum(1);
    if (FadeScreenColor() != engine::Color::black())
        co_await FadeScreen(engine::Color::black(), engine::Color::clear());
    StartLoading();
    co_await engine::WaitForSeconds{0.2f};

    std::shared_ptr<engine::AsyncOperation> load =
        engine::Engine::Current().LoadSceneAsync(levelName);
    // A scene that does not exist leaves the loading panel up: the game did not get there.
    if (load->failed) co_return;
    load->allowSceneActivation = false;
    while (load->progress < 0.9f) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.2f};
    LoadingFinish();
    load->allowSceneActivation = true;
}

// --- cut-scene bars ---------------------------------------------------------------

engine::RoutineHandle CTools::ShowCutScene() {
    CTools* context = instance();
    return context ? context->StartCoroutine(context->CutSceneBars(true)) : engine::RoutineHandle{};
}

engine::RoutineHandle CTools::HideCutScene() {
    CTools* context = instance();
    return context ? context->StartCoroutine(context->CutSceneBars(false))
                   : engine::RoutineHandle{};
}

engine::Routine CTools::CutSceneBars(bool show) {
    engine::GameObject* panel = context_ui::Child("cutscene");
    if (!panel || panel->transform()->childCount() < 2) co_return;
    engine::Ref<engine::RectTransform> upper =
        panel->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    engine::Ref<engine::RectTransform> lower =
        panel->transform()->GetChild(1)->gameObject()->GetComponent<engine::RectTransform>();
    if (!upper || !lower) co_return;
    const engine::Ref<engine::GameObject> shownPanel(panel);
    auto setY = [](engine::RectTransform& bar, float y) {
        bar.SetAnchoredPosition({bar.anchoredPosition().x, y});
    };
    // Shown: the bars start outside the screen edges and slide 60 units in.
    const float start = show ? 30.0f : -30.0f;
    const float step = show ? -6.0f : 6.0f;
    if (show) panel->SetActive(true);
    setY(*upper, start);
    setY(*lower, -start);
    for (int i = 0; i < 10; ++i) {
        co_await engine::WaitForSeconds{0.003f};
        if (!upper || !lower) co_return;
        setY(*upper, upper->anchoredPosition().y + step);
        setY(*lower, lower->anchoredPosition().y - step);
    }
    setY(*upper, -start);
    setY(*lower, start);
    if (engine::GameObject* bars = shownPanel.untilFreed(); bars && !show) bars->SetActive(false);
}

// --- damage flash -----------------------------------------------------------------

void CTools::Damage() {
    const bool running = inDamageEffect();
    state().damagetime = engine::Time::time() + 1.0f;
    if (!running) {
        if (CTools* context = instance()) context->StartCoroutine(context->DamageFlash());
    }
    // The gamepad's high-frequency motor, at full strength, for 0.1 seconds.
    engine::Input::Rumble(0, 1.0f, kDamageRumbleSeconds);
}

engine::Routine CTools::DamageFlash() {
    engine::Ref<engine::Image> image = context_ui::Component<engine::Image>("damage");
    if (!image) co_return;
    // The session outlives the routines of its engine's objects.
    const float& damagetime = state().damagetime;
    image->SetEnabled(true);
    while (image && damagetime > engine::Time::time()) {
        image->color.a = damagetime - engine::Time::time();
        co_await engine::NextFrame{};
    }
    if (!image) co_return;
    image->color.a = 0;
    image->SetEnabled(false);
}

}  // namespace zarnoth
