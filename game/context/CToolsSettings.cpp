// The pause panel's settings handlers and the names the shared UI layout binds to.

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "context/CTools.h"
#include "context/ContextScene.h"
#include "core/CToolsUi.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "localisation/Language.h"
#include "localisation/LanguageEvents.h"
#include "localisation/Translator.h"
#include "menu/MenuComponents.h"
#include "persistence/PersistenData.h"
#include "render/QualityManager.h"

namespace zarnoth {

// The option's position is used as the LanguageType value, so the dropdown's options, the enum and
// kNames must keep the same order: option 1 is stored as "italian". A new language needs an entry
// in each of them and a higher bound below.
void CTools::DropdownChangeLanguage(const engine::Dropdown& dropdown) {
    const auto language = static_cast<LanguageType>(dropdown.value());
    Language::currentlanguage(language);
    // Remembered for the next start.
    static constexpr const char* kNames[] = {"english", "italian",  "spanish",
                                             "chinese", "japanese", "russian"};
    // Keeps the read of kNames inside its six entries; an index such as -1 or 6 is not stored.
    const int index = static_cast<int>(language);
    if (index < 0 || index >= 6) return;
    // Stored as a word and not as a number, so a saved choice keeps its meaning if the enum is
    // reordered.
    engine::Preferences::SetString(kLanguagePreference, kNames[index]);
    engine::Preferences::Save();
}

void CTools::SetCurrentLanguage() {
    auto* dropdown = context_ui::Component<engine::Dropdown>("PausePanel/SETTINGS/Language");
    // Without notifying: the dropdown's own handler would set the language again.
    if (!dropdown) return;
    dropdown->SetValueWithoutNotify(static_cast<int>(Language::currentlanguage()));
    dropdown->RefreshShownValue();
}

// Called each time the pause panel opens, to bring its controls in line with the current values.
// setPauseLCLState has already set isPaused by then, so the volume handler's own check would not
// hold back a notification; the setters without notify keep this refresh from counting as the
// player's change. A control the layout lacks is skipped.
void CTools::ShowSettings() {
    SetCurrentLanguage();
    const std::optional<SavedSettings>& settings = PersistenData::records().settings;
    if (auto* s = context_ui::Component<engine::Slider>("PausePanel/SETTINGS/music_volume"))
        s->SetValueWithoutNotify(settings ? settings->musicVolume : kFallbackMusicVolume);
    // Taken from the listener, which holds exactly this value. The music source's volume would not
    // do for the slider above, because it is multiplied by the fade factor and the limiter.
    if (auto* s = context_ui::Component<engine::Slider>("PausePanel/SETTINGS/global_volume"))
        s->SetValueWithoutNotify(engine::AudioListener::volume());
    // The slider shows levels 0 to 2, so a quality index of 5 appears as 2; the index itself is
    // left as it is.
    if (auto* s = context_ui::Component<engine::Slider>("PausePanel/SETTINGS/graphic_quality"))
        s->SetValueWithoutNotify(
            static_cast<float>(std::clamp(QualityManager::quality().QualituIndex, 0, 2)));
    if (auto* t = context_ui::Component<engine::Toggle>("PausePanel/SETTINGS/animations"))
        t->SetIsOnWithoutNotify(state().animationsON);
    if (auto* t = context_ui::Component<engine::Toggle>("PausePanel/SETTINGS/enable_controller"))
        t->SetIsOnWithoutNotify(GamepadEnabled());
}

// The state makes the choice count in this session, the preference carries it to the next.
void CTools::setAnimsEnabledLCL(const engine::Toggle& t) {
    state().animationsON = t.isOn();
    engine::Preferences::SetInt(kAnimationsPreference, t.isOn() ? 1 : 0);
    engine::Preferences::Save();
}

// No copy is kept in the state: GamepadEnabled reads the preference at each call. It is written
// before the event is raised, so a listener that asks during the event gets the new choice.
void CTools::enableControllerLCL(const engine::Toggle& t) {
    engine::Preferences::SetInt(kGamepadPreference, t.isOn() ? 1 : 0);
    engine::Preferences::Save();
    RaiseLanguageUpdated();
}

// Until the player has chosen, the gamepad is on for the Switch and off elsewhere; a stored 0 or 1
// overrides that default.
bool GamepadEnabled() {
    return engine::Preferences::GetInt(kGamepadPreference,
                                       engine::SystemInfo::Platform() == "Switch" ? 1 : 0) == 1;
}

namespace {

// Null when the event has no sender or the sender lacks a T, so the handlers test the result
// before using it.
template <class T>
const T* Sender(const engine::UiEventArgs& args) {
    return args.sender ? args.sender->GetComponent<T>() : nullptr;
}

// Looks the context up when the event fires, not when the handler is registered, so one
// registration serves contexts that come and go. Without a context the event is dropped. The
// callback is a plain function pointer, so the lambdas passed in cannot capture and get the
// arguments as a parameter.
void WithContext(void (*fn)(CTools&, const engine::UiEventArgs&), const engine::UiEventArgs& a) {
    if (CTools* context = CTools::instance()) fn(*context, a);
}

// The damage flash: white at the screen's edges fading to nothing in the middle; the
// image tints it red and sets its strength.
std::shared_ptr<const engine::Sprite> DamageVignette() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    texture->name = "damage_vignette";
    // Clamped so that filtering at the border does not blend in pixels from the opposite side.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to the range -1 to 1: x = 0 gives about -0.98 and x = 63 about
            // 0.98, so the picture is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            // The ramp starts at distance 0.55 from the centre and is full at 1.15. The middle of
            // a side, at about 0.98, gives 0.72, squared to an alpha of about 0.52; the corners,
            // at about 1.39, are clamped to 1. Squaring makes the inner end of the ramp softer.
            const float edge =
                std::clamp((std::sqrt(dx * dx + dy * dy) - 0.55f) / 0.6f, 0.0f, 1.0f);
            texture->SetPixel(x, y, engine::Color(1, 1, 1, edge * edge));
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    // Must match the name RegisterContextUi looks up, or its check for an existing sprite would
    // not find this one.
    sprite->name = "zarnoth/damage_vignette";
    sprite->texture = texture;
    sprite->size = {kSize, kSize};
    return sprite;
}

}  // namespace

