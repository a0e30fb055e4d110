/*
 * Turns map descriptions into live scenes and registers one scene per battle map, plus a preview
 * scene. A description comes out of Cached, which parses embedded text once and shares the result,
 * or out of FallbackMap when that throws. BuildMapScene and BuildMenuEnvironment first set the
 * shared BattleGround, then call BuildCommon for look, sun, ground, water, hills, props and
 * effects, and last add the named points other code uses. Render settings and the current
 * BattleGround are global state that the latest build overwrites, while grading tables and the
 * preview index live in MapSceneState. ShowMapForScreenshot must store the index before it loads
 * the scene, because BuildPreview reads it from there.
 */
#include "modes/MapScenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "modes/MapContent.h"
#include "render/Effects.h"

namespace zarnoth {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The table below is indexed directly with the enum value, so a new map must take the same
// position here as in PlacerStateType. `file` is the key into the embedded files and the cache;
// `scene` is the name the engine loads it by.
struct MapEntry {
    PlacerStateType map;
    const char* file;
    const char* scene;
};

// File and scene name of every map, in `PlacerStateType` order.
constexpr MapEntry kMaps[placerStateTypeCount] = {
    {PlacerStateType::planetCramo, "planetCramo.json", "PlanetCramo"},
    {PlacerStateType::desert, "desert.json", "Desert"},
    {PlacerStateType::hangar, "hangar.json", "Hangar"},
    {PlacerStateType::spaceport, "spaceport.json", "Spaceport"},
    {PlacerStateType::island, "island.json", "Island"},
    {PlacerStateType::forrest, "forrest.json", "Forest"},
    {PlacerStateType::mountain, "mountain.json", "Mountain"},
    {PlacerStateType::clouds, "clouds.json", "Clouds"},
    {PlacerStateType::boat, "boat.json", "Boat"},
    {PlacerStateType::crater, "crater.json", "Crater"},
    {PlacerStateType::chessboard, "chessboard.json", "Chessboard"},
    {PlacerStateType::castle, "castle.json", "Castle"},
    {PlacerStateType::ring, "ring.json", "Ring"},
    {PlacerStateType::cubes, "cubes.json", "Cubes"},
    {PlacerStateType::ZarnothArena, "ZarnothArena.json", "ZarnothArena"},
    {PlacerStateType::ZodozAdedud, "ZodozAdedud.json", "ZodozAdedud"},
};

// Does no range check: a caller that indexes kMaps with the result has to test it against
// placerStateTypeCount first.
int IndexOf(PlacerStateType map) {
    return static_cast<int>(map);
}

// A linear search by exact name. A missing name throws the same error type as a malformed map, so
// callers handle both with one catch and fall back.
std::string_view EmbeddedText(std::string_view file) {
    for (const EmbeddedMapFile& f : EmbeddedMapFiles())
        if (f.name == file) return f.text;
    throw MapDescriptionError(std::string(file) + ": not built into the game");
}

// A plain grass field with both spawn points: what a map scene shows when its
// description cannot be read, so a battle can still be fought.
MapDescription FallbackMap(const std::string& file, bool battle) {
    // What is not set here keeps the defaults of the description structs: a level 120 by 120 plane
    // with the noise pattern, no hills, no props and an empty BattleGround.
    MapDescription m;
    m.file = file;
    m.title = "Fallback";
    m.battle = battle;
    // The armies stand 24 units apart on the z axis, and the second is turned by 180 degrees so
    // that the two face each other.
    m.armyPos1 = {{0, 0, -12}, {0, 0, 0}};
    m.armyPos2 = {{0, 0, 12}, {0, 180, 0}};
    if (!battle) {
        // The menu fallback meets the same demands CheckMenuDescription makes of the real file:
        // ground on the airport layer and the three named anchors. Without them
        // BuildMenuEnvironment would hand out null transforms.
        m.ground.layerAirport = true;
        m.ground.size = {40, 40};
        m.camera = {{0, 12, -22}, {0, 0, 0}, 55};
        m.anchors = {{sceneNames::garage, {{0, 0, 0}, {0, 0, 0}}},
                     {sceneNames::fusionMachineAnchor, {{-14, 0, 8}, {0, 90, 0}}},
                     {sceneNames::animalBoxAnchor, {{14, 0, 8}, {0, -90, 0}}}};
    }
    return m;
}

// ---- Materials and textures -------------------------------------------------

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// A hash, not a random generator: the same x, y and seed give the same value on each run. Unsigned
// arithmetic makes the overflow in the products wrap in a defined way. The low 16 bits divided by
// 65535 give a value from 0 to 1, both ends included.
float PixelNoise(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// A small tiling picture the ground colour is multiplied with.
std::shared_ptr<engine::Texture> PatternTexture(GroundPattern pattern, Color second) {
    // The pattern periods below (8, 16, 32 and 64 texels) all divide 64, so the picture repeats
    // without a visible break. A new period has to divide it too.
    constexpr int kSize = 64;
    auto t = std::make_shared<engine::Texture>(kSize, kSize);
    t->wrapMode = engine::TextureWrapMode::Repeat;
    const Color white = Color::white();
    // Two-colour patterns blend towards `second` relative to the ground colour,
    // so the texture holds the ratio (white = ground colour).
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The seed is fixed, so a pattern comes out the same in each scene that uses it.
            const float n = PixelNoise(x, y, 7);
            Color c = white;
            switch (pattern) {
                case GroundPattern::None:
                    break;
                case GroundPattern::Noise:
                    c = white * (0.86f + 0.14f * n);
                    break;
                case GroundPattern::Tiles: {
                    // Joints are one texel wide, at 0 and 32 in both directions, which makes four
                    // tiles per texture repeat.
                    const bool joint = x % 32 < 1 || y % 32 < 1;
                    c = joint ? white * 0.7f : white * (0.92f + 0.08f * n);
                    break;
                }
                case GroundPattern::Planks: {
                    const int row = y / 8;
                    // Planks are 8 texels high. The end joint moves with the row so that
                    // neighbouring planks do not line up: row 0 has it at x = 0, row 1 at x = 41
                    // (41 + 23 = 64) and row 2 at x = 18 (18 + 46 = 64).
                    const bool seam = y % 8 == 0 || (x + row * 23) % 64 == 0;
                    // Noise sampled at x / 8 holds one shade over 8 texels, which gives broad
                    // patches along a plank; the weaker per-texel noise adds grain. Together they
                    // stay between 0.85 and 1.
                    c = seam ? white * 0.6f
                             : white * (0.85f + 0.1f * PixelNoise(x / 8, row, 3) + 0.05f * n);
                    break;
                }
                case GroundPattern::Grid: {
                    const bool line = x % 16 == 0 || y % 16 == 0;
                    // Lines go only 80 percent of the way to the second colour, so some of the
                    // ground colour still shows through them.
                    c = line ? Mix(white, second, 0.8f) : white * (0.94f + 0.06f * n);
                    break;
                }
                case GroundPattern::Checker: {
                    // Four squares of 32 texels per repeat: the one at (0, 0) keeps the ground
                    // colour, and (32, 0) and (0, 32) take the second colour.
                    const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
                    c = dark ? second : white;
                    break;
                }
            }
            // Scaling and blending work on whole colours, so alpha is set back here to keep the
            // ground texture opaque.
            c.a = 1;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

// Shares one material per look within a scene so equal props draw together.
class MaterialCache {
  public:
    std::shared_ptr<Material> Get(Color c, const char* shader) {
        // The shader goes into the key as a string, so it is compared by its text and not by
        // pointer. Colours must match exactly; two that differ in the last digit get separate
        // materials. The material returned is shared, so changing it for one prop changes it for
        // the others with that look.
        const auto key = std::make_tuple(c.r, c.g, c.b, c.a, std::string(shader));
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        auto m = std::make_shared<Material>(engine::Shader::Find(shader));
        m->SetColor(c);
        cache_[key] = m;
        return m;
    }

  private:
    std::map<std::tuple<float, float, float, float, std::string>, std::shared_ptr<Material>> cache_;
};

// Makes a new material, and a new texture when there is a pattern, on each call. `tiling` is for
// meshes whose texture coordinates run once over the whole surface; meshes that already divide by
// patternTile pass 1.
std::shared_ptr<Material> GroundMaterial(const GroundSpec& g, Color colour, Vector3 tiling) {
    auto m = std::make_shared<Material>(engine::Shader::Find("Standard"));
    m->SetColor(colour);
    if (g.pattern != GroundPattern::None) {
        // The shader multiplies texture and ground colour, so the ratio undoes that: ground red
        // 0.4 and pattern red 0.2 store 0.5, and 0.4 * 0.5 is 0.2 again. The cap at 1 means a
        // channel of the pattern cannot be brighter than the ground's, and a zero ground channel
        // stays zero instead of dividing by zero.
        Color second = g.patternColor;
        // The texture stores the second colour as a ratio to the ground colour.
        second = {colour.r > 0 ? std::min(second.r / colour.r, 1.0f) : 0,
                  colour.g > 0 ? std::min(second.g / colour.g, 1.0f) : 0,
                  colour.b > 0 ? std::min(second.b / colour.b, 1.0f) : 0, 1};
        m->SetMainTexture(PatternTexture(g.pattern, second));
        m->SetTextureScale("_MainTex", {tiling.x, tiling.z});
    }
    return m;
}

// ---- Primitives -------------------------------------------------------------

Mesh::Primitive MeshOf(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Box:
            return Mesh::Primitive::Box;
        case PrimitiveShape::Sphere:
            return Mesh::Primitive::Sphere;
        case PrimitiveShape::Cylinder:
            return Mesh::Primitive::Cylinder;
        case PrimitiveShape::Cone:
            return Mesh::Primitive::Cone;
        case PrimitiveShape::Capsule:
            return Mesh::Primitive::Capsule;
    }
    // Reached only by a value outside the enum; each named shape returns above.
    return Mesh::Primitive::Box;
}

// The shared primitives are 1 wide; cylinders and capsules 2 high.
Vector3 ScaleFor(const MapPrimitive& p) {
    // A cylinder 3 high needs a y scale of 1.5 on a mesh 2 high. Without the halving it would
    // stand 6 high.
    if (p.shape == PrimitiveShape::Cylinder || p.shape == PrimitiveShape::Capsule)
        return {p.size.x, p.size.y * 0.5f, p.size.z};
    return p.size;
}

// Joins the triangles of all submeshes into one list, since submeshes only separate materials and
// the collider needs the whole surface. The indices change from unsigned to int on the way.
void AddMeshCollider(GameObject& go, const Mesh& mesh) {
    std::vector<int> triangles;
    for (const auto& sub : mesh.subMeshes)
        for (uint32_t i : sub) triangles.push_back(static_cast<int>(i));
    go.AddComponent<engine::MeshCollider>()->SetMesh(mesh.vertices, std::move(triangles));
}

// Position and rotation are set in world space but the size as a local scale, so the size in the
// description holds only while the parent is unscaled, as the Props object is.
void BuildPrimitive(const MapPrimitive& p, Transform* parent, MaterialCache& materials, int layer) {
    GameObject* go = GameObject::Create(p.name.empty() ? "Prop" : p.name, parent);
    go->SetLayer(layer);
    go->transform()->SetPositionAndRotation(p.position, p.rotation);
    go->transform()->SetLocalScale(ScaleFor(p));
    const auto mesh = Mesh::Shared(MeshOf(p.shape));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Unlit wins over transparent in the choice of shader below, and either one turns shadow
    // casting off. The threshold sits just under 1, so an alpha with a small rounding error still
    // counts as opaque.
    const bool transparent = p.color.a < 0.999f;
    renderer->SetSharedMaterial(materials.Get(p.color, p.unlit       ? "Unlit"
                                                       : transparent ? "Transparent"
                                                                     : "Standard"));
    renderer->castShadows = !p.unlit && !transparent;
    // Without a collider the prop is only drawn, and bodies pass through it.
    if (!p.collider) return;
    if (p.shape == PrimitiveShape::Box)
        go->AddComponent<engine::BoxCollider>();
    else
        AddMeshCollider(*go, *mesh);
}

// ---- Ground and water -------------------------------------------------------

GameObject* BuildPlaneGround(const GroundSpec& g, Transform* parent, int layer) {
    GameObject* go = GameObject::Create(sceneNames::ground, parent);
    go->SetLayer(layer);
    go->transform()->SetPosition({0, g.y, 0});
    // The shared plane is 10 units wide, so a ground 120 wide gets a scale of 12.
    go->transform()->SetLocalScale({g.size.x / 10, 1, g.size.y / 10});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Plane));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->castShadows = false;
    // The plane's texture coordinates span it once, so the tiling carries the repeat count: 120
    // units with a patternTile of 4 give 30 repeats.
    r->SetSharedMaterial(
        GroundMaterial(g, g.color, {g.size.x / g.patternTile, 1, g.size.y / g.patternTile}));
    // A slab under the plane, so fast bodies do not tunnel through a thin surface.
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Given in local units before scaling: 10 by 10 matches the plane mesh in x and z, while y is
    // unscaled. With its centre at -0.5 and a height of 1, the slab's top lies exactly on the
    // drawn surface.
    box->SetSize({10, 1, 10});
    box->SetCenter({0, -0.5f, 0});
    return go;
}

