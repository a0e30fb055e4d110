/*
 * Carries requests from the game to the host activity and the host's answers back. A rewarded
 * request goes through CallAdEvent, which stores a callback under its kind, marks the kind as
 * pending and calls the host by method name. The answer arrives as decimal text, directly or
 * through ReceiveMessage, and AdSuccessCallBack runs the stored callback if a request was pending.
 * The other calls are plain named calls that expect no reward. The host's channel is kept in the
 * preferences and decides which service buttons appear.
 */
#include "host/AndroidTool.h"

#include <charconv>

#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "host/Advertisment.h"

namespace zarnoth {

const std::string AndroidTool::objName = "AndroidObj";
// These strings are the contract with the host, not labels. DesktopHost compares against the same
// words as literals, for example "GameVideo1" and "KeFu", so a name changed here alone falls into
// its branch that shows nothing.
const std::string AndroidTool::gameVideo1 = "GameVideo1";
const std::string AndroidTool::gameVideo2 = "ChaPing";
const std::string AndroidTool::gameVideo3 = "BtnChaPing";
const std::string AndroidTool::gameVideo4 = "KeFu";
const std::string AndroidTool::gameVideo5 = "MoreGame";
const std::string AndroidTool::gameVideo6 = "ZevToAndroidExit";
const std::string AndroidTool::gameVideo7 = "TimerAD";
const std::string AndroidTool::gameVideo8 = "DeleteAllAD";
const std::string AndroidTool::showBanner = "ShowBanner";
const std::string AndroidTool::Version = "Version";
const std::string AndroidTool::showPrivacy = "showPrivacy";

namespace {

constexpr const char* kVersionKey = "VersionNum";

// A whole decimal number and nothing else, as the host writes the kinds.
std::optional<int> ParseKind(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus but no plus, so one plus is skipped by hand: "+1" gives 1. A lone
    // "+" leaves nothing to read and is refused below, as is "1x".
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::string AndroidToolEnumName(int kind) {
    // The enum has int as its fixed underlying type, so casting a number outside its list is well
    // defined; it matches no case and is written as digits, 7 as "7".
    switch (static_cast<AndroidToolEnum>(kind)) {
        case AndroidToolEnum::None:
            return "None";
        case AndroidToolEnum::VideoClick:
            return "VideoClick";
    }
    return std::to_string(kind);
}

HostBridge& AndroidTool::bridge() {
    return SessionPart<HostBridge>();
}

AndroidTool& AndroidTool::single() {
    engine::Ref<AndroidTool>& single = bridge()._single;
    if (!single) {
        engine::GameObject* object = engine::GameObject::Create(objName);
        // Keeps the object through scene changes, so an answer that comes after one still finds
        // the callback and the pending mark.
        engine::DontDestroyOnLoad(object);
        single = object->AddComponent<AndroidTool>();
    }
    return *single;
}

void AndroidTool::Awake() {
    // Drops whatever was stored before, so callbacks must be registered after this has run. A null
    // entry and a missing one are treated alike when an answer comes.
    actions.clear();
    for (AndroidToolEnum kind : {AndroidToolEnum::None, AndroidToolEnum::VideoClick})
        actions[static_cast<int>(kind)] = nullptr;
}

// Every call to the host passes here. Without a host the call is dropped and an error is logged
// once; the flag is not reset, so later dropped calls stay silent.
void AndroidTool::Invoke(const std::string& method, const std::optional<std::string>& argument) {
    if (!jo) {
        if (!toldNoHost_)
            engine::Log::Error("AndroidTool has no host activity: \"" + method +
                               "\" and the calls after it go nowhere");
        toldNoHost_ = true;
        return;
    }
    jo->Call(method, argument);
}

// --- calls to the host ---------------------------------------------------------------------

void AndroidTool::Ad1Func(int type) {
    // Sends the kind as text, VideoClick as "1", and the host gives the same text back. Calling
    // this without CallAdEvent sets no pending mark, so its answer would grant nothing.
    engine::Log::Debug("Host: video ad " + AndroidToolEnumName(type));
    Invoke(gameVideo1, std::to_string(type));
}

void AndroidTool::Ad2Func() {
    engine::Log::Debug("Host: interstitial ad");
    Invoke(gameVideo2, std::nullopt);
}

void AndroidTool::Ad3Func() {
    engine::Log::Debug("Host: button interstitial ad");
    Invoke(gameVideo3, std::nullopt);
}

void AndroidTool::AdBanner() {
    engine::Log::Debug("Host: banner ad");
    Invoke(showBanner, std::nullopt);
}

void AndroidTool::ShowYs() {
    engine::Log::Debug("Host: privacy policy");
    Invoke(showPrivacy, std::nullopt);
}

void AndroidTool::KeFu() {
    engine::Log::Debug("Host: customer service");
    Invoke(gameVideo4, std::nullopt);
}

void AndroidTool::OpenStorePage() {
    Invoke("OpenStorePage", std::nullopt);
}

void AndroidTool::MoreGame() {
    engine::Log::Debug("Host: more games");
    Invoke(gameVideo5, std::nullopt);
}

void AndroidTool::ExitCallBack() {
    engine::Log::Debug("Host: exit ad");
    Invoke(gameVideo6, std::nullopt);
}

void AndroidTool::TimerAD() {
    engine::Log::Debug("Host: timed ad");
    Invoke(gameVideo7, std::nullopt);
}

void AndroidTool::DeleteAllAD() {
    engine::Log::Debug("Host: remove all ads");
    Invoke(gameVideo8, std::nullopt);
}

void AndroidTool::IniVersion() {
    engine::Log::Debug("Host: channel");
    Invoke(Version, std::nullopt);
}

void AndroidTool::CallAdEvent(int type, AdCallBack callBack) {
    // One callback per kind: asking for an animal while the SP video is still waiting replaces the
    // SP callback, and since the pending set holds a kind once, one answer then grants the animal
    // alone.
    actions[type] = callBack;
    // Marked before the call: a host may answer from inside it.
    pending_.insert(type);
    Ad1Func(type);
}

void AndroidTool::RemoveEvent(int type, AdCallBack callBack) {
    auto entry = actions.find(type);
    // Compares first, so one caller cannot remove a callback that another has stored since. The
    // entry stays with null and the pending mark is left as it is.
    if (entry != actions.end() && entry->second == callBack) entry->second = nullptr;
}

// --- answers from the host -----------------------------------------------------------------

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
    // Parsed strictly, so damaged text cannot turn into 0, which is a real kind.
    const std::optional<int> key = ParseKind(iStr);
    if (!key) {
        engine::Log::Error("Error: AdSuccessCallBack got \"" + iStr +
                           "\", not a kind number; nothing granted");
        return;
    }
    auto entry = actions.find(*key);
    if (entry == actions.end() || !entry->second) {
        engine::Log::Error("AdSuccessCallBack " + AndroidToolEnumName(*key) +
                           ": no reward is registered for this answer");
        return;
    }
    // One answer per request: a repeated or unasked-for answer grants nothing more.
    if (!pending_.erase(*key)) {
        engine::Log::Warning("AdSuccessCallBack " + AndroidToolEnumName(*key) +
                             ": no request is waiting for this answer; nothing granted");
        return;
    }
    // The pending mark is already gone at this point, so a callback that asks for another video
    // sets a fresh mark that stays.
    entry->second();
}

void AndroidTool::SetVersion(const std::string& value) {
    engine::Preferences::SetString(kVersionKey, value);
    // Written out at once, so GetVersion also finds the channel in a later run, before the host
    // has reported again.
    engine::Preferences::Save();
}

std::string AndroidTool::GetVersion() const {
    return engine::Preferences::GetString(kVersionKey, "");
}

// Switches buttons on but never off: for another channel, or an empty one, both stay as the scene
// has them. Either pointer may be null.
void AndroidTool::UpdateVersion(engine::GameObject* kefu, engine::GameObject* moregame) {
    engine::Log::Debug("Host: the channel's buttons");
    const std::string channel = GetVersion();
    if (channel == "Vivo") {
        if (kefu) kefu->SetActive(true);
    } else if (channel == "Oppo") {
        if (moregame) moregame->SetActive(true);
        if (kefu) kefu->SetActive(true);
    }
}

bool AndroidTool::ReceiveMessage(std::string_view method, std::string_view value) {
    if (method == "AdSuccessCallBack") {
        AdSuccessCallBack(std::string(value));
        return true;
    }
    if (method == "SetVersion") {
        SetVersion(std::string(value));
        return true;
    }
    // False tells the sender that the name is not handled here; the two names above must match
    // what the host sends.
    return false;
}

std::string AndroidTool::RewardText(int kind) const {
    // Without this check the last reward would still be named after its answer, because callbacks
    // stay in the table. A null callback matches no reward and gives an empty text.
    if (!Pending(kind)) return {};
    auto entry = actions.find(kind);
    return entry == actions.end() ? std::string() : Advertisment::DescribeReward(entry->second);
}

}  // namespace zarnoth
