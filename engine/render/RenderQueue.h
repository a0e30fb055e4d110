#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

namespace engine::detail {

// Instances of one mesh part drawn with one material: one instanced draw (split
// into chunks of kMaxInstancesPerDraw). Opaque materials that differ only in their
// colours share a batch: each instance carries its own _Color and _EmissionColor.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;  // the first instance's (shader, texture)
    std::vector<Matrix4x4> models;
    std::vector<Color> colors, emissions;
    float sortDistance = 0;  // farthest instance, for transparent ones
};

struct OutlineDraw {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color;
    float width = 3;
};

// What one camera draws this frame, in drawing order.
struct CameraQueue {
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;  // back to front
    std::vector<OutlineDraw> outlines;
    std::vector<const ParticleSystem*> particles;
    std::vector<const TextMesh*> texts;
};

inline constexpr int kMaxInstancesPerDraw = 2048;

void BuildCameraQueue(const Camera& camera, CameraQueue& queue);
// The part of the world a shadow map covers, for the camera that shows it.
struct ShadowRegion {
    Vector3 center;
    float radius = 0;
    Vector3 lightDirection;
    // World units per texel of the shadow map.
    float texel = 0;
    // The camera's, for the casters that can shadow what it sees.
    Matrix4x4 viewProjection;
};

// Opaque shadow casters whose bounds touch the region's sphere and whose shadow can fall
// into the camera's view.
void BuildShadowCasters(const ShadowRegion& region, std::vector<DrawBatch>& out);
int DrawCallsOf(const std::vector<DrawBatch>& batches);
void CountQueue(const CameraQueue& queue, RenderStats& stats);

}  // namespace engine::detail
