/*
 * Builds the particle effects of the battles and paints the four element icons in code.
 * EffectLibrary's constructor wraps each Build function in an engine template, then draws the
 * icons once and keeps both for its lifetime. A Build function adds one child object per particle
 * system, takes a shared look such as ArrivalFlash or RemovalPuff where there is one, and then
 * overrides parts of it, so the order of those calls decides the result. Copies that keep emitting
 * are wound down by StopEffectEmission and watched with EffectIsAlive until the game can destroy
 * them.
 */
#include "render/Effects.h"

#include <algorithm>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace zarnoth {

using engine::Color;
using engine::GameObject;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::Template;

namespace {

// Hangs the system on a new child of the root, which is how StopEffectEmission and EffectIsAlive
// reach it later. The callers pass a fixed seed, different for each system of the effects here,
// and use the returned pointer just to set the look.
ParticleSystem* AddSystem(GameObject& root, const char* name, uint32_t seed) {
    GameObject* child = GameObject::Create(name, root.transform());
    auto* ps = child->AddComponent<ParticleSystem>();
    ps->seed = seed;
    return ps;
}

// Turns a one-shot look into one that keeps going until the game stops it.
void KeepEmitting(ParticleSystem& ps, float rate) {
    // Must run after a shared look such as ArrivalFlash or RemovalPuff, since both set looping to
    // false and a rate of their own. The burst count is left as the look set it.
    ps.looping = true;
    ps.destroyWhenDone = false;
    ps.rateOverTime = rate;
}

void BuildHit(GameObject& root) {
    HitSparks(*AddSystem(root, "Sparks", 11));
    ParticleSystem* flash = AddSystem(root, "Flash", 12);
    flash->duration = 0.1f;
    flash->startLifetime = {0.08f, 0.15f};
    flash->startSpeed = {0.0f, 0.3f};
    flash->startSize = {0.3f, 0.5f};
    flash->startColor = {1, 1, 0.9f, 1};
    flash->endColor = {1, 0.8f, 0.3f, 0};
    flash->endSizeFactor = 1.6f;
    flash->burstCount = 5;
    flash->shapeRadius = 0.02f;
}

// Flames thrown forward in a narrow cone, hot at the mouth and dark at the end, reaching
// about as far as the breath hits.
void BuildBreath(GameObject& root) {
    ParticleSystem* flames = AddSystem(root, "Flames", 13);
    flames->duration = 0.4f;
    KeepEmitting(*flames, 120);
    flames->shape = ParticleShape::Cone;
    flames->coneAngle = 22;
    flames->shapeRadius = 0.05f;
    // Lifetime times speed sets the reach: from 0.35 x 5 = 1.75 to 0.55 x 7 = 3.85 units, before
    // the drag shortens it. Changing either range moves the flames away from the distance the
    // breath hits at.
    flames->startLifetime = {0.35f, 0.55f};
    flames->startSpeed = {5.0f, 7.0f};
    flames->startSize = {0.12f, 0.22f};
    flames->startColor = {1.0f, 0.85f, 0.35f, 1};
    flames->endColor = {0.8f, 0.1f, 0.0f, 0};
    flames->endSizeFactor = 3.0f;
    flames->drag = 0.6f;
    flames->burstCount = 15;
}

// KeepEmitting turns the one-shot flash into a loop and lowers its rate from 60 to 50, while its
// colours and its burst of 40 stay. The embers have a negative gravity factor, so they float up as
// they cool from yellow to dark red.
void BuildFire(GameObject& root) {
    ParticleSystem* flash = AddSystem(root, "Flash", 21);
    ArrivalFlash(*flash, MaterialType::fire);
    KeepEmitting(*flash, 50);
    ParticleSystem* embers = AddSystem(root, "Embers", 22);
    embers->duration = 0.5f;
    KeepEmitting(*embers, 40);
    embers->shape = ParticleShape::Cone;
    embers->coneAngle = 30;
    embers->shapeRadius = 0.6f;
    embers->startLifetime = {0.6f, 1.2f};
    embers->startSpeed = {1.5f, 3.5f};
    embers->startSize = {0.05f, 0.1f};
    embers->startColor = {1.0f, 0.8f, 0.3f, 1};
    embers->endColor = {0.9f, 0.15f, 0.0f, 0};
    embers->gravityModifier = -0.2f;
    embers->drag = 0.8f;
    embers->burstCount = 20;
}

void BuildWater(GameObject& root) {
    ParticleSystem* flash = AddSystem(root, "Flash", 31);
    ArrivalFlash(*flash, MaterialType::water);
    KeepEmitting(*flash, 40);
    ParticleSystem* splash = AddSystem(root, "Splash", 32);
    splash->duration = 0.4f;
    KeepEmitting(*splash, 50);
    splash->shape = ParticleShape::Cone;
    splash->coneAngle = 35;
    splash->shapeRadius = 0.5f;
    splash->startLifetime = {0.5f, 0.9f};
    splash->startSpeed = {4.0f, 6.0f};
    splash->startSize = {0.08f, 0.16f};
    splash->startColor = {0.75f, 0.9f, 1.0f, 1};
    splash->endColor = {0.3f, 0.55f, 1.0f, 0};
    // A positive factor makes the drops arc over and fall back, where the embers of the fire rise
    // on a negative one.
    splash->gravityModifier = 1.2f;
    splash->burstCount = 30;
}

void BuildRock(GameObject& root) {
    ParticleSystem* dust = AddSystem(root, "Dust", 41);
    ArrivalFlash(*dust, MaterialType::rock);
    KeepEmitting(*dust, 40);
    ParticleSystem* pebbles = AddSystem(root, "Pebbles", 42);
    pebbles->duration = 0.4f;
    KeepEmitting(*pebbles, 20);
    pebbles->shape = ParticleShape::Cone;
    pebbles->coneAngle = 40;
    pebbles->shapeRadius = 0.5f;
    pebbles->startLifetime = {0.5f, 0.8f};
    pebbles->startSpeed = {3.0f, 5.0f};
    pebbles->startSize = {0.08f, 0.18f};
    pebbles->startColor = {0.45f, 0.4f, 0.35f, 1};
    // The alpha ends at 0.6 and not at 0: a pebble stays solid until it vanishes, while the
    // glowing particles fade out.
    pebbles->endColor = {0.35f, 0.3f, 0.25f, 0.6f};
    pebbles->endSizeFactor = 0.8f;
    pebbles->gravityModifier = 1.5f;
    // Additive drawing can only brighten what lies behind, so dark stone would show as a faint
    // glow. The dust gets the same setting from ArrivalFlash, which turns it off for rock.
    pebbles->additive = false;
    pebbles->burstCount = 16;
}

void BuildAir(GameObject& root) {
    ParticleSystem* flash = AddSystem(root, "Flash", 51);
    ArrivalFlash(*flash, MaterialType::air);
    KeepEmitting(*flash, 40);
    // A wide, fast ring that the drag slows into a lingering gust around the unit.
    ParticleSystem* swirl = AddSystem(root, "Swirl", 52);
    swirl->duration = 0.3f;
    KeepEmitting(*swirl, 60);
    swirl->shape = ParticleShape::Cone;
    swirl->coneAngle = 80;
    swirl->shapeRadius = 0.8f;
    swirl->startLifetime = {0.8f, 1.2f};
    swirl->startSpeed = {2.0f, 3.0f};
    swirl->startSize = {0.1f, 0.2f};
    swirl->startColor = {0.95f, 1.0f, 1.0f, 0.8f};
    swirl->endColor = {0.6f, 0.85f, 1.0f, 0};
    swirl->endSizeFactor = 2.0f;
    swirl->gravityModifier = -0.3f;
    swirl->drag = 2.5f;
    swirl->burstCount = 30;
}

// RemovalPuff describes a one-shot that destroys itself and has no steady rate. The lines after it
// undo that: the duration doubles to 0.4, and KeepEmitting loops the puff at 20 a second and
// leaves the destroying to the game.
void BuildRemoval(GameObject& root) {
    ParticleSystem* puff = AddSystem(root, "Puff", 61);
    RemovalPuff(*puff);
    puff->duration = 0.4f;
    KeepEmitting(*puff, 20);
}

// Three layers make the aura: rising gold sparkles, a few large soft glows and a blue shell. At 45
// a second, living 0.8 to 1.4 seconds, some 36 to 63 sparkles are in the air at once; the glow's 8
// a second keep just 3 to 5 of its big particles overlapping.
void BuildDeternal(GameObject& root) {
    ParticleSystem* aura = AddSystem(root, "Aura", 71);
    aura->duration = 1.0f;
    KeepEmitting(*aura, 45);
    aura->shape = ParticleShape::Hemisphere;
    aura->shapeRadius = 0.9f;
    aura->startLifetime = {0.8f, 1.4f};
    aura->startSpeed = {0.3f, 0.8f};
    aura->startSize = {0.12f, 0.25f};
    aura->startColor = {1.0f, 0.85f, 0.3f, 1};
    aura->endColor = {1.0f, 0.6f, 0.1f, 0};
    aura->endSizeFactor = 0.5f;
    aura->gravityModifier = -0.15f;
    aura->burstCount = 20;
    ParticleSystem* glow = AddSystem(root, "Glow", 72);
    glow->duration = 0.5f;
    KeepEmitting(*glow, 8);
    glow->shapeRadius = 0.2f;
    glow->startLifetime = {0.4f, 0.6f};
    glow->startSpeed = {0.0f, 0.1f};
    glow->startSize = {1.2f, 1.6f};
    glow->startColor = {1.0f, 0.85f, 0.35f, 0.45f};
    glow->endColor = {1.0f, 0.7f, 0.2f, 0};
    glow->burstCount = 3;
    // A blue shell of sparkles round the unit, laid over the scene rather than added to
    // it: added gold is lost on sand, snow and in the sun.
    ParticleSystem* shell = AddSystem(root, "Shell", 73);
    shell->transform()->SetLocalPosition({0, 0.6f, 0});
    shell->duration = 0.6f;
    KeepEmitting(*shell, 70);
    shell->shape = ParticleShape::Sphere;
    shell->shapeRadius = 1.1f;
    shell->startLifetime = {0.35f, 0.7f};
    shell->startSpeed = {0.0f, 0.15f};
    shell->additive = false;
    shell->startSize = {0.16f, 0.3f};
    shell->startColor = {0.2f, 0.55f, 1.0f, 0.95f};
    shell->endColor = {0.65f, 0.9f, 1.0f, 0};
    shell->endSizeFactor = 0.3f;
    shell->burstCount = 30;
}

// The lambda copies the plain function pointer, so the template depends on nothing that lives in
// this call.
std::unique_ptr<Template> Make(const char* name, void (*build)(GameObject&)) {
    return std::make_unique<Template>(name, [build](GameObject& root) { build(root); });
}

// ---- Element icons --------------------------------------------------------

struct IconLook {
    const char* name;
    Color fill, detail, rim;
    // Shape tests on the icon square, x and y from -1 to 1 (y up).
    std::function<bool(float, float)> shape, inner;
};

bool InDrop(float x, float y, float r, float tip) {
    const float cy = -0.25f;
    if (x * x + (y - cy) * (y - cy) <= r * r) return true;
    if (y < cy || y > tip) return false;
    const float t = (y - cy) / (tip - cy);
    return std::fabs(x) <= r * (1 - t) * std::sqrt(1 - t * 0.2f);
}

// Even-odd test: a ray to the right from the point flips `in` at every edge it crosses, so an odd
// count means inside. For (0, 0) in kBoulder the ray crosses the right side at x = 0.67 and misses
// the left one at -0.69: one flip, inside.
bool InPolygon(float x, float y, const float (*pts)[2], int n) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // its first point.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = pts[i][0], yi = pts[i][1], xj = pts[j][0], yj = pts[j][1];
        // The first half holds just when the edge's ends lie on different sides of y, so yj - yi
        // is not zero in the division. Keep the two tests in this order.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// LookOf passes the number of points, 7, by hand; it has to change with this table.
const float kBoulder[][2] = {{-0.6f, -0.5f}, {0.55f, -0.55f}, {0.7f, -0.05f},  {0.4f, 0.45f},
                             {-0.05f, 0.6f}, {-0.5f, 0.35f},  {-0.72f, -0.05f}};

// Three wavy bands, with `width` as half their thickness and `lengths` as half their length. Each
// row's wave is shifted by its index, and its middle moves 0.05 further left: row 0 covers x from
// -0.55 to 0.55, row 2 from -0.55 to 0.35.
bool InGusts(float x, float y, float width) {
    const float rows[3] = {0.35f, 0.0f, -0.35f};
    const float lengths[3] = {0.55f, 0.7f, 0.45f};
    for (int i = 0; i < 3; ++i) {
        const float c = rows[i] + 0.1f * std::sin(x * 4.5f + static_cast<float>(i));
        if (std::fabs(y - c) < width && std::fabs(x + 0.05f * static_cast<float>(i)) < lengths[i])
            return true;
    }
    return false;
}

IconLook LookOf(MaterialType element) {
    switch (element) {
        case MaterialType::fire:
            // Adding to y moves a drop down. The flame's round part is centred at -0.25 - 0.05 =
            // -0.3 and its tip lies at 0.75; the inner flame is centred at -0.5 and ends at 0.1,
            // so it sits low in the outer one.
            return {"weak_fire",
                    {1.0f, 0.35f, 0.1f, 1},
                    {1.0f, 0.85f, 0.25f, 1},
                    {1.0f, 0.5f, 0.2f, 1},
                    [](float x, float y) { return InDrop(x, y + 0.05f, 0.5f, 0.8f); },
                    [](float x, float y) { return InDrop(x, y + 0.25f, 0.28f, 0.35f); }};
        case MaterialType::water:
            return {"weak_water",
                    {0.2f, 0.5f, 1.0f, 1},
                    {0.85f, 0.95f, 1.0f, 1},
                    {0.35f, 0.65f, 1.0f, 1},
                    [](float x, float y) { return InDrop(x, y + 0.05f, 0.52f, 0.8f); },
                    [](float x, float y) {
                        // A round highlight left of the middle; its radius is the root of 0.016,
                        // about 0.13.
                        return (x + 0.2f) * (x + 0.2f) + (y + 0.3f) * (y + 0.3f) < 0.016f;
                    }};
        case MaterialType::rock:
            return {"weak_rock",
                    {0.58f, 0.48f, 0.38f, 1},
                    {0.32f, 0.26f, 0.2f, 1},
                    {0.7f, 0.6f, 0.45f, 1},
                    [](float x, float y) { return InPolygon(x, y, kBoulder, 7); },
                    [](float x, float y) {
                        // A crack running across the boulder.
                        return std::fabs(y - (0.3f * x + 0.1f * std::sin(x * 9))) < 0.045f &&
                               std::fabs(x) < 0.45f;
                    }};
        case MaterialType::air:
            // The same bands serve twice, so the thinner white ones run along the middle of the
            // wide ones.
            return {"weak_air",
                    {0.8f, 0.95f, 1.0f, 1},
                    {1, 1, 1, 1},
                    {0.55f, 0.85f, 0.95f, 1},
                    [](float x, float y) { return InGusts(x, y, 0.1f); },
                    [](float x, float y) { return InGusts(x, y, 0.035f); }};
        case MaterialType::none:
            break;
    }
    // The empty look has a null name and no shape tests, and calling an empty std::function
    // throws. A caller has to rule out `none` first, as MakeElementIconTexture does.
    return {};
}

int ElementIndex(MaterialType element) {
    return static_cast<int>(element);
}

}  // namespace