// Links the names used in the UI layout to code, so renaming a handler or component here means
// changing the layout too. The lookup first keeps a repeated call from drawing and registering the
// sprite again.
void RegisterContextUi() {
    if (!engine::SpriteRegistry::Find("zarnoth/damage_vignette"))
        engine::SpriteRegistry::Register(DamageVignette());
    engine::UiHandlers::Register("PausePanel.resume", [](const engine::UiEventArgs& a) {
        WithContext([](CTools& c, const engine::UiEventArgs&) { c.setPauseLCL(false); }, a);
    });
    // Needs no WithContext, since LoadLevelAsync checks for a context itself; the panel is closed
    // by LoadLevel.
    engine::UiHandlers::Register(
        "PausePanel.goToMenu", [](const engine::UiEventArgs&) { CTools::LoadLevelAsync("menu"); });
    engine::UiHandlers::Register("PausePanel.language", [](const engine::UiEventArgs& a) {
        WithContext(
            [](CTools& c, const engine::UiEventArgs& args) {
                if (const auto* d = Sender<engine::Dropdown>(args)) c.DropdownChangeLanguage(*d);
            },
            a);
    });
    engine::UiHandlers::Register("PausePanel.animations", [](const engine::UiEventArgs& a) {
        WithContext(
            [](CTools& c, const engine::UiEventArgs& args) {
                if (const auto* t = Sender<engine::Toggle>(args)) c.setAnimsEnabledLCL(*t);
            },
            a);
    });
    engine::UiHandlers::Register("PausePanel.controller", [](const engine::UiEventArgs& a) {
        WithContext(
            [](CTools& c, const engine::UiEventArgs& args) {
                if (const auto* t = Sender<engine::Toggle>(args)) c.enableControllerLCL(*t);
            },
            a);
    });
    engine::UiHandlers::Register("PausePanel.volume", [](const engine::UiEventArgs& a) {
        // Only the player moves them, on the open panel; a layout's start value is no choice.
        if (!CTools::state().isPaused) return;
        // UpdateAudioSettings finds and reads both volume sliders itself, so it does not matter
        // which one sent the event.
        WithContext([](CTools& c, const engine::UiEventArgs&) { c.UpdateAudioSettings(); }, a);
    });
    engine::UiHandlers::Register("PausePanel.quality", [](const engine::UiEventArgs& a) {
        if (!a.sender) return;
        // The manager may sit on the slider or on an element above it, and the call works without
        // a context.
        if (auto* manager = a.sender->GetComponentInParent<QualityManager>())
            manager->updateSlider();
    });

    RegisterMenuComponents();
    engine::UiComponents::Register(
        "Translator",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            auto* translator = element.AddComponent<Translator>();
            // The id goes in before DoTranslate is called, so the first translation already uses
            // it. An element without an id keeps the component's default.
            if (auto it = args.find("id"); it != args.end()) translator->translationID = it->second;
            if (translator->isActiveAndEnabled()) translator->DoTranslate();
        });
    engine::UiComponents::Register(
        "QualityManager",
        [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            // Refusing arguments makes a mistaken layout entry fail loudly instead of being
            // ignored.
            if (!args.empty()) throw std::invalid_argument("QualityManager takes no arguments");
            auto* manager = element.AddComponent<QualityManager>();
            // Looked up once, here, so the element needs its Slider before this component is
            // added.
            manager->slider = element.GetComponent<engine::Slider>();
        });
}

}  // namespace zarnoth