GameObject* BuildHeightFieldGround(const GroundSpec& g, Transform* parent, int layer) {
    // There is one more vertex than cells along a side: 64 cells need 65, the same layout
    // Heights() returns.
    const int n = g.cells + 1;
    const float cell = g.cellSize();
    const std::vector<float> heights = g.Heights();
    GameObject* go = GameObject::Create(sceneNames::ground, parent);
    go->SetLayer(layer);
    // Vertices run from 0 upwards, so the object is moved back by half a side to centre the field
    // on the origin. The field is square, and size.x serves for z as well.
    go->transform()->SetPosition({-g.size.x * 0.5f, g.y, -g.size.x * 0.5f});

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ground";
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float x = static_cast<float>(c) * cell, z = static_cast<float>(r) * cell;
            mesh->vertices.push_back({x, heights[static_cast<size_t>(r * n + c)], z});
            mesh->uv.push_back({x / g.patternTile, z / g.patternTile});
        }
    mesh->subMeshes.resize(2);
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            const uint32_t i = static_cast<uint32_t>(r * n + c), w = static_cast<uint32_t>(n);
            // Both triangles of a cell are wound so that their normals point up. Swapping two
            // indices would turn the surface over.
            for (const auto& tri : {std::array<uint32_t, 3>{i, i + w, i + 1},
                                    std::array<uint32_t, 3>{i + 1, i + w, i + w + 1}}) {
                // The highest corner decides, so a triangle that merely touches the peak zone
                // takes the peak colour. Heights are measured from the ground's own y, not from
                // world zero.
                const float top = std::max(
                    {mesh->vertices[tri[0]].y, mesh->vertices[tri[1]].y, mesh->vertices[tri[2]].y});
                auto& sub = mesh->subMeshes[top > g.peakFrom ? 1 : 0];
                sub.insert(sub.end(), tri.begin(), tri.end());
            }
        }
    // Submeshes and materials are matched by position, so an empty peak submesh is dropped here
    // and the second material is added below only if the submesh remains.
    if (mesh->subMeshes[1].empty()) mesh->subMeshes.pop_back();
    mesh->RecalculateNormals();
    std::string error;
    if (!mesh->Apply(&error)) engine::Log::Error("Ground mesh: " + error);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = true;
    std::vector<std::shared_ptr<Material>> materials{GroundMaterial(g, g.color, {1, 1, 1})};
    if (mesh->subMeshCount() > 1) materials.push_back(GroundMaterial(g, g.peakColor, {1, 1, 1}));
    renderer->SetSharedMaterials(std::move(materials));
    // The collider gets the same heights and cell size as the drawn mesh, so what is seen and what
    // is hit stay in step. Change one and the other has to follow.
    go->AddComponent<engine::MeshCollider>()->SetHeightField(n, n, heights, cell);
    return go;
}

