#pragma once

#include "core/EventManager.h"
#include "engine/core/Component.h"

namespace zarnoth {

// The player's SP, and the counter that shows it: its first child is the text. While it
// is shown it follows "MoneyUpdated". AddSPMoneyCount is the one way the balance changes.
class MoneyIconCounter : public engine::Behaviour {
  public:
    // Adds `delta` (which may be negative) to the loaded progress record, never leaving it
    // below 0, and raises "MoneyUpdated". Nothing happens without a loaded record. It does
    // not save.
    static void AddSPMoneyCount(int delta);
    // Pays `price` SP when the balance holds it: true, and the balance is lowered. Otherwise
    // nothing changes and the red message says what it costs and what the player has.
    static bool TrySpend(int price);

    // The counter's text shows the balance, when a progress record is loaded.
    void ShowSPUI();

    void OnEnable() override;
    void OnDisable() override;

    // Lets layouts attach it: {"type": "MoneyIconCounter"}.
    static void RegisterLayoutComponent();

  private:
    Event<>::Subscription onMoneyUpdated_;
};

}  // namespace zarnoth
