#include "GameDemos.h"

#include <charconv>
#include <utility>
#include <vector>

#include "battle/AnimalBody.h"
#include "battle/SpeciesTemplates.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/SpeciesCatalogue.h"
#include "context/ContextUnitServices.h"
#include "core/ContentPaths.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "localisation/Language.h"
#include "modes/MapScenes.h"
#include "render/ScreenLooks.h"

namespace {

using namespace engine;
using zarnoth::SpeciesUnits;

void Stage(Vector3 cameraAt, Vector3 lookAt, float fov) {
    // Units subscribe to language changes on the scene's bus, and list themselves with the
    // context's services.
    GameObject::Create("EventManager")->AddComponent<zarnoth::EventManager>();
    zarnoth::UnitServices::Provide(&zarnoth::ContextUnitServices::Instance());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(cameraAt);
    cam->transform()->LookAt(lookAt);
    cam->AddComponent<Camera>()->fieldOfView = fov;
    cam->AddComponent<PostProcessLayer>();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({55, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.1f;

    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetLocalScale({120, 1, 120});
    ground->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Shared(Mesh::Primitive::Plane));
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor({0.55f, 0.7f, 0.45f, 1});
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* floor = ground->AddComponent<BoxCollider>();
    floor->SetCenter({0, -0.5f, 0});
    floor->SetSize({1, 1, 1});
}

void Label(const std::string& text, Vector3 at) {
    GameObject* go = GameObject::Create("Label " + text);
    go->transform()->SetPosition(at);
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = 0.45f;
}

// One animal of `body` with the head of `head`, standing at `at` and facing the viewer.
zarnoth::AnimalBody* Place(int body, int head, Vector3 at) {
    GameObject* unit = SpeciesUnits::MegerAnimal(body, head);
    if (!unit) return nullptr;
    unit->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
    auto* b = unit->GetComponent<zarnoth::AnimalBody>();
    Label(
        GetNewName(static_cast<zarnoth::animalName>(body), static_cast<zarnoth::animalName>(head)),
        at + Vector3{0, 0.1f, -1.3f});
    return b;
}

bool LoadSpecies() {
    try {
        zarnoth::BuildSpeciesTemplates(
            zarnoth::LoadSpeciesCatalogue(zarnoth::ContentDir() / "species.json"));
        return true;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return false;
    }
}

void SpeciesGallery() {
    if (!LoadSpecies()) return;
    Stage({0, 10, -16}, {0, 0, 3.5f}, 52);
    const int perRow = 7;
    for (int i = 0; i < 35; ++i) {
        const float x = (static_cast<float>(i % perRow) - 3.0f) * 3.4f;
        const float z = static_cast<float>(i / perRow) * 3.6f - 3.0f;
        Place(i, i, {x, 0, z});
    }
}

void FusedAnimals() {
    if (!LoadSpecies()) return;
    Stage({0, 3.4f, -10.5f}, {0, 0.9f, 0}, 50);
    const std::pair<int, int> pairs[] = {{2, 14}, {27, 1}, {32, 2}, {24, 16}, {29, 11}};
    float x = -6.6f;
    for (auto [body, head] : pairs) {
        Place(body, head, {x, 0, 0});
        x += 3.3f;
    }
}

// Kills a unit where the camera sees it; a few frames later it is in the air.
class Executioner : public Behaviour {
  public:
    Ref<zarnoth::AnimalBody> victim, attacker;
    int frames = 0;
    void Update() override {
        if (++frames == 20 && victim && attacker) victim->GetKilled(*attacker);
    }
};

void Ragdoll() {
    if (!LoadSpecies()) return;
    Stage({0, 4, -13}, {0, 2, 0}, 50);
    zarnoth::AnimalBody* victim = Place(25, 25, {1, 0, 0});
    zarnoth::AnimalBody* attacker = Place(26, 26, {-4, 0, 0.5f});
    auto* e = GameObject::Create("Executioner")->AddComponent<Executioner>();
    e->victim = victim;
    e->attacker = attacker;
}

// A few animals drawn as a pencil sketch: hatching and outlines (`sketch`), or the
// camera's pencil contour over the plain look (`pencil`).
void SketchStage(bool pencil) {
    if (!LoadSpecies()) return;
    Stage({0, 3.4f, -10.5f}, {0, 0.9f, 0}, 50);
    const std::pair<int, int> pairs[] = {{2, 2}, {27, 1}, {14, 14}, {24, 16}, {29, 29}};
    float x = -6.6f;
    for (auto [body, head] : pairs) {
        if (zarnoth::AnimalBody* unit = Place(body, head, {x, 0, 0}))
            for (MeshRenderer* r : unit->gameObject()->GetComponentsInChildren<MeshRenderer>())
                r->gameObject()->AddComponent<zarnoth::Sketch>();
        x += 3.3f;
    }
    GameObject* cam = Camera::main()->gameObject();
    auto* contour = cam->AddComponent<zarnoth::PencilContourEffect>();
    contour->SetEnabled(pencil);
    auto* demo = GameObject::Create("Demo")->AddComponent<zarnoth::Demo>();
    demo->m_PencilContourFx = contour;
    demo->m_PencilContour = pencil;
    demo->m_SketchEnable = !pencil;
}

}  // namespace

bool RegisterGameDemo(const std::string& name) {
    if (name.starts_with("map:")) {
        int index = -1;
        const std::string number = name.substr(4);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        return ec == std::errc() && end == number.data() + number.size() &&
               zarnoth::ShowMapForScreenshot(index);
    }
    static const std::pair<const char*, void (*)()> demos[] = {
        {"species", &SpeciesGallery},
        {"fused", &FusedAnimals},
        {"ragdoll", &Ragdoll},
        {"sketch", [] { SketchStage(false); }},
        {"pencil", [] { SketchStage(true); }}};
    for (auto [demoName, build] : demos)
        if (name == demoName) {
            Engine::Current().RegisterScene("demo", build);
            Engine::Current().LoadSceneAsync("demo");
            return true;
        }
    return false;
}
