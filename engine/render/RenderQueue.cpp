/*
 * Decides what a camera or a shadow pass draws, and in which batches. Both passes build clip
 * planes and an accept test, and Collect walks the enabled mesh renderers, picks a full or proxy
 * mesh, and groups material slots that can share a draw. The camera queue then sorts its
 * transparent batches and adds outlines, particles and texts. Queues hold plain pointers to
 * meshes, materials and components, so they must be used before any of those is destroyed.
 * CountQueue derives the frame statistics from a finished queue.
 */
#include "RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Renderer.h"

namespace engine::detail {

namespace {

// A point p is on the inner side when Dot(n, p) + d is zero or more.
struct Plane {
    Vector3 n;
    float d;
};

// The six clip planes of a view-projection matrix, pointing inwards.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
    // A point is inside when its clip x, y and z each lie between -w and w. Row 3 gives w and row
    // 0 gives x, so -w <= x becomes row 3 + row 0 >= 0, and x <= w becomes row 3 - row 0 >= 0; the
    // other rows work alike.
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 p[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
                    {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                    {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
                    {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                    {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
                    {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) {
        Vector3 n{p[i].x, p[i].y, p[i].z};
        float len = n.magnitude();
        if (len < 1e-12f) len = 1;
        // Dividing by the length of the normal turns d into a world distance, which can then be
        // compared with a sphere's radius.
        out[i] = {n / len, p[i].w / len};
    }
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner may pass,
// which costs a needless draw but never loses a visible object.
bool SphereVisible(const Plane planes[6], Vector3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (Vector3::Dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

// Slots with equal keys go into one batch. Whatever can differ between two slots and is not stored
// per instance has to be part of this key, or one slot would be drawn with the other's settings.
struct Key {
    uint64_t mesh;
    int sub;
    const Material* material;  // null for a colour-only material
    const Shader* shader;
    const Texture* texture;
    Vector2 offset, scale;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    // Offset and scale are left out of the hash. Keys that differ only there share a bucket, and
    // the equality test tells them apart.
    size_t operator()(const Key& k) const {
        return std::hash<uint64_t>()(k.mesh * 1000003u + static_cast<uint64_t>(k.sub)) ^
               std::hash<const void*>()(k.material) ^ (std::hash<const void*>()(k.texture) << 1) ^
               (std::hash<const void*>()(k.shader) << 2);
    }
};

// A lit or unlit opaque material whose only settings are its colours and main texture:
// instances of such materials differ only in what each instance carries.
bool ColourOnly(const Material& m) {
    const Shader::Kind kind = m.shader()->kind();
    if (kind != Shader::Kind::Standard && kind != Shader::Kind::Unlit) return false;
    if (!m.floats().empty() || !m.matrices().empty()) return false;
    for (const auto& [name, c] : m.colors())
        if (name != "_Color" && name != "_EmissionColor") return false;
    for (const auto& [name, t] : m.textures())
        if (name != "_MainTex") return false;
    return true;
}

// Overlay slots (past the last sub-mesh) keep their own draw, after the slot they cover.
Key KeyOf(const Mesh& mesh, int sub, bool overlay, const Material& m) {
    // Any other material is keyed by its address, so it batches only with slots that use the very
    // same material object.
    if (overlay || !ColourOnly(m)) return {mesh.id(), sub, &m, nullptr, nullptr, {}, {}};
    return {mesh.id(),
            sub,
            nullptr,
            m.shader().get(),
            m.mainTexture().get(),
            m.GetTextureOffset("_MainTex"),
            m.GetTextureScale("_MainTex")};
}

// Groups the slots of the renderers accepted by `accept` into batches. A camera passes
// `pixelsPerUnit` (screen pixels per world unit at distance 1): meshes whose bounds
// cover a radius under kDistantPixels draw their distant proxy. The shadow pass passes
// `shadowTexel` (world units per shadow-map texel): meshes draw their shadow proxy, or their
// distant proxy where their bounds cover a radius under kCoarseShadowTexels, since a few
// texels cannot tell the two outlines apart.
template <class Accept>
void Collect(Accept&& accept, Vector3 eye, std::vector<DrawBatch>& opaque,
             std::vector<DrawBatch>* transparent, float shadowTexel = 0, float pixelsPerUnit = 0) {
    // Both limits are compared with the length of the bounds' half size, which is the radius of a
    // sphere around the whole box.
    constexpr float kDistantPixels = 12;
    constexpr float kCoarseShadowTexels = 12;
    std::unordered_map<Key, size_t, KeyHash> opaqueIndex, transparentIndex;
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->alive()) continue;
        const Mesh* mesh = r->mesh().get();
        if (!mesh) continue;
        // Bounds are taken once from the renderer, before any swap, so changing to a proxy does
        // not affect culling or sorting.
        Bounds b = r->bounds();
        if (shadowTexel > 0) {
            if (mesh->distantProxy && b.extents.magnitude() < kCoarseShadowTexels * shadowTexel)
                mesh = mesh->distantProxy.get();
            else if (mesh->shadowProxy)
                mesh = mesh->shadowProxy.get();
        }
        // With no sub-mesh, the clamp on the slot number below would give -1.
        if (mesh->subMeshCount() == 0) continue;
        if (!accept(*r, b)) continue;
        if (pixelsPerUnit > 0 && mesh->distantProxy) {
            const float distance = (b.center - eye).magnitude();
            // The radius in pixels is extent * pixelsPerUnit / distance; multiplying out avoids
            // dividing by zero when the eye is at the centre. With 1080 pixels and a 60 degree
            // view, pixelsPerUnit is about 935, so a unit sphere with extent 0.866 changes to its
            // proxy beyond about 67.5 units.
            if (b.extents.magnitude() * pixelsPerUnit < kDistantPixels * distance)
                mesh = mesh->distantProxy.get();
        }
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        const auto& mats = r->sharedMaterials();
        for (size_t slot = 0; slot < mats.size(); ++slot) {
            const Material* mat = mats[slot].get();
            if (!mat) continue;
            // A slot past the last sub-mesh draws that sub-mesh again: with one sub-mesh and two
            // materials, slot 1 covers sub-mesh 0 once more.
            int sub = std::min(static_cast<int>(slot), mesh->subMeshCount() - 1);
            bool isTransparent = mat->shader()->transparent();
            if (isTransparent && !transparent) continue;
            // Each index stores positions in its own list, so the two must not be mixed. Positions
            // stay right when push_back moves the batches, where pointers would not.
            auto& index = isTransparent ? transparentIndex : opaqueIndex;
            auto& list = isTransparent ? *transparent : opaque;
            const Key key = KeyOf(*mesh, sub, static_cast<int>(slot) >= mesh->subMeshCount(), *mat);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, list.size()).first;
                DrawBatch batch;
                batch.mesh = mesh;
                batch.subMesh = sub;
                // The first material found stands for the whole batch. Others with the same key
                // differ only in colour and emission, which are stored per instance below.
                batch.material = mat;
                list.push_back(std::move(batch));
            }
            DrawBatch& batch = list[it->second];
            // The three lists grow together, so entry i of each belongs to the same instance.
            batch.models.push_back(model);
            batch.colors.push_back(mat->color());
            batch.emissions.push_back(mat->HasProperty("_EmissionColor")
                                          ? mat->GetColor("_EmissionColor")
                                          : Color::clear());
            // The batch sorts by its farthest instance. Squared distances give the same order
            // without a square root.
            batch.sortDistance = std::max(batch.sortDistance, (b.center - eye).sqrMagnitude());
        }
    }
}

}  // namespace

void BuildCameraQueue(const Camera& camera, CameraQueue& q) {
    q = CameraQueue{};
    Plane planes[6];
    FrustumPlanes(camera.viewProjectionMatrix(), planes);
    const uint32_t mask = camera.cullingMask;
    const Vector3 eye = camera.transform()->position();
    auto accept = [&](const MeshRenderer& r, const Bounds& b) {
        // The layer test comes first because it is cheaper than six plane tests.
        if (!(mask & LayerMask::Bit(r.gameObject()->layer()))) return false;
        return SphereVisible(planes, b.center, b.extents.magnitude());
    };
    // In an orthographic view size does not shrink with distance, so 0 turns the distant proxy
    // off.
    const float pixelsPerUnit =
        camera.orthographic ? 0.0f
                            : static_cast<float>(camera.pixelHeight()) /
                                  (2.0f * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f));
    Collect(accept, eye, q.opaque, &q.transparent, 0, pixelsPerUnit);
    // Farthest first, so that nearer transparent surfaces blend over those behind them.
    std::sort(
        q.transparent.begin(), q.transparent.end(),
        [](const DrawBatch& a, const DrawBatch& b) { return a.sortDistance > b.sortDistance; });

    for (const Outline* o : Outline::All()) {
        const auto* r = o->GetComponent<MeshRenderer>();
        // Outlines come from their own registry, so the renderer beside them may be missing,
        // disabled or without a mesh and has to be checked here.
        if (!o->alive() || !r || !r->isActiveAndEnabled() || !r->mesh()) continue;
        if (!(mask & LayerMask::Bit(r->gameObject()->layer()))) continue;
        Bounds b = r->bounds();
        if (!SphereVisible(planes, b.center, b.extents.magnitude())) continue;
        q.outlines.push_back(
            {r->mesh().get(), r->transform()->localToWorldMatrix(), o->color(), o->width});
    }
    // Particles and texts are chosen by layer and content alone; they are not tested against the
    // view.
    for (const ParticleSystem* p : ParticleSystem::All())
        if (p->alive() && p->particleCount() > 0 &&
            (mask & LayerMask::Bit(p->gameObject()->layer())))
            q.particles.push_back(p);
    for (const TextMesh* t : TextMesh::All())
        if (t->alive() && !t->text.empty() && (mask & LayerMask::Bit(t->gameObject()->layer())))
            q.texts.push_back(t);
}

void BuildShadowCasters(const ShadowRegion& region, std::vector<DrawBatch>& out) {
    out.clear();
    Plane planes[6];
    FrustumPlanes(region.viewProjection, planes);
    // A shadow reaches at most across the shadowed region.
    const Vector3 sweep = region.lightDirection.normalized() * (2.0f * region.radius);
    auto accept = [&](const MeshRenderer& r, const Bounds& b) {
        if (!r.castShadows) return false;
        const float extent = b.extents.magnitude();
        const float reach = region.radius + extent;
        // Drops casters whose bounding sphere does not touch the region's sphere, using squares to
        // avoid a root.
        if ((b.center - region.center).sqrMagnitude() > reach * reach) return false;
        // The bounds swept along the light: a caster whose shadow lies wholly outside one
        // side of the view darkens nothing the camera sees.
        const Vector3 end = b.center + sweep;
        // Both ends must lie behind the same plane. If they are behind different planes, the path
        // between them may still cross the view.
        for (const Plane& p : planes)
            if (Vector3::Dot(p.n, b.center) + p.d < -extent &&
                Vector3::Dot(p.n, end) + p.d < -extent)
                return false;
        return true;
    };
    // Without a transparent list, transparent slots cast no shadow. The pixel scale stays 0, so
    // the texel size alone picks the proxies.
    Collect(accept, region.center, out, nullptr, region.texel);
}

int DrawCallsOf(const std::vector<DrawBatch>& batches) {
    int n = 0;
    // Rounds up per batch: if a draw held 4 instances, 9 of them would take (9 + 3) / 4 = 3 draws.
    for (const auto& b : batches)
        n += (static_cast<int>(b.models.size()) + kMaxInstancesPerDraw - 1) / kMaxInstancesPerDraw;
    return n;
}

// Adds to the totals, so several cameras can be counted into one RenderStats.
void CountQueue(const CameraQueue& q, RenderStats& s) {
    ++s.cameras;
    s.drawCalls += DrawCallsOf(q.opaque) + DrawCallsOf(q.transparent);
    for (const auto* list : {&q.opaque, &q.transparent})
        for (const auto& b : *list) {
            s.instances += static_cast<int>(b.models.size());
            // Widened before multiplying, as instances times triangles can exceed an int.
            s.triangles += static_cast<long long>(b.models.size()) *
                           static_cast<long long>(
                               b.mesh->subMeshes[static_cast<size_t>(b.subMesh)].size() / 3);
        }
    // An outline is two draws: the stencil mask and the widened silhouette.
    s.drawCalls += 2 * static_cast<int>(q.outlines.size());
    s.drawCalls += static_cast<int>(q.particles.size());
    for (const auto* p : q.particles) s.particles += p->particleCount();
}

}  // namespace engine::detail
