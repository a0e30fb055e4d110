#pragma once

#include <string>

#include "core/EventManager.h"
#include "engine/core/Component.h"

namespace zarnoth {

// Sits beside a UI label and shows the text of `translationID` in the current language;
// refreshes itself whenever the bus's languageUpdated is raised while it is enabled, and each
// time it is enabled (so a label hidden during a change shows the new language again).
class Translator : public engine::Behaviour {
  public:
    // The language-table id of the label's text; empty leaves the label alone.
    std::string translationID;
    // A price the label names after its text ("Fusion (20 SP)"), for a button that charges;
    // -1 for none.
    int priceSP = -1;
    // Follows languageUpdated while enabled; runs DoTranslate.
    Event<>::Subscription languageUpdated;

    void OnEnable() override;
    void OnDisable() override;

    // Puts the text of translationID into the label of this object (or, for a control,
    // its own label below it). An id the tables do not know leaves the label as it is.
    virtual void DoTranslate();

    void CopyAuthored(const engine::Component& source) override;
};

}  // namespace zarnoth
