#pragma once

#include <optional>
#include <string>

namespace zarnoth {

// The activity that hosts the game: it shows advertisements and service screens when the
// game calls its named methods, and answers later, if at all: a phone's activity by
// sending a text message to the game's bridge object by name, one living in the game
// through the HostAnswers it was handed. No call waits for or returns a result.
class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Calls the activity's method `method`, with no argument or one text argument.
    virtual void Call(const std::string& method, const std::optional<std::string>& argument) = 0;
    // Whether it has a store page where the game can be rated (the method "OpenStorePage").
    virtual bool HasStorePage() const { return false; }
    // Whether its rewarded requests cost the player nothing (a short break rather than a
    // video): the game then limits how often each reward is granted.
    virtual bool RewardsAreFree() const { return false; }
};

// Where a host activity living in the game answers: the bridge that made the calls.
class HostAnswers {
  public:
    virtual ~HostAnswers() = default;
    // A rewarded video of kind `kind` (decimal text) was watched to the end.
    virtual void AdSuccessCallBack(const std::string& kind) = 0;
    // The host's channel ("Vivo", "Oppo", "Other").
    virtual void SetVersion(const std::string& value) = 0;
};

// The game's own words for what a rewarded request will grant, for a host that shows the
// player what the wait is for.
class RewardPreview {
  public:
    virtual ~RewardPreview() = default;
    // The reward that an answer for `kind` would grant now; empty when none is waiting.
    virtual std::string RewardText(int kind) const = 0;
};

}  // namespace zarnoth
