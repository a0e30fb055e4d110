#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

UiSystem::UiSystem(std::unique_ptr<UiPainter> painter)
    : painter_(painter ? std::move(painter) : std::make_unique<RecordingPainter>()) {}

UiSystem::~UiSystem() = default;

RecordingPainter* UiSystem::recorder() const {
    return dynamic_cast<RecordingPainter*>(painter_.get());
}

void UiSystem::Feed(const UiInput& input) {
    fed_.Merge(input);
    for (int b = 0; b < UiInput::kButtonCount; ++b) {
        if (input.buttonReleased[b])
            fed_.buttonDown[b] = false;
        else if (input.buttonPressed[b])
            fed_.buttonDown[b] = true;
    }
}

void UiSystem::UpdateLayout() {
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
void DrawNode(const Transform& t, UiDrawContext context) {
    const GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>(); c && !c->enabled()) return;
    if (auto* g = go.GetComponent<CanvasGroup>()) context.alpha *= Mathf::Clamp01(g->alpha);
    if (context.alpha <= 0) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled()) g->Draw(context);
    bool clipped = false;
    if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* r = go.GetComponent<RectTransform>()) {
            context.painter->PushClipRect(context.ToScreen(r->worldRect()));
            clipped = true;
        }
    for (const Transform* child : t.children()) DrawNode(*child, context);
    if (clipped) context.painter->PopClipRect();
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
    painter_->EndFrame();
}

namespace {
// Nobody sees or touches the UI of a run without a GUI pass.
bool Unwatched() {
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
    fed_ = keep;
    events_.Process(input);
}

void UiSystem::OnGUIBegin() {
    if (Unwatched()) return;
    UpdateLayout();
    Draw();
}

GameObject* UiSystem::FindElement(std::string_view path) {
    if (path.empty() || !Engine::HasCurrent()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& go) {
        if (found || go.transform()->parent() || go.name() != first) return;
        if (slash == std::string_view::npos)
            found = &go;
        else if (Transform* t = go.transform()->Find(path.substr(slash + 1)))
            found = t->gameObject();
    });
    if (found) return found;
    for (Canvas* c : Canvas::RootCanvases())
        if (Transform* t = c->transform()->Find(path)) return t->gameObject();
    return nullptr;
}

std::string UiSystem::PathOf(const GameObject& element) {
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