// A hill of the battle area: a fine mesh of the cap the units climb (its vertices on the
// cap, so the slope drawn and the slope felt agree), in the ground's pattern, solid for the
// dead who fall on it. Its rim sinks just under the floor so the two never flicker.
GameObject* BuildHill(const HillSpec& hill, float floor, const GroundSpec& g, Transform* parent) {
    // Rings 1 to 16 lie on the cap and ring 17 is the skirt: a hill of radius 8 has rings 0.5
    // apart, then a last one at 8.4, 0.04 below the floor. With the summit that makes 1 + 17 * 48
    // = 817 vertices.
    constexpr int kRings = 16, kSegments = 48;
    constexpr float kRimOverlap = 0.4f, kRimDepth = 0.04f;
    const BattleGround::Hill& h = hill.shape;
    // A BattleGround holding just this hill, so that the heights sampled below are not changed by
    // other hills or walls of the map.
    BattleGround cap;
    cap.hills.push_back(h);
    GameObject* go = GameObject::Create("Hill", parent);
    go->transform()->SetPosition({h.centre.x, floor, h.centre.y});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Hill";
    // A map without ground gives no meaningful tile size to follow, so hills there use a fixed
    // one.
    const float tile = g.kind == GroundSpec::Kind::None ? 4.0f : g.patternTile;
    // Positions are relative to the hill's centre, but texture coordinates use world x and z, so
    // the pattern runs on evenly between hills that touch or overlap.
    const auto add = [&](float x, float y, float z) {
        mesh->vertices.push_back({x, y, z});
        mesh->uv.push_back({(x + h.centre.x) / tile, (z + h.centre.y) / tile});
    };
    // The summit must be added first: the triangle fan below refers to it as vertex 0, and `at`
    // counts the rings from 1.
    add(0, h.height, 0);
    for (int ring = 1; ring <= kRings + 1; ++ring) {
        const float radius =
            ring <= kRings ? h.radius * static_cast<float>(ring) / kRings : h.radius + kRimOverlap;
        for (int s = 0; s < kSegments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSegments;
            const float x = radius * std::cos(a), z = radius * std::sin(a);
            add(x, ring <= kRings ? cap.HeightAt(h.centre.x + x, h.centre.y + z) : -kRimDepth, z);
        }
    }
    std::vector<uint32_t> triangles;
    const auto at = [](int ring, int s) {
        // Ring 1 starts at vertex 1 and ring 2 at vertex 49. The modulo closes the circle: segment
        // 48 is segment 0 again, so no vertices are doubled at the seam.
        return static_cast<uint32_t>(1 + (ring - 1) * kSegments + (s % kSegments));
    };
    for (int s = 0; s < kSegments; ++s)
        triangles.insert(triangles.end(), {0, at(1, s + 1), at(1, s)});
    // Each step joins a ring to the next one out, so the last step, at ring 16, ties the cap to
    // the sunken skirt.
    for (int ring = 1; ring <= kRings; ++ring)
        for (int s = 0; s < kSegments; ++s)
            triangles.insert(triangles.end(),
                             {at(ring, s), at(ring, s + 1), at(ring + 1, s), at(ring, s + 1),
                              at(ring + 1, s + 1), at(ring + 1, s)});
    mesh->subMeshes = {std::move(triangles)};
    mesh->RecalculateNormals();
    std::string error;
    if (!mesh->Apply(&error)) engine::Log::Error("Hill mesh: " + error);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = true;
    renderer->SetSharedMaterial(GroundMaterial(g, hill.color, {1, 1, 1}));
    AddMeshCollider(*go, *mesh);
    return go;
}

