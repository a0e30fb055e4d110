#pragma once

namespace engine::render {

// A small scene showing what the renderer does: a lit ground with shadows,
// coloured primitives, a particle burst, an outlined mesh and labels in four
// scripts. Builds into the active scene.
void BuildRenderDemoScene();

}  // namespace engine::render
