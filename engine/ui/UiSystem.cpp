/*
 * Runs the UI through two hooks per frame. OnFrameBegin lays out the canvases, merges the input
 * source with whatever Feed has gathered in fed_, and passes the result to events_. OnGUIBegin
 * lays out again and paints the canvas trees through painter_, then the frame around the control
 * events_ has selected. Both hooks do nothing when the current engine has no GUI pass. FindElement
 * and PathOf translate between elements and slash-separated paths.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A null painter is replaced by a RecordingPainter, so painter_ can be used without a check.
UiSystem::UiSystem(std::unique_ptr<UiPainter> painter)
    : painter_(painter ? std::move(painter) : std::make_unique<RecordingPainter>()) {}

UiSystem::~UiSystem() = default;

RecordingPainter* UiSystem::recorder() const {
    // Gives null when the installed painter is of another kind.
    return dynamic_cast<RecordingPainter*>(painter_.get());
}

void UiSystem::Feed(const UiInput& input) {
    fed_.Merge(input);
    // Presses and releases also update the held state, which OnFrameBegin carries over to later
    // frames. Release is tested first, so a click fed as one input leaves the button up.
    for (int b = 0; b < UiInput::kButtonCount; ++b) {
        if (input.buttonReleased[b])
            fed_.buttonDown[b] = false;
        else if (input.buttonPressed[b])
            fed_.buttonDown[b] = true;
    }
}

void UiSystem::UpdateLayout() {
    // Scroll rects are gathered first and synced only after every root canvas has been laid out,
    // so Sync works on final rectangles.
    std::vector<ScrollRect*> scrolls;
    for (Canvas* c : Canvas::RootCanvases()) {
        c->FitToScreen();
        if (auto* r = c->GetComponent<RectTransform>()) r->ApplyLayout();
        for (ScrollRect* s : c->GetComponentsInChildren<ScrollRect>()) scrolls.push_back(s);
    }
    for (ScrollRect* s : scrolls)
        if (s->isActiveAndEnabled()) s->Sync();
}

namespace {
// The context is passed by value, so a group's alpha multiplies down its own subtree and leaves
// siblings alone: 0.5 inside 0.5 draws at 0.25.
void DrawNode(const Transform& t, UiDrawContext context) {
    const GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>(); c && !c->enabled()) return;
    if (auto* g = go.GetComponent<CanvasGroup>()) context.alpha *= Mathf::Clamp01(g->alpha);
    if (context.alpha <= 0) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) g->Draw(context);
    // The clip goes on after this node's own graphics, so a mask cuts its children but not itself.
    // The flag keeps push and pop paired, since a mask without a RectTransform pushes nothing.
    bool clipped = false;
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* r = go.GetComponent<RectTransform>()) {
            context.painter->PushClipRect(context.ToScreen(r->worldRect()));
            clipped = true;
        }
    for (const Transform* child : t.children()) DrawNode(*child, context);
    if (clipped) context.painter->PopClipRect();
}

// A frame around the selected control, drawn over everything, so the keyboard's and the
// gamepad's place shows on every panel whatever the control's own colours are. Nothing
// when the control is hidden, faded out, not interactable or scrolled out of its list.
void DrawFocus(const EventSystem& events, const UiDrawContext& context) {
    GameObject* go = events.currentSelectedGameObject();
    if (!go || !go->activeInHierarchy()) return;
    const Selectable* control = nullptr;
    // With several usable controls on one object, the last one counts.
    for (const Selectable* s : go->GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && s->IsInteractable()) control = s;
    auto* rect = go->GetComponent<RectTransform>();
    if (!control || !rect) return;
    // Starts as good as unbounded, from -1e6 to 1e6 on both axes, and is narrowed by each enabled
    // mask on the way up to the root.
    Rect clip{-1e6f, -1e6f, 2e6f, 2e6f};
    float scale = 1;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* up = t->gameObject();
        if (auto* c = up->GetComponent<Canvas>()) {
            if (!c->enabled()) return;
            if (c->isRootCanvas()) scale = c->scaleFactor();
        }
        if (auto* g = up->GetComponent<CanvasGroup>(); g && g->alpha <= 0) return;
        // The control's own mask is left out, matching DrawNode, where a mask does not clip its
        // own object.
        if (auto* m = up->GetComponent<RectMask2D>(); m && m->enabled() && up != go)
            if (auto* r = up->GetComponent<RectTransform>()) {
                const Rect w = r->worldRect();
                const float x0 = std::max(clip.x, w.x), y0 = std::max(clip.y, w.y);
                const float x1 = std::min(clip.xMax(), w.xMax()),
                            y1 = std::min(clip.yMax(), w.yMax());
                // Masks that do not overlap give size 0 instead of a negative one: 0..100 against
                // 150..200 has x0 = 150 and x1 = 100, so width 0, and nothing is drawn.
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
    }
    if (clip.width <= 0 || clip.height <= 0) return;
    // Whole pixels that follow the root canvas scale: scale 1 gives a line of 3 and a gap of 2,
    // scale 0.5 a line of 2 and a gap of 1.
    const float line = std::max(2.0f, std::round(3 * scale)), gap = std::round(2 * scale);
    const Rect box = context.ToScreen(rect->worldRect());
    // Grows the box by gap and line on each side: at scale 1, x 100 and width 50 become 95 and 60.
    const Rect out{box.x - gap - line, box.y - gap - line, box.width + 2 * (gap + line),
                   box.height + 2 * (gap + line)};
    context.painter->PushClipRect(context.ToScreen(clip));
    context.painter->FillRect({out.x, out.y, out.width, line}, UiSystem::kFocusColor);
    context.painter->FillRect({out.x, out.yMax() - line, out.width, line}, UiSystem::kFocusColor);
    // The side bars fit between the top and bottom bars, so no corner is painted twice.
    context.painter->FillRect({out.x, out.y + line, line, out.height - 2 * line},
                              UiSystem::kFocusColor);
    context.painter->FillRect({out.xMax() - line, out.y + line, line, out.height - 2 * line},
                              UiSystem::kFocusColor);
    context.painter->PopClipRect();
}
}  // namespace

void UiSystem::Draw() {
    const Vector2 screen = Canvas::screenSize();
    painter_->BeginFrame(screen);
    UiDrawContext context;
    context.painter = painter_.get();
    context.screenHeight = screen.y;
    for (Canvas* c : Canvas::RootCanvases())
        if (c->isActiveAndEnabled()) DrawNode(*c->transform(), context);
    DrawFocus(events_, context);
    painter_->EndFrame();
}

namespace {
// Nobody sees or touches the UI of a run without a GUI pass.
bool Unwatched() {
    // Without a current engine this is false, so the hooks still run.
    return Engine::HasCurrent() && !Engine::Current().guiPass();
}
}  // namespace

void UiSystem::OnFrameBegin() {
    if (Unwatched()) return;
    UpdateLayout();
    UiInput input;
    if (source_) source_(input);
    input.Merge(fed_);
    // Fed pointer state lasts (a scripted pointer stays where it was put); presses,
    // keys and text count once.
    UiInput keep;
    keep.pointerPresent = fed_.pointerPresent;
    keep.pointerPosition = fed_.pointerPosition;
    for (int b = 0; b < UiInput::kButtonCount; ++b) keep.buttonDown[b] = fed_.buttonDown[b];
    // Replaced before Process runs, so input fed by a handler during it is kept for the next
    // frame.
    fed_ = keep;
    events_.Process(input);
}

void UiSystem::OnGUIBegin() {
    if (Unwatched()) return;
    // Picks up changes made to the UI since OnFrameBegin.
    UpdateLayout();
    Draw();
}

GameObject* UiSystem::FindElement(std::string_view path) {
    if (path.empty() || !Engine::HasCurrent()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* found = nullptr;
    // For "HUD/Panel/Ok", looks for a parentless object named "HUD" and then "Panel/Ok" below it.
    // If that fails, the search goes on to the next root of the same name; the first full match
    // wins.
    Engine::Current().ForEachObject([&](GameObject& go) {
        if (found || go.transform()->parent() || go.name() != first) return;
        if (slash == std::string_view::npos)
            found = &go;
        else if (Transform* t = go.transform()->Find(path.substr(slash + 1)))
            found = t->gameObject();
    });
    if (found) return found;
    // Otherwise the path is tried relative to each root canvas, so the canvas name may be left
    // out.
    for (Canvas* c : Canvas::RootCanvases())
        if (Transform* t = c->transform()->Find(path)) return t->gameObject();
    return nullptr;
}

std::string UiSystem::PathOf(const GameObject& element) {
    // Built from the element up to its root. Siblings sharing a name share a path, so FindElement
    // may return a different one.
    std::string path = element.name();
    for (const Transform* t = element.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

UiSystem* InstallUi(Engine& engine, UiInstallOptions options) {
    auto* ui = engine.AddSystem<UiSystem>(std::move(options.painter));
    if (options.inputSource) ui->SetInputSource(std::move(options.inputSource));
    return ui;
}

}  // namespace engine