// Water is drawn only: it has no collider and casts no shadow. The division by 10 is for the width
// of the shared plane, as with the plane ground.
void BuildWater(const WaterSpec& w, Transform* parent, MaterialCache& materials) {
    GameObject* go = GameObject::Create("Water", parent);
    go->transform()->SetPosition({0, w.y, 0});
    go->transform()->SetLocalScale({w.size / 10, 1, w.size / 10});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Plane));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->castShadows = false;
    r->SetSharedMaterial(materials.Get(w.color, w.color.a < 0.999f ? "Transparent" : "Standard"));
}

void BuildEffect(const EffectSpec& e, Transform* parent) {
    GameObject* go = GameObject::Create("Effect", parent);
    go->transform()->SetPosition(e.position);
    go->transform()->SetLocalScale({e.scale, e.scale, e.scale});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // The shared preset is applied first and then adjusted, so the assignments have to stay after
    // the call. The two flash presets are set to loop here, as scenery has to keep going.
    switch (e.kind) {
        case EffectSpec::Kind::Smoke:
            Smoke(*ps);
            // Sizes and speeds grow with the scale, but lifetime and rate do not: at scale 2 puffs
            // start 1.6 to 3.2 wide and still live 3 to 5 seconds.
            ps->startSize = {0.8f * e.scale, 1.6f * e.scale};
            ps->startSpeed = {0.6f * e.scale, 1.4f * e.scale};
            ps->startLifetime = {3, 5};
            ps->rateOverTime = 6;
            break;
        case EffectSpec::Kind::Embers:
            ArrivalFlash(*ps, MaterialType::fire);
            ps->looping = true;
            ps->rateOverTime = 25;
            ps->startSize = {0.08f * e.scale, 0.2f * e.scale};
            break;
        case EffectSpec::Kind::Sparkles:
            ArrivalFlash(*ps, MaterialType::air);
            ps->looping = true;
            ps->rateOverTime = 15;
            ps->startSize = {0.1f * e.scale, 0.25f * e.scale};
            break;
    }
}

