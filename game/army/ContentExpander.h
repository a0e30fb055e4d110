#pragma once

#include "engine/core/Component.h"

namespace zarnoth {

// Sizes a scroll view's content to its rows whenever it is shown, and scrolls back to
// the start. It sits on the content, two levels below the scroll view (under the
// viewport), whose children 1 and 2 are the horizontal and vertical scroll bars.
class ContentExpander : public engine::Behaviour {
  public:
    enum class ExpandDirection { axisX = 0, axisY = 1 };

    ExpandDirection contentExpandDirection = ExpandDirection::axisX;
    // Length of one row along the direction.
    int elementSize = 100;

    void OnEnable() override;
    void CopyAuthored(const engine::Component& source) override;
};

// An empty list component: it has no behaviour of its own.
class OldScrollSystem : public engine::Behaviour {};

}  // namespace zarnoth
