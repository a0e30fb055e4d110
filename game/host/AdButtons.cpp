/*
 * Runs the three reward buttons: a click asks Advertisment for the reward, and each frame
 * refreshes the label and decides whether the button can be pressed. Enabling a button subscribes
 * it to language changes and labels it at once; disabling it ends the subscription. The words last
 * set are remembered per button, which makes the per-frame refresh cheap. RegisterAdButtons ties
 * the components and their click handlers to the names that layouts use.
 */
#include "host/AdButtons.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "army/AnimalPlacer.h"
#include "army/DailyOffer.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalDeternalBuff.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "host/Advertisment.h"
#include "host/HostTexts.h"
#include "host/RewardLimits.h"
#include "input/Player.h"
#include "render/SpeciesIcons.h"

namespace zarnoth {

namespace {

// Sets the label of `button` (its child `path`) to `cells` in the current language, with the
// reward's limit under it where rewards are limited, and lets the button be pressed only
// while the reward is open. `shown` keeps the label's text, so an unchanged one is not set
// again each frame.
void Label(engine::Transform* button, const char* path, const LanguageCells& cells,
           LimitedReward reward, std::string& shown) {
    const std::string status = RewardLimits::Status(reward);
    std::string words = HostTexts::Get(cells);
    if (!status.empty()) words += "\n" + status;
    // The limit's status is part of the comparison, so a change in it alone also updates the
    // label.
    if (words == shown) return;
    shown = words;
    engine::Transform* label = button->Find(path);
    if (auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr)
        text->SetText(words);
}

bool RewardOpen(LimitedReward reward) {
    return RewardLimits::Window(reward).open;
}

void Follow(Event<>::Subscription& subscription, const std::function<void()>& relabel) {
    // Assigning drops the subscription held before, so following twice still leaves one listener.
    subscription = EventManager::Listen(&EventManager::languageUpdated, relabel);
    relabel();
}

template <class T>
void BindClick(const char* name) {
    engine::UiHandlers::Register(name, [](const engine::UiEventArgs& args) {
        // A click without a sender, or from an element that lacks the component, is ignored.
        if (T* button = args.sender ? args.sender->GetComponent<T>() : nullptr) button->OnClick();
    });
}

}  // namespace

// --- SP -------------------------------------------------------------------------------------

void ADCoin::OnClick() {
    Advertisment::ShowVideoAdWhileBtnCoinClicked();
}

void ADCoin::Relabel() {
    Label(transform(), "Text", HostTexts::table().adCoinLabel, LimitedReward::coin, shown_);
}

void ADCoin::OnEnable() {
    Follow(onLanguage_, [this] {
        // Forgetting the last words makes Label set the text again even if they come out the same.
        shown_.clear();
        Relabel();
    });
}

void ADCoin::Update() {
    // Runs each frame because the reward's status can change without any event reaching the
    // button.
    Relabel();
    if (auto* button = GetComponent<engine::Button>())
        button->SetInteractable(RewardOpen(LimitedReward::coin));
}

void ADCoin::OnDisable() {
    // The listener captures this button, so it is dropped here; the next OnEnable subscribes
    // again.
    onLanguage_.Reset();
}

// --- an animal ----------------------------------------------------------------------------------

void ADAnimal::Show() {
    // A path that finds a child replaces the icon; otherwise an icon already set is kept, and the
    // button's own image is the last resort.
    if (engine::Transform* t = iconPath.empty() ? nullptr : transform()->Find(iconPath))
        icon = t->gameObject()->GetComponent<engine::Image>();
    else if (!icon)
        icon = GetComponent<engine::Image>();
    const int a = engine::Random::Range(0, 5);
    const int n = SpeciesTable::Count();
    // An empty table would make the modulo below divide by zero; index keeps its earlier value.
    if (n == 0) return;
    // Each day has up to five candidates, n / 5 rows apart, and the random pick chooses one; they
    // move on a row per day. With 35 species, day 40 and a = 3 this is (40 + 3 * 7) % 35 = 26.
    index = (DailyOffer::DayOfYear() + a * (n / 5)) % n;
    if (!icon) return;
    icon->sprite = SpeciesIcons::GetSprite(index);
    if (const AnimalBody* body = SpeciesUnits::GetAnimalBody(index))
        icon->color = AnimalBody::GetColorByMaterialType(body->GetAnimalType());
}

void ADAnimal::OnClick() {
    if (index < 0) return;
    // The button is recorded before the request starts, and the species travels as the decimal
    // text of its index.
    Advertisment::rewards().animalButton = this;
    Advertisment::GetAnimalBack(std::to_string(index));
}

void ADAnimal::Relabel() {
    Label(transform(), "label", HostTexts::table().adAnimalLabel, LimitedReward::animal, shown_);
}

void ADAnimal::OnEnable() {
    // Each enabling draws again, so the species offered can differ within one day. It is chosen
    // before the label is set.
    Show();
    Follow(onLanguage_, [this] {
        shown_.clear();
        Relabel();
    });
}

void ADAnimal::Update() {
    Relabel();
    if (auto* button = GetComponent<engine::Button>())
        button->SetInteractable(RewardOpen(LimitedReward::animal));
}

void ADAnimal::OnDisable() {
    onLanguage_.Reset();
}

// --- invincibility ------------------------------------------------------------------------------

void ADAnimalDeternal::OnClick() {
    // No second reward on top of a running one: the button is counting it down.
    if (shownLeft_ >= 0) return;
    Advertisment::GetWudiBack();
}

void ADAnimalDeternal::Relabel() {
    const HostTexts& texts = HostTexts::table();
    if (shownLeft_ < 0) {
        Label(transform(), "Text", texts.adWudiLabel, LimitedReward::invincibility, shown_);
        return;
    }
    // The countdown shares shown_ with Label, so switching between offer and countdown changes the
    // words and the text is set once.
    const std::string words = HostTexts::Get(texts.adWudiLeft, std::to_string(shownLeft_));
    if (words == shown_) return;
    shown_ = words;
    engine::Transform* label = transform()->Find("Text");
    if (auto* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr)
        text->SetText(words);
}

void ADAnimalDeternal::OnEnable() {
    Follow(onLanguage_, [this] {
        shown_.clear();
        Relabel();
    });
}

void ADAnimalDeternal::OnDisable() {
    onLanguage_.Reset();
}

void ADAnimalDeternal::Update() {
    // Invincibility is of no use once the result is shown: the button leaves the screen.
    const bool over = AnimalPlacer::run().gameEnded;
    auto* group = GetComponent<engine::CanvasGroup>();
    // The group hides the button and lets touches through while the object stays active, so Update
    // keeps running and can show it again.
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = over ? 0.0f : 1.0f;
    group->blocksRaycasts = !over;
    const AnimalBody* unit = Player::animalSelected();
    const auto* buff = unit ? unit->GetComponent<AnimalDeternalBuff>() : nullptr;
    // Rounded up, so 4.2 seconds left reads 5. This has to be set before Relabel, which picks the
    // offer or the countdown by it.
    shownLeft_ = buff && !over ? static_cast<int>(std::ceil(buff->secondsLeft())) : -1;
    Relabel();
    // During the countdown the reward's limit is not asked, so the button stays interactable;
    // OnClick ignores presses then.
    if (auto* button = GetComponent<engine::Button>())
        button->SetInteractable(!over && unit != nullptr &&
                                (shownLeft_ >= 0 || RewardOpen(LimitedReward::invincibility)));
}

void RegisterAdButtons() {
    // Turns a component type, passed as an empty tag value, into a function that attaches it. Such
    // a button takes no fields, so a stray one in a layout throws, naming the first in key order.
    auto plain = [](auto tag) {
        using T = typename decltype(tag)::type;
        return [](engine::GameObject& element, const std::map<std::string, std::string>& args) {
            if (!args.empty())
                throw std::invalid_argument("the button has no field \"" + args.begin()->first +
                                            "\"");
            element.AddComponent<T>();
        };
    };
    engine::UiComponents::Register("ADCoin", plain(std::type_identity<ADCoin>{}));
    engine::UiComponents::Register("ADAnimalDeternal",
                                   plain(std::type_identity<ADAnimalDeternal>{}));
    engine::UiComponents::Register("ADAnimal", [](engine::GameObject& element,
                                                  const std::map<std::string, std::string>& args) {
        auto* button = element.AddComponent<ADAnimal>();
        for (const auto& [field, value] : args) {
            // A field other than "icon" throws, so a misspelt name in a layout is reported instead
            // of being dropped.
            if (field != "icon")
                throw std::invalid_argument("ADAnimal has no field \"" + field + "\"");
            button->iconPath = value;
        }
    });
    BindClick<ADCoin>("ADCoin.OnClick");
    BindClick<ADAnimal>("ADAnimal.OnClick");
    BindClick<ADAnimalDeternal>("ADAnimalDeternal.OnClick");
}

}  // namespace zarnoth