// The map's grading table, read once per run; a missing or broken file grades nothing.
std::shared_ptr<engine::Texture> GradingTable(const std::string& name) {
    std::map<std::string, std::shared_ptr<engine::Texture>>& tables =
        SessionPart<MapSceneState>().gradingTables;
    auto it = tables.find(name);
    if (it != tables.end()) return it->second;
    std::string error;
    auto table =
        engine::ColorLookup::LoadCube((ContentDir() / "luts" / (name + ".cube")).string(), error);
    if (!table) engine::Log::Warning("No colour grading \"" + name + "\": " + error);
    // A failed load is stored as a null entry too, so the warning appears once and the file is not
    // tried again while this state lives.
    return tables.emplace(name, table).first->second;
}

// The settings are global and outlast a scene, so each field is written even when it has no
// effect, such as the fog values with fog off. A new look setting has to be assigned here as well,
// or it would carry over from the map before.
void ApplyLook(const MapDescription& map) {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.colorLookup = GradingTable(map.colorGrading);
    rs.ambientLight = map.ambient;
    rs.skyTopColor = map.sky.top;
    rs.skyHorizonColor = map.sky.horizon;
    rs.skyGroundColor = map.sky.ground;
    rs.fog = map.fog.enabled;
    rs.fogMode = map.fog.linear ? engine::FogMode::Linear : engine::FogMode::Exponential;
    rs.fogColor = map.fog.color;
    rs.fogDensity = map.fog.density;
    rs.fogStartDistance = map.fog.start;
    rs.fogEndDistance = map.fog.end;
    rs.shadowDistance = map.shadowDistance;
}