// Sparks at a hit: one burst of small hot particles falling under gravity.
void HitSparks(engine::ParticleSystem& ps) {
    ps.duration = 0.1f;
    ps.looping = false;
    ps.startLifetime = {0.2f, 0.45f};
    ps.startSpeed = {3.0f, 7.0f};
    ps.startSize = {0.05f, 0.12f};
    ps.startColor = {1.0f, 0.9f, 0.5f, 1};
    ps.endColor = {1.0f, 0.35f, 0.05f, 0};
    ps.endSizeFactor = 0.3f;
    ps.gravityModifier = 1.0f;
    ps.drag = 1.5f;
    ps.rateOverTime = 0;
    ps.burstCount = 24;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.05f;
    ps.additive = true;
}

// The flash a unit arrives in, coloured by its element: rock raises dust that falls,
// the others glow and rise.
void ArrivalFlash(engine::ParticleSystem& ps, MaterialType element) {
    // Indexed by the enum's value, so the rows must keep the order of MaterialType. Each row holds
    // the start colour and the end colour, whose alpha of 0 makes the particles fade out.
    static const engine::Color colors[4][2] = {
        {{1.0f, 0.55f, 0.1f, 1}, {1.0f, 0.1f, 0.0f, 0}},   // fire
        {{0.3f, 0.6f, 1.0f, 1}, {0.1f, 0.2f, 0.9f, 0}},    // water
        {{0.85f, 1.0f, 0.95f, 1}, {0.6f, 0.9f, 1.0f, 0}},  // air
        {{0.75f, 0.55f, 0.3f, 1}, {0.4f, 0.3f, 0.2f, 0}},  // rock
    };
    // Keeps the index inside the table: a value below 0 takes the first row, one above 3 the last.
    const int e = std::clamp(static_cast<int>(element), 0, 3);
    ps.duration = 0.3f;
    ps.looping = false;
    ps.startLifetime = {0.5f, 0.9f};
    ps.startSpeed = {1.5f, 4.0f};
    ps.startSize = {0.25f, 0.5f};
    ps.startColor = colors[e][0];
    ps.endColor = colors[e][1];
    ps.endSizeFactor = 1.8f;
    ps.gravityModifier = element == MaterialType::rock ? 0.6f : -0.1f;
    ps.drag = 2.0f;
    ps.rateOverTime = 60;
    ps.burstCount = 40;
    ps.shape = engine::ParticleShape::Hemisphere;
    ps.shapeRadius = 0.4f;
    ps.additive = element != MaterialType::rock;
}

