/*
 * Restyles one scroll list in place by looking up its children by name; a child or component that
 * isn't found is skipped, and the rest is still styled.
 */
#include "menu/MenuLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zarnoth {

void StyleMenuList(engine::Transform& list, float heightInset) {
    if (engine::Transform* across = list.Find("Scrollbar Horizontal"))
        across->gameObject()->SetActive(false);
    if (engine::Transform* bar = list.Find("Scrollbar Vertical")) {
        if (auto* image = bar->gameObject()->GetComponent<engine::Image>())
            image->color = {0.17f, 0.21f, 0.27f, 1};
        // The search can also return the bar's own image, so the test keeps the handle colour off
        // the track coloured above.
        for (engine::Image* handle :
             bar->gameObject()->GetComponentsInChildren<engine::Image>(true))
            if (handle->gameObject() != bar->gameObject()) handle->color = {0.35f, 0.4f, 0.45f, 1};
    }
    if (engine::Transform* viewport = list.Find("Viewport"))
        if (auto* rect = viewport->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({-20, -heightInset});
}

}  // namespace zarnoth