Transform* Anchor(const char* name, const AnchorSpec& spec, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(spec.position, Quaternion::Euler(spec.rotation));
    return go->transform();
}

// Environment, ground, water, sun, props and effects of any map or the menu.
struct Built {
    GameObject* environment = nullptr;
    // Stays null for a map whose ground kind is None, so users of the result must check it.
    GameObject* ground = nullptr;
};

Built BuildCommon(const MapDescription& map) {
    ApplyLook(map);
    Built out;
    out.environment = GameObject::Create(sceneNames::environment);
    Transform* root = out.environment->transform();
    // Only the ground goes on the airport layer. Props are built on layer 0 whatever the map says.
    const int groundLayer = map.ground.layerAirport ? AirportLayer() : 0;
    // Lives for this one build. The materials last beyond it because the renderers share ownership
    // of them.
    MaterialCache materials;

    GameObject* sun = GameObject::Create("Sun", root);
    sun->transform()->SetEulerAngles(map.sun.rotation);
    auto* light = sun->AddComponent<engine::Light>();
    light->color = map.sun.color;
    light->intensity = map.sun.intensity;
    light->shadowStrength = map.sun.shadowStrength;

    switch (map.ground.kind) {
        case GroundSpec::Kind::None:
            break;
        case GroundSpec::Kind::Plane:
            out.ground = BuildPlaneGround(map.ground, root, groundLayer);
            break;
        case GroundSpec::Kind::HeightField:
            out.ground = BuildHeightFieldGround(map.ground, root, groundLayer);
            break;
    }
    if (map.water.present) BuildWater(map.water, root, materials);
    // Hills stand on the battle area's floor height, which is kept apart from the y of the ground.
    for (const HillSpec& hill : map.hills) BuildHill(hill, map.terrain.floor, map.ground, root);
    GameObject* props = GameObject::Create("Props", root);
    for (const MapPrimitive& p : map.primitives)
        BuildPrimitive(p, props->transform(), materials, 0);
    for (const EffectSpec& e : map.effects) BuildEffect(e, root);
    return out;
}

Transform* CameraStart(const CameraSpec& c, Transform* parent) {
    GameObject* go = GameObject::Create(sceneNames::cameraStart, parent);
    go->transform()->SetPosition(c.position);
    // Must come after the position is set, since the direction is worked out from where the object
    // stands.
    go->transform()->LookAt(c.lookAt);
    return go->transform();
}

