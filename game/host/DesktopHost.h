#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "host/HostActivity.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

// The host activity of a computer, where there are no advertisements: a rewarded video is
// a short break in a panel that counts down and names the reward while the game holds
// still, then answers as a watched video; closing the break early answers nothing. The privacy
// notice and customer service open panels of their own; "Version" answers "Other"; interstitials,
// banners and the timed and exit advertisements show nothing. Its panels ("HostPanels") are loaded
// into the current scene's UI when first needed, so a scene change ends a break unanswered.
class DesktopHost : public engine::Behaviour, public HostActivity {
  public:
    // Seconds a break lasts.
    static constexpr int breakSeconds = 5;

    // Answers go to `answers` (the bridge it lives beside, so as long); `preview` names the
    // reward a break is for.
    DesktopHost(HostAnswers& answers, const RewardPreview* preview)
        : answers_(answers), preview_(preview) {}

    void Call(const std::string& method, const std::optional<std::string>& argument) override;
    // A break costs nothing but a few seconds.
    bool RewardsAreFree() const override { return true; }

    // Ends the break without a reward.
    void CloseBreak();

    // The host's panels under the current scene's UI root, loaded on first use; null, with
    // an error in the log, when the scene has no UI root or the layout cannot be loaded.
    engine::GameObject* Panels();

  private:
    void ShowBreak(const std::string& kind);
    void HoldGame();
    void ReleaseGame();
    void ShowNotice(const char* panel, const std::string& title, const std::string& text);
    engine::Routine CountDown(engine::Ref<engine::GameObject> panel, int generation,
                              std::string kind);

    HostAnswers& answers_;
    const RewardPreview* preview_;
    // Counts breaks, so a closed or replaced break's count-down stops.
    int breakGeneration_ = 0;
    // What the break held: the units' labels, the game's time.
    bool hidLabels_ = false;
    bool pausedGame_ = false;
};

}  // namespace zarnoth