// The puff over a dead unit cleared away.
void RemovalPuff(engine::ParticleSystem& ps) {
    ps.duration = 0.2f;
    ps.looping = false;
    ps.startLifetime = {0.4f, 0.8f};
    ps.startSpeed = {1.0f, 2.5f};
    ps.startSize = {0.3f, 0.6f};
    ps.startColor = {0.9f, 0.9f, 0.9f, 0.8f};
    ps.endColor = {1, 1, 1, 0};
    ps.endSizeFactor = 2.0f;
    ps.gravityModifier = 0;
    ps.drag = 3.0f;
    ps.rateOverTime = 0;
    ps.burstCount = 30;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.3f;
    ps.additive = false;
    // Holds for a system that uses this look as it is; BuildRemoval switches it off again through
    // KeepEmitting.
    ps.destroyWhenDone = true;
}

// A slow grey column that keeps rising (craters, chimneys).
void Smoke(engine::ParticleSystem& ps) {
    ps.duration = 2.0f;
    ps.looping = true;
    ps.startLifetime = {1.5f, 2.5f};
    ps.startSpeed = {0.4f, 1.0f};
    ps.startSize = {0.4f, 0.7f};
    ps.startColor = {0.45f, 0.45f, 0.45f, 0.6f};
    ps.endColor = {0.6f, 0.6f, 0.6f, 0};
    ps.endSizeFactor = 2.5f;
    ps.gravityModifier = -0.05f;
    ps.drag = 0.5f;
    // With lifetimes of 1.5 to 2.5 seconds this keeps 18 to 30 particles in the column. There is
    // no burst, so the smoke builds up gradually.
    ps.rateOverTime = 12;
    ps.burstCount = 0;
    ps.shape = engine::ParticleShape::Cone;
    ps.coneAngle = 15;
    ps.shapeRadius = 0.2f;
    ps.additive = false;
}