// Parsed maps, kept with the text they came from. The descriptions never change once
// parsed, so every run in the process shares them; the lock lets two runs on two threads
// ask at once (a parsed map stays where it is, so the reference outlives the lock).
const MapDescription& Cached(const std::string& file, bool battle) {
    static std::mutex lock;
    static std::map<std::string, MapDescription> cache;
    const std::lock_guard<std::mutex> held(lock);
    // A hit returns at once, so the kind and menu checks below run only when a file is first
    // parsed.
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    // Parsing and checks come before the insert. If one throws, the lock is released and nothing
    // is cached, so the next request parses again and throws again.
    MapDescription m = ParseMapDescription(EmbeddedText(file), file);
    if (m.battle != battle)
        throw MapDescriptionError(file + ": /kind: expected \"" +
                                  std::string(battle ? "battle" : "menu") + "\"");
    if (!battle) CheckMenuDescription(m);
    return cache.emplace(file, std::move(m)).first->second;
}

constexpr const char* kPreviewScene = "MapPreview";

void BuildPreview() {
    const int previewIndex = SessionPart<MapSceneState>().previewIndex;
    const CameraSpec* view = nullptr;
    // Declared outside the try blocks because `view` may point into it until the camera has been
    // set up at the end.
    MapDescription fallback;
    if (previewIndex == kMenuPreviewIndex) {
        BuildMenuEnvironment();
        try {
            // BuildMenuEnvironment does not return the description, so it is asked for again to
            // get the camera. The catch stays silent because the same error was logged a moment
            // ago.
            view = &BuiltInMenu().camera;
        } catch (const MapDescriptionError&) {
            fallback = FallbackMap(kMenuMapFile, false);
            view = &fallback.camera;
        }
    } else {
        const auto map = static_cast<PlacerStateType>(previewIndex);
        try {
            view = &BuiltInMap(map).camera;
            // The description was cached by the line before, so this call does not parse it a
            // second time.
            BuildMapScene(BuiltInMap(map));
        } catch (const MapDescriptionError& e) {
            engine::Log::Error(e.what());
            fallback = FallbackMap(MapFileName(map), true);
            view = &fallback.camera;
            BuildMapScene(fallback);
        }
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(view->position);
    cam->transform()->LookAt(view->lookAt);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = view->fieldOfView;
    camera->farClipPlane = 600;
    cam->AddComponent<engine::PostProcessLayer>();
}

}  // namespace

// Finds or claims the layer in three steps: one that already has the name, then the preferred
// index, then the first free one. Later calls end at the first step and so return the same layer.
// A result of 0 means that none could be claimed.
int AirportLayer() {
    const int named = engine::LayerMask::NameToLayer(kAirportLayerName);
    if (named >= 0) return named;
    if (engine::LayerMask::LayerToName(kAirportLayerIndex).empty() &&
        engine::LayerMask::SetLayerName(kAirportLayerIndex, kAirportLayerName))
        return kAirportLayerIndex;
    // Starts at 1 because 0 is the Default layer and also the failure value. If naming a free
    // layer is refused, the search goes on with the next.
    for (int layer = 1; layer < 32; ++layer)
        if (engine::LayerMask::LayerToName(layer).empty() &&
            engine::LayerMask::SetLayerName(layer, kAirportLayerName))
            return layer;
    engine::Log::Error("No free layer for \"airport\"; the garage ground stays on Default");
    return 0;
}

const std::vector<std::string>& MapSceneNames() {
    // Filled on the first call, in the order of kMaps; a static local is initialised once even
    // when threads race. The reference stays valid until the program ends.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const MapEntry& e : kMaps) out.emplace_back(e.scene);
        return out;
    }();
    return names;
}

// An index out of range gives an empty string here, whereas BuiltInMap throws for the same value.
std::string MapFileName(PlacerStateType map) {
    const int i = IndexOf(map);
    return i >= 0 && i < placerStateTypeCount ? kMaps[i].file : std::string();
}

// Throws MapDescriptionError for an unknown map and for one that cannot be parsed. The reference
// points into the shared cache, so it can be kept.
const MapDescription& BuiltInMap(PlacerStateType map) {
    const int i = IndexOf(map);
    if (i < 0 || i >= placerStateTypeCount)
        throw MapDescriptionError("no map " + std::to_string(i));
    return Cached(kMaps[i].file, true);
}

const MapDescription& BuiltInMenu() {
    return Cached(kMenuMapFile, false);
}

