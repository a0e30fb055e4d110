#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: a click or a submit on an active, interactable button calls its
// onClick listeners once.
class Button : public Selectable {
  public:
    UiEvent<> onClick;

    // What a click does, for code that presses a button itself.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace engine