std::shared_ptr<engine::Texture> MakeElementIconTexture(MaterialType element) {
    constexpr int kSize = 32, kSamples = 4;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    // Has to come before LookOf, whose result for `none` cannot be drawn. The caller still gets a
    // texture, not null.
    if (element == MaterialType::none) return texture;
    const IconLook look = LookOf(element);
    texture->name = look.name;
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    const Color backdrop{0.1f, 0.1f, 0.13f, 0.92f};
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Supersampled so the edges come out smooth at this small size.
            Color sum = Color::clear();
            // Each pixel averages 4 x 4 = 16 points taken at the centres of its sub-squares. They
            // map to the -1 to 1 square: the first one of pixel 0 lies at 0.125 / 32 x 2 - 1,
            // about -0.992. y grows with py, so row 0 is the bottom of the picture.
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x =
                        ((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                         kSize) *
                            2 -
                        1;
                    const float y =
                        ((static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                         kSize) *
                            2 -
                        1;
                    const float r2 = x * x + y * y;
                    Color c = Color::clear();
                    // Comparing squared radii saves the root. Between 0.86 and 0.97 lies the rim,
                    // inside it the backdrop, and outside the point stays clear.
                    if (r2 <= 0.97f * 0.97f) c = r2 >= 0.86f * 0.86f ? look.rim : backdrop;
                    // The shape is painted over the disc, and `inner` counts just where `shape`
                    // holds, so a detail cannot spill outside its shape.
                    if (look.shape(x, y)) c = look.inner(x, y) ? look.detail : look.fill;
                    sum = sum + c;
                }
            texture->SetPixel(px, py, sum * (1.0f / (kSamples * kSamples)));
        }
    texture->Apply();
    return texture;
}

