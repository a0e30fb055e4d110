#include "NullRenderer.h"

#include "OverlayState.h"
#include "engine/render/Screen.h"

namespace engine::detail {

NullRenderer::NullRenderer(const RenderOptions& options)
    : SharedRenderer(options), buildFrames_(options.headlessFrames) {
    SetTextMeasurer(nullptr);
    Screen::SetSize(1280, 720);
}

void NullRenderer::OnRender() {
    if (buildFrames_) SharedRenderer::OnRender();
}

void NullRenderer::OnFrameBegin() {
    // The virtual screen keeps its size whatever a test did to it.
    Screen::SetSize(1280, 720);
}

}  // namespace engine::detail