// Stops at the first fault, the layer before the anchors. Anchors beyond the three required names
// are allowed.
void CheckMenuDescription(const MapDescription& menu) {
    if (!menu.ground.layerAirport)
        throw MapDescriptionError(menu.file +
                                  ": /ground/layer: the garage ground must be on the \"" +
                                  std::string(kAirportLayerName) + "\" layer");
    for (const char* name :
         {sceneNames::garage, sceneNames::fusionMachineAnchor, sceneNames::animalBoxAnchor}) {
        const bool found = std::any_of(menu.anchors.begin(), menu.anchors.end(),
                                       [&](const NamedAnchor& a) { return a.name == name; });
        if (!found)
            throw MapDescriptionError(menu.file + ": /anchors: no anchor named \"" +
                                      std::string(name) + "\"");
    }
}

MapSceneObjects BuildMapScene(const MapDescription& map) {
    // Replaces the ground rules of the previous scene before any object exists, so code that asks
    // for the current ground while the scene is being built already sees this map's.
    BattleGround::current() = map.terrain;
    const Built built = BuildCommon(map);
    MapSceneObjects out;
    out.environment = built.environment;
    out.ground = built.ground;
    out.battlefield = GameObject::Create(sceneNames::battlefield);
    out.armyPos1 = Anchor(sceneNames::armyPos1, map.armyPos1, out.battlefield->transform());
    out.armyPos2 = Anchor(sceneNames::armyPos2, map.armyPos2, out.battlefield->transform());
    out.cameraStart = CameraStart(map.camera, nullptr);
    return out;
}

MenuEnvironment BuildMenuEnvironment() {
    MapDescription fallback;
    const MapDescription* menu = nullptr;
    try {
        menu = &BuiltInMenu();
    } catch (const MapDescriptionError& e) {
        engine::Log::Error(e.what());
        fallback = FallbackMap(kMenuMapFile, false);
        menu = &fallback;
    }
    // The menu has no battle area, so hills and walls left from the last battle are removed.
    BattleGround::current().Clear();
    const Built built = BuildCommon(*menu);
    MenuEnvironment out;
    out.environment = built.environment;
    out.ground = built.ground;
    // Each anchor becomes an object at the top level, but only the three known names are also
    // returned. If a name occurs twice, the later one is returned.
    for (const NamedAnchor& a : menu->anchors) {
        Transform* t = Anchor(a.name.c_str(), a.frame, nullptr);
        if (a.name == sceneNames::garage) out.garage = t;
        if (a.name == sceneNames::fusionMachineAnchor) out.fusionMachineAnchor = t;
        if (a.name == sceneNames::animalBoxAnchor) out.animalBoxAnchor = t;
    }
    out.cameraStart = CameraStart(menu->camera, nullptr);
    return out;
}

// Parses each map up front, so faults show at start and not when a battle loads. A faulty map
// still gets its scene, built from the fallback, and the return value tells whether all of them
// were valid.
bool RegisterMapScenes(engine::Engine& engine, MapSceneHook onBuilt) {
    bool allValid = true;
    for (const MapEntry& e : kMaps) {
        bool valid = true;
        try {
            BuiltInMap(e.map);
        } catch (const MapDescriptionError& error) {
            engine::Log::Error(error.what());
            valid = allValid = false;
        }
        // The callback runs later, when the scene is loaded, so it captures copies. `valid` is
        // remembered so that a map known to be faulty goes straight to the fallback and does not
        // throw inside the scene load.
        engine.RegisterScene(e.scene, [map = e.map, file = std::string(e.file), valid, onBuilt] {
            const MapSceneObjects objects =
                BuildMapScene(valid ? BuiltInMap(map) : FallbackMap(file, true));
            if (onBuilt) onBuilt(objects);
        });
    }
    return allValid;
}

bool ShowMapForScreenshot(int index) {
    if (index < 0 || index > kMenuPreviewIndex) {
        engine::Log::Error("No map " + std::to_string(index) + " to show (0 to " +
                           std::to_string(kMenuPreviewIndex) + ", the last one the garage)");
        return false;
    }
    // The scene callback takes no arguments, so the choice travels through the session state and
    // has to be stored before LoadScene.
    SessionPart<MapSceneState>().previewIndex = index;
    // One scene serves all previews, so it is registered on first use only; later calls just
    // change the index and load it again.
    if (!engine::SceneManager::HasScene(kPreviewScene))
        engine::SceneManager::RegisterScene(kPreviewScene, BuildPreview);
    engine::SceneManager::LoadScene(kPreviewScene);
    return true;
}

}  // namespace zarnoth
