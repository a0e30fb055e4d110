/*
 * Grants three rewards for watched videos: SP, an animal, and a spell of invincibility. A request
 * method asks RewardLimits first and then leaves a callback with AndroidTool; when the host
 * answers, that callback checks that the reward can be given, counts it and gives it. Callbacks
 * are plain functions without arguments, so the species of an animal request waits in the
 * session's AdRewards in between. DescribeReward goes the other way and turns a callback into
 * words for the player. The interstitial hooks just write to the log.
 */
#include "host/Advertisment.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "army/GetAnimalSequence.h"
#include "army/MoneyIconCounter.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalDeternalBuff.h"
#include "catalogue/SpeciesTable.h"
#include "core/ContextState.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "host/AdButtons.h"
#include "host/HostTexts.h"
#include "host/RewardLimits.h"
#include "input/Player.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

constexpr int kVideoClick = static_cast<int>(AndroidToolEnum::VideoClick);

// A species of the catalogue written as decimal text, or none.
std::optional<int> SpeciesOf(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // parses 12 but is refused. It takes no leading plus or space either, so "+3" and " 3" name no
    // species.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The result is used as a catalogue index and cast to animalName, so it must lie in 0 to
    // Count() - 1.
    if (value < 0 || value >= SpeciesTable::Count()) return std::nullopt;
    return value;
}

// The first element called `name` under `root`, hidden ones included.
engine::GameObject* FindUnder(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    // Depth first: a child is tested before its own descendants, and those before the next
    // sibling. With duplicate names the first in that order wins; `root` itself is not tested.
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child->gameObject();
        if (engine::GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

AdRewards& Advertisment::rewards() {
    return SessionPart<AdRewards>();
}

// --- SP -----------------------------------------------------------------------------------

void Advertisment::ShowVideoAdWhileBtnCoinClicked() {
    // A refused request ends here: no callback is stored and the host is not called.
    if (!RewardLimits::MayAsk(LimitedReward::coin)) return;
    engine::Log::Debug("Ad reward: SP for a video");
    AndroidTool::single().CallAdEvent(kVideoClick, &ShowVideoAdWhileBtnCoinClickedCallBack);
}

void Advertisment::ShowVideoAdWhileBtnCoinClickedCallBack() {
    // Checked before anything is counted, so an answer without loaded progress does not use up one
    // of the limited grants.
    if (!PersistenData::records().gameData) {
        engine::Log::Error("The SP reward found no loaded progress record; nothing granted");
        return;
    }
    // Counted before it is paid: a stop in between loses the reward, never doubles it.
    RewardLimits::CountGrant(LimitedReward::coin);
    MoneyIconCounter::AddSPMoneyCount(coinReward);
    PersistenData::SaveData();
    // The SP is already added and saved here, so a scene without a canvas or without this button
    // loses nothing but the button's return.
    if (engine::GameObject* canvas = ContextState::canvas())
        if (engine::GameObject* button = FindUnder(canvas->transform(), "ADCoin"))
            button->SetActive(true);
}

// --- an animal ------------------------------------------------------------------------------

void Advertisment::GetAnimalBack(const std::string& index) {
    if (!RewardLimits::MayAsk(LimitedReward::animal)) return;
    // Stored before the request, because the host may answer from inside CallAdEvent, and because
    // DescribeReward reads it while the player waits.
    rewards()._index = index;
    engine::Log::Debug("Ad reward: an animal for a video");
    AndroidTool::single().CallAdEvent(kVideoClick, &GetAnimalba);
}

// Runs three checks (a valid species, a menu to show it, a menu that is free) before the grant is
// counted. A failure at any of them logs and returns with the count untouched.
void Advertisment::GetAnimalba() {
    const AdRewards& pending = rewards();
    const std::optional<int> species = SpeciesOf(pending._index);
    if (!species) {
        engine::Log::Error("The animal reward names no species of the catalogue (\"" +
                           pending._index + "\"); nothing granted");
        return;
    }
    // The button belongs to a menu that may be gone by the time the answer comes, so both it and
    // its sequence may be null here.
    GetAnimalSequence* sequence = pending.animalButton ? pending.animalButton->sequence() : nullptr;
    if (!sequence) {
        engine::Log::Error("The animal reward has no menu to hand the animal to; nothing granted");
        return;
    }
    if (!sequence->ReadyToShow()) {
        engine::Log::Warning("The animal reward came while the menu was busy; nothing granted");
        return;
    }
    // Counted and saved before the show starts, so a stop during the show cannot leave the grant
    // uncounted.
    RewardLimits::CountGrant(LimitedReward::animal);
    PersistenData::SaveData();
    sequence->ShowGetAnimalUI(*species);
    engine::Log::Debug("Ad reward: the new animal is shown");
}

// --- invincibility ----------------------------------------------------------------------------

void Advertisment::GetWudiBack() {
    if (!RewardLimits::MayAsk(LimitedReward::invincibility)) return;
    engine::Log::Debug("Ad reward: 20 s of invincibility for a video");
    AndroidTool::single().CallAdEvent(kVideoClick, &GetWudiba);
}

void Advertisment::GetWudiba() {
    // Looked up when the answer arrives, not when the video was requested: the buff goes to the
    // unit controlled at that moment.
    AnimalBody* unit = Player::animalSelected();
    if (!unit) {
        engine::Log::Warning(
            "The invincibility reward found no unit under the player's control; "
            "nothing granted");
        return;
    }
    RewardLimits::CountGrant(LimitedReward::invincibility);
    unit->gameObject()->AddComponent<AnimalDeternalBuff>();
}

// --- hooks and direct grants --------------------------------------------------------------------

void Advertisment::ShowInsertAdWhileBtnMenuClicked() {
    engine::Log::Debug("Ad: an interstitial when the battle's Menu button leads back to the menu");
}

void Advertisment::ShowInsertAdWhileEditArmyClicked() {
    engine::Log::Debug(
        "Ad: an interstitial when Edit Army picks one of the last four formations "
        "(Spear, Row, 2 Rows, 3 Rows)");
}

// Skips MayAsk and the host but runs the same callback as a watched video, so the grant is still
// counted and saved.
void Advertisment::GetCoinBack() {
    ShowVideoAdWhileBtnCoinClickedCallBack();
}

void Advertisment::GetAnimalB(const std::string& xx) {
    // GetAnimalba takes no argument and reads the species from here, so it must be set first.
    rewards()._index = xx;
    GetAnimalba();
}

void Advertisment::GetWudiB() {
    GetWudiba();
}

// Identifies the reward by comparing function addresses, so a new reward callback needs its own
// branch here or its text stays empty. The animal's name is looked up at the time of the call; an
// index that is no species is shown as it was given.
std::string Advertisment::DescribeReward(AdCallBack callBack) {
    const HostTexts& texts = HostTexts::table();
    if (callBack == &ShowVideoAdWhileBtnCoinClickedCallBack)
        return HostTexts::Get(texts.coinReward);
    if (callBack == &GetWudiba) return HostTexts::Get(texts.wudiReward);
    if (callBack == &GetAnimalba) {
        const std::string& index = rewards()._index;
        const std::optional<int> species = SpeciesOf(index);
        const std::string name =
            species ? Language::GetAnimalName(static_cast<animalName>(*species)) : index;
        return HostTexts::Get(texts.animalReward, name);
    }
    return {};
}

}  // namespace zarnoth
