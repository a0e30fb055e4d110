// A UI layout: any text either is refused with a message naming the file, or builds a tree
// that lives through a frame and is destroyed whole. The handlers, sprites and component
// types the game's layouts name are stand-ins here, so real layouts build as far as the game's.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

using zarnoth_fuzz::Expect;

namespace {

constexpr const char* kHandlers[] = {
    "AnimalScrollViewItem.pressButton",
    "ChooseFirstArmy.PressButton",
    "DailyOffer.BuyAnimal",
    "MenuGui.CheckArmyAndOpenMainMenu",
    "MenuGui.CloseProgressesMenu",
    "MenuGui.OpenMainMenu",
    "MenuGui.Quit",
    "MenuGui.UpdateAutoFormation",
    "PausePanel.animations",
    "PausePanel.controller",
    "PausePanel.goToMenu",
    "PausePanel.language",
    "PausePanel.levelName",
    "PausePanel.quality",
    "PausePanel.resume",
    "PausePanel.volume",
    "RateGame.Later",
    "RateGame.Rate",
    "battlePanel.leave",
    "battlePanel.pause",
};
constexpr const char* kComponents[] = {
    "AnimalScrollViewItem", "ArmyLifeUI",    "BackButton",       "ChooseFirstArmy", "DailyOffer",
    "LoadingPanel",         "MobilePhoneUI", "MoneyIconCounter", "QualityManager",  "RateGame",
    "TouchJoystick",        "Translator",    "WeightMeter",
};
constexpr const char* kSprites[] = {"ui/button", "zarnoth/damage_vignette", "zarnoth/touch/attack",
                                    "zarnoth/touch/stick_base"};

engine::Engine& World() {
    static engine::Engine* const world = [] {
        auto* e = new engine::Engine();
        engine::InstallUi(*e);
        for (const char* name : kHandlers) engine::UiHandlers::Register(name, [](auto&) {});
        // A component that takes an "id" and refuses a "reject" argument, as game ones do.
        for (const char* type : kComponents)
            engine::UiComponents::Register(type, [](engine::GameObject&, const auto& args) {
                if (args.count("reject")) throw std::invalid_argument("rejected");
            });
        for (const char* name : kSprites)
            engine::SpriteRegistry::Register(std::make_shared<engine::Sprite>(
                engine::Sprite{name, nullptr, {0, 0, 1, 1}, {64, 32}}));
        return e;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarnoth_fuzz::QuietLog();
    engine::Engine& world = World();
    const engine::UiLayoutResult result =
        engine::UiLayout::LoadString(zarnoth_fuzz::Text(data, size), "content/ui/fuzz.json");
    if (!result) {
        Expect(result.error.rfind("content/ui/fuzz.json", 0) == 0,
               "a refused layout names its file");
        return 0;
    }
    world.RunFrames(1);
    world.DestroyImmediate(result.root);
    return 0;
}
