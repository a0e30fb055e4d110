/*
 * Builds a small scene that shows off the renderer: basic shapes on a plane, a sun, fog, an
 * outline, two particle effects and text in several scripts. Part and Label each create a complete
 * object, and BuildRenderDemoScene places them and adjusts the few that differ. The caption is a
 * behaviour on the camera object that adds its items to the overlay from OnGUI.
 */
#include "engine/render/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace engine::render {

namespace {

// Each call makes its own material, so recolouring one part leaves the others alone; the shader
// behind them is shared.
std::shared_ptr<Material> Colored(Color c) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetColor(c);
    return m;
}

// The mesh is the shared one for its primitive, so size must come from the transform and not from
// editing the mesh. The object is returned for callers that adjust it further.
GameObject* Part(const char* name, Mesh::Primitive p, Vector3 pos, Vector3 scale, Color c) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(p));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Colored(c));
    return go;
}

void Label(const char* text, Vector3 pos) {
    GameObject* go = GameObject::Create(std::string("Label ") + text);
    go->transform()->SetPosition(pos);
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = 0.6f;
}

// The caption of the demo, drawn straight into the overlay.
class DemoCaption : public Behaviour {
  public:
    void OnGUI() override {
        OverlayItem box;
        box.kind = OverlayItem::Kind::Box;
        box.rect = {16, 16, 420, 44};
        box.color = {0, 0, 0, 0.55f};
        Overlay::Items().push_back(box);
        OverlayItem text;
        text.kind = OverlayItem::Kind::Text;
        text.text = "Zarnoth renderer: Arena / Арена / 竞技场 / アリーナ";
        text.fontSize = 20;
        text.color = Color::white();
        text.rect = box.rect;
        Vector2 size = Overlay::MeasureText(text.text, text.fontSize);
        // Indents the text by 12 and centres it vertically: a measured height of 24 in the 44 high
        // box at y 16 starts at 16 + 10 = 26.
        text.textPosition = {box.rect.x + 12, box.rect.y + (box.rect.height - size.y) / 2};
        Overlay::Items().push_back(text);
    }
};

}  // namespace

void BuildRenderDemoScene() {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogMode = FogMode::Exponential;
    rs.fogDensity = 0.02f;
    // Fog and the lower sky take the horizon colour, so distant ground fades into the same tone as
    // the sky behind it.
    rs.fogColor = rs.skyHorizonColor;
    rs.skyGroundColor = rs.skyHorizonColor;

    GameObject* cam = GameObject::Create("Main Camera");
    // Camera::main finds the camera by this exact tag.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 5.5f, -11});
    cam->transform()->LookAt({0, 1, 1});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    cam->AddComponent<DemoCaption>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1};
    light->intensity = 1.1f;

    // The ground lies beneath the other shapes, so a shadow cast by it would have nothing to fall
    // on.
    Part("Ground", Mesh::Primitive::Plane, {0, 0, 0}, {12, 1, 12}, {0.45f, 0.62f, 0.38f, 1})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    // A height of 0.75 is half the 1.5 scale, which rests a box of unit size on the ground at y 0.
    // The posts below follow the same rule with 0.4 and 0.8.
    Part("Box", Mesh::Primitive::Box, {-4, 0.75f, 1}, {1.5f, 1.5f, 1.5f}, {0.85f, 0.25f, 0.2f, 1})
        ->transform()
        ->SetEulerAngles({0, 30, 0});
    GameObject* ball = Part("Ball", Mesh::Primitive::Sphere, {-1.3f, 1.0f, -0.5f}, {2, 2, 2},
                            {0.25f, 0.45f, 0.9f, 1});
    // A finer sphere than the shared one: the outline follows its silhouette.
    ball->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Sphere(32, 20));
    // Uses palette entry 0 for the outline, by index and not as a colour.
    ball->AddComponent<Outline>()->SetColorIndex(0);
    Part("Capsule", Mesh::Primitive::Capsule, {1.3f, 1.0f, 0.5f}, {1, 1, 1},
         {0.95f, 0.8f, 0.2f, 1});
    Part("Cylinder", Mesh::Primitive::Cylinder, {3.8f, 0.75f, 1.5f}, {1.2f, 0.75f, 1.2f},
         {0.6f, 0.3f, 0.75f, 1});
    Part("Cone", Mesh::Primitive::Cone, {0.2f, 0.6f, 3.5f}, {1.4f, 1.2f, 1.4f},
         {0.95f, 0.5f, 0.15f, 1});
    // Five posts in a row behind the shapes, 3 apart, at x -6, -3, 0, 3 and 6.
    for (int i = 0; i < 5; ++i)
        Part("Post", Mesh::Primitive::Box, {-6.0f + 3.0f * static_cast<float>(i), 0.4f, 6.5f},
             {0.4f, 0.8f, 0.4f}, {0.55f, 0.5f, 0.45f, 1});

    GameObject* sparks = GameObject::Create("Sparks");
    // Shares x and z with the capsule, so the sparks burst just above it.
    sparks->transform()->SetPosition({1.3f, 2.3f, 0.5f});
    // Sparks: a looping burst of small hot particles falling under gravity.
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.5f;
    // The longest life, 0.45, is shorter than the 0.5 loop, so one burst has died out before the
    // next.
    ps->startLifetime = {0.2f, 0.45f};
    ps->startSpeed = {3.0f, 7.0f};
    ps->startSize = {0.12f, 0.25f};
    ps->startColor = {1.0f, 0.9f, 0.5f, 1};
    // Alpha falls to 0 so particles fade instead of vanishing; with the size factor below, a spark
    // of 0.25 shrinks to 0.075.
    ps->endColor = {1.0f, 0.35f, 0.05f, 0};
    ps->endSizeFactor = 0.3f;
    ps->gravityModifier = 1.0f;
    ps->drag = 1.5f;
    // No steady stream: the sparks come from the burst alone.
    ps->rateOverTime = 0;
    ps->burstCount = 40;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.05f;
    ps->additive = true;
    GameObject* flash = GameObject::Create("Water flash");
    flash->transform()->SetPosition({1.6f, 0.1f, -3.0f});
    // A water flash: blue puffs rising from a hemisphere and fading out.
    auto* fx = flash->AddComponent<ParticleSystem>();
    fx->looping = true;
    fx->duration = 0.3f;
    // These lives outlast the 0.3 loop, so successive bursts overlap and the flash looks
    // continuous.
    fx->startLifetime = {0.5f, 0.9f};
    fx->startSpeed = {1.5f, 4.0f};
    fx->startSize = {0.2f, 0.4f};
    fx->startColor = {0.3f, 0.6f, 1.0f, 1};
    fx->endColor = {0.1f, 0.2f, 0.9f, 0};
    // Puffs grow as they fade, from 0.4 to 0.72 for the largest.
    fx->endSizeFactor = 1.8f;
    // Negative gravity makes the puffs drift upwards.
    fx->gravityModifier = -0.1f;
    fx->drag = 2.0f;
    fx->rateOverTime = 60;
    fx->burstCount = 40;
    fx->shape = ParticleShape::Hemisphere;
    fx->shapeRadius = 0.4f;
    fx->additive = true;

    // The labels float above the box, ball, cylinder and cone, and between them need Latin,
    // Cyrillic, Chinese and Japanese glyphs.
    Label("Arena", {-4, 2.2f, 1});
    Label("Арена", {-1.3f, 2.7f, -0.5f});
    Label("竞技场", {3.8f, 2.3f, 1.5f});
    Label("アリーナ", {0.2f, 2.0f, 3.5f});
}

}  // namespace engine::render
