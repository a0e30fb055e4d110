#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The screen and canvases of a run.
struct CanvasState {
    Vector2 screen{1280, 720};
    long long nextSerial = 0;
    std::vector<Ref<Canvas>> all;
};
CanvasState& S() {
    return Engine::Current().RunState<CanvasState>();
}
std::vector<Ref<Canvas>>& All() {
    return S().all;
}
}  // namespace

void Canvas::SetScreenSize(int width, int height) {
    S().screen = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

Vector2 Canvas::screenSize() {
    return S().screen;
}

void Canvas::Awake() {
    RectTransform::Of(*gameObject());
    serial_ = ++S().nextSerial;
    All().push_back(this);
}

void Canvas::OnEnable() {
    FitToScreen();
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-4f, constantScaleFactor);
    const float rw = std::max(1.0f, referenceResolution.x),
                rh = std::max(1.0f, referenceResolution.y);
    const Vector2 screen = S().screen;
    if (scaleMode == ScaleMode::Expand) return std::min(screen.x / rw, screen.y / rh);
    const float logW = std::log2(screen.x / rw), logH = std::log2(screen.y / rh);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    RectTransform* r = RectTransform::Of(*gameObject());
    const Vector2 screen = S().screen;
    const float s = scaleFactor();
    transform()->SetLocalScale({s, s, s});
    if (r->anchorMin() != Vector2{0, 0} || r->anchorMax() != Vector2{0, 0})
        r->SetAnchors({0, 0}, {0, 0});
    if (r->pivot() != Vector2{0.5f, 0.5f}) r->SetPivot({0.5f, 0.5f});
    if (r->anchoredPosition() != screen / 2) r->SetAnchoredPosition(screen / 2);
    const Vector2 size = screen / s;
    if (r->sizeDelta() != size) r->SetSizeDelta(size);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Canvas>& c) { return !c; }),
              all.end());
    std::vector<Canvas*> out;
    for (auto& c : all)
        if (c->alive() && c->isRootCanvas()) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->serial_ < b->serial_;
    });
    return out;
}

void Canvas::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const Canvas&>(source);
    scaleMode = s.scaleMode;
    referenceResolution = s.referenceResolution;
    matchWidthOrHeight = s.matchWidthOrHeight;
    constantScaleFactor = s.constantScaleFactor;
    sortingOrder = s.sortingOrder;
}

void CanvasGroup::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const CanvasGroup&>(source);
    alpha = s.alpha;
    interactable = s.interactable;
    blocksRaycasts = s.blocksRaycasts;
}

}  // namespace engine
