#pragma once

#include <string>

#include "core/EventManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace zarnoth {

class GetAnimalSequence;

// The main menu's button of the SP reward. Where rewards are limited its label names the
// takes left today or the time until the next, and it waits while closed.
class ADCoin : public engine::Behaviour {
  public:
    void OnClick();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Relabel();
    Event<>::Subscription onLanguage_;
    std::string shown_;
};

// The main menu's button of the animal reward: it offers a species of the day.
class ADAnimal : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> icon;
    // The species offered; -1 until the button is shown.
    int index = -1;
    // Where `icon` is under the button, for layouts; the button's own image without one.
    std::string iconPath;

    // The menu whose get-animal show hands the animal over.
    void SetSequence(GetAnimalSequence* sequence) { sequence_ = sequence; }
    GetAnimalSequence* sequence() const { return sequence_; }

    // Works out today's species and shows its icon in its element's colour.
    void Show();
    void OnClick();
    void OnEnable() override;
    void OnDisable() override;
    // The label and the wait, as the coin button's.
    void Update() override;

  private:
    void Relabel();
    GetAnimalSequence* sequence_ = nullptr;
    Event<>::Subscription onLanguage_;
    std::string shown_;
};

// The battle panel's button of the invincibility reward; it can be pressed while the
// player controls a unit (and, where rewards are limited, while the reward is open). While the
// unit has the invincibility, the button counts its seconds down instead.
class ADAnimalDeternal : public engine::Behaviour {
  public:
    void OnClick();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Relabel();
    Event<>::Subscription onLanguage_;
    // The label's words as last set.
    std::string shown_;
    // The whole seconds the label counts down; -1: the offer.
    int shownLeft_ = -1;
};

// Lets layouts attach the three buttons ({"type": "ADCoin"}, "ADAnimal" with an optional
// "icon" path, "ADAnimalDeternal") and bind their clicks ("ADCoin.OnClick", ...).
void RegisterAdButtons();

}  // namespace zarnoth
