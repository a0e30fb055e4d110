#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "host/HostActivity.h"

namespace engine {
class GameObject;
}

namespace zarnoth {

// The kinds of rewarded request; the keys of the bridge's callback table.
enum class AndroidToolEnum : int { None = 0, VideoClick = 1 };

// "None", "VideoClick", or the number itself for a kind the game does not have.
std::string AndroidToolEnumName(int kind);

// What runs when the host reports a rewarded video as watched. Plain functions, so a
// callback can be found again to remove it.
using AdCallBack = void (*)();

class AndroidTool;

// The bridge of a run, made on its first use. One per game session.
struct HostBridge {
    engine::Ref<AndroidTool> _single;
};

// The bridge to the host activity: named calls out, and the host's answers in as messages
// to this component's object, "AndroidObj", which lives from its first use to the end of
// the run.
class AndroidTool : public engine::Behaviour,
                    public engine::MessageReceiver,
                    public HostAnswers,
                    public RewardPreview {
  public:
    // The name of the bridge object, where the host sends its answers.
    static const std::string objName;
    // The host's method names.
    static const std::string gameVideo1, gameVideo2, gameVideo3, gameVideo4, gameVideo5, gameVideo6,
        gameVideo7, gameVideo8, showBanner, Version, showPrivacy;

    // The host activity; set by whoever boots the game.
    HostActivity* jo = nullptr;
    // The reward to grant per kind when the host reports a watched video.
    std::map<int, AdCallBack> actions;

    // The bridge of the session the running engine belongs to, made on first use.
    static AndroidTool& single();
    static HostBridge& bridge();

    // The activity the calls go to; it must outlive the bridge or be replaced first.
    void SetHost(HostActivity* host) { jo = host; }

    // --- calls to the host -----------------------------------------------------------------
    // A rewarded video of kind `type`.
    void Ad1Func(int type);
    // Interstitials.
    void Ad2Func();
    void Ad3Func();
    void AdBanner();
    // The privacy notice.
    void ShowYs();
    // Customer service.
    void KeFu();
    void MoreGame();
    // The exit advertisement.
    void ExitCallBack();
    void TimerAD();
    void DeleteAllAD();
    // Whether the host has a store page to rate the game on, and opens it.
    bool HasStorePage() const { return jo && jo->HasStorePage(); }
    void OpenStorePage();
    // Whether the host's rewards cost the player nothing, so the game limits them.
    bool RewardsAreFree() const { return jo && jo->RewardsAreFree(); }
    // Asks the host to report its channel (it answers SetVersion).
    void IniVersion();

    // Stores `callBack` as the reward of `type` (replacing what was stored) and asks for a
    // rewarded video of that kind.
    void CallAdEvent(int type, AdCallBack callBack);
    // Takes `callBack` away from `type`, if it is the one stored there.
    void RemoveEvent(int type, AdCallBack callBack);

    // --- answers from the host -------------------------------------------------------------
    // A rewarded video of kind `iStr` (decimal text) was watched to the end. Outside input:
    // a text that is not a number, a kind without a reward, or an answer with no request
    // waiting for it is logged and grants nothing.
    void AdSuccessCallBack(const std::string& iStr) override;
    // Stores the host's channel under "VersionNum".
    void SetVersion(const std::string& value) override;

    // The stored channel ("Vivo", "Oppo", "Other"), empty when never set.
    std::string GetVersion() const;
    // Shows the channel's service buttons: "Vivo" the customer-service one, "Oppo" both.
    void UpdateVersion(engine::GameObject* kefu, engine::GameObject* moregame);

    // Whether a rewarded request of `type` is waiting for its answer.
    bool Pending(int type) const { return pending_.count(type) != 0; }

    bool ReceiveMessage(std::string_view method, std::string_view value) override;
    std::string RewardText(int kind) const override;

    void Awake() override;

  private:
    void Invoke(const std::string& method, const std::optional<std::string>& argument);

    std::set<int> pending_;
    bool toldNoHost_ = false;
};

}  // namespace zarnoth
