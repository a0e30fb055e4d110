#pragma once

#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

struct RatePrompt;

// The rate-the-game prompt: it slides up from below the screen when it starts and away
// again once answered, taking its parent object with it. It answers once; a second press
// of either button does nothing.
class RateGame : public engine::Behaviour {
  public:
    static constexpr engine::Vector2 kHiddenPosition{0, -270};
    static constexpr engine::Vector2 kShownPosition{0, 0};
    static constexpr float kSlideSeconds = 0.3f;
    // Single-player victories before the game asks.
    static constexpr int kWinsBeforeAsking = 3;

    bool answered = false;

    void Start() override;
    // Records that the player has rated the game and opens the host's store page.
    void Rate();
    // Puts the prompt away; the next run asks again.
    void Later();

    // Puts the prompt under `canvas` when it is due: the host has a store page to rate the
    // game on (a computer has none), the player has not rated the game,
    // has won at least kWinsBeforeAsking single-player games, and has not seen it in this
    // run. True when it was shown.
    static bool ShowIfDue(engine::GameObject* canvas);
    static std::filesystem::path LayoutFile();

    // Lets layouts attach it ({"type": "RateGame"}) and bind its buttons
    // ("RateGame.Rate", "RateGame.Later").
    static void RegisterLayoutComponent();

    // The prompt's record of the session the running engine belongs to.
    static RatePrompt& prompt();

  private:
    engine::Routine Slide(engine::Vector2 from, engine::Vector2 to);
    engine::Routine SlideOut();

    engine::RoutineHandle slideIn_;
};

// Whether the rate prompt has been shown in this run. One per game session.
struct RatePrompt {
    bool shownThisRun = false;
};

}  // namespace zarnoth