EffectLibrary::EffectLibrary()
    : hitEffect_(Make("hitEffect", BuildHit)),
      breathEffect_(Make("breathEffect", BuildBreath)),
      spawnEffectFire_(Make("spawnEffectFire", BuildFire)),
      spawnEffectWater_(Make("spawnEffectWater", BuildWater)),
      spawnEffectRock_(Make("spawnEffectRock", BuildRock)),
      spawnEffectAir_(Make("spawnEffectAir", BuildAir)),
      removeEffect_(Make("removeEffect", BuildRemoval)),
      deternalEffect_(Make("DeternalEffect", BuildDeternal)) {
    // The sprite takes its name from the texture, and RegisterElementIcons relies on it. The size
    // repeats the texture's 32 x 32 pixels, so the two must change together.
    for (MaterialType e :
         {MaterialType::fire, MaterialType::water, MaterialType::air, MaterialType::rock}) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = MakeElementIconTexture(e);
        sprite->name = sprite->texture->name;
        sprite->size = {32, 32};
        icons_[ElementIndex(e)] = std::move(sprite);
    }
}

EffectLibrary::~EffectLibrary() = default;

const engine::Template* EffectLibrary::Load(std::string_view path) const {
    return path == kDeternalEffectPath ? deternalEffect_.get() : nullptr;
}

std::shared_ptr<const engine::Sprite> EffectLibrary::ElementIcon(MaterialType element) const {
    const int i = ElementIndex(element);
    // The range check keeps a value without a slot from reading outside the array.
    return i >= 0 && i < materialTypeCount ? icons_[i] : nullptr;
}

void EffectLibrary::RegisterElementIcons() const {
    for (const auto& icon : icons_) engine::SpriteRegistry::Register(icon);
}

// Goes through all the systems under the copy, since an effect may have up to three.
void StopEffectEmission(GameObject& effect) {
    for (ParticleSystem* ps : effect.GetComponentsInChildren<ParticleSystem>(true)) ps->Stop();
}

// One living system is enough; a copy without particle systems counts as finished. The game needs
// this answer because KeepEmitting turned destroyWhenDone off.
bool EffectIsAlive(const GameObject& effect) {
    for (ParticleSystem* ps : effect.GetComponentsInChildren<ParticleSystem>(true))
        if (ps->IsAlive()) return true;
    return false;
}

}  // namespace zarnoth
