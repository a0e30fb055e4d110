/*
 * Fits the length of a scroll view's content to its active children each time the component is
 * enabled, and moves the matching scroll bar to 0. The size across the scrolling direction is left
 * as it was.
 */
#include "army/ContentExpander.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace zarnoth {

namespace {

// A missing scroll view, child or scroll bar component makes this do nothing, so content without a
// bar is still resized.
void ResetScrollbar(const engine::Transform* scrollView, int child) {
    const engine::Transform* bar = scrollView ? scrollView->GetChild(child) : nullptr;
    if (auto* scrollbar = bar ? bar->gameObject()->GetComponent<engine::Scrollbar>() : nullptr)
        scrollbar->SetValue(0);
}

}  // namespace

void ContentExpander::CopyAuthored(const engine::Component& source) {
    engine::Behaviour::CopyAuthored(source);
    const auto& from = static_cast<const ContentExpander&>(source);
    contentExpandDirection = from.contentExpandDirection;
    elementSize = from.elementSize;
}

void ContentExpander::OnEnable() {
    int rows = 0;
    // Hidden rows take no space; a row shown later counts only at the next OnEnable.
    for (const engine::Transform* child : transform()->children())
        if (child->gameObject()->activeSelf()) ++rows;
    // A tenth of a row is added as a margin: 3 active rows of 100 give 300 + 10 = 310.
    const float length = static_cast<float>(rows * elementSize) + 0.1f * elementSize;
    const engine::Transform* viewport = transform()->parent();
    const engine::Transform* scrollView = viewport ? viewport->parent() : nullptr;
    engine::RectTransform* content = engine::RectTransform::Of(*gameObject());
    const engine::Vector2 size = content->sizeDelta();
    if (contentExpandDirection == ExpandDirection::axisX) {
        ResetScrollbar(scrollView, 1);
        content->SetSizeDelta({length, size.y});
    } else {
        ResetScrollbar(scrollView, 2);
        content->SetSizeDelta({size.x, length});
    }
}

}  // namespace zarnoth
