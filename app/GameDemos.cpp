#include "GameDemos.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/AnimationManager.h"
#include "battle/AttackReach.h"
#include "battle/SpeciesTemplates.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/FusedName.h"
#include "catalogue/SpeciesCatalogue.h"
#include "context/ContextUnitServices.h"
#include "core/ContentPaths.h"
#include "core/EventManager.h"
#include "engine/animation/Animation.h"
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
#include "render/Effects.h"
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

// Holds a unit in the pose of its blow: its body's and its head's attack clips stopped at
// their wind-up, every frame, whatever the animation driver asks meanwhile. A breath pours
// its flames along its cone.
class AttackPose : public Behaviour {
  public:
    Ref<zarnoth::AnimalBody> unit;
    // Also light up the victims as a blow landing on them does.
    std::vector<Ref<zarnoth::AnimalBody>> victims;

    static void Hold(zarnoth::AnimationManager* driver, const AnimationClipPtr& clip, float at) {
        if (!driver || !clip) return;
        driver->PlayAnimation(clip);
        if (AnimationState* state = driver->anim()->GetState(clip->name())) {
            state->SetSpeed(0);
            state->SetTime(at);
        }
    }
    void Update() override {
        zarnoth::AnimalBody* body = unit.get();
        zarnoth::AnimalHead* head = body ? body->GetSelectHead() : nullptr;
        if (!head) return;
        Hold(body->animationManager.get(), body->anim_attack, body->moves.windUp);
        Hold(head->animationManager.get(), head->anim_attack, head->moves.windUp);
        for (const Ref<zarnoth::AnimalBody>& victim : victims)
            if (zarnoth::AnimalBody* struck = victim.get()) struck->ShowHit(0.3f);
        if (head->moves.family == zarnoth::AttackFamily::breath && !flames_) {
            static const zarnoth::EffectLibrary effects;
            zarnoth::Striker s;
            s.position = body->transform()->position();
            s.rotation = body->transform()->rotation();
            s.scale = body->scale;
            if (!body->BitePoint(s.bite)) return;
            flames_ =
                Instantiate(effects.breathEffect(), s.bite,
                            Quaternion::FromToRotation(Vector3::up(), zarnoth::BreathAxis(s)));
        }
    }

  private:
    GameObject* flames_ = nullptr;
};

void HoldInAttackPose(zarnoth::AnimalBody* unit,
                      const std::vector<zarnoth::AnimalBody*>& victims = {}) {
    if (!unit) return;
    auto* pose = unit->gameObject()->AddComponent<AttackPose>();
    pose->unit = unit;
    for (zarnoth::AnimalBody* victim : victims) pose->victims.emplace_back(victim);
}

void SpeciesGallery() {
    if (!LoadSpecies()) return;
    Stage({0, 10, -16}, {0, 0, 3.5f}, 52);
    const int perRow = 7;
    for (int i = 0; i < 35; ++i) {
        const float x = (static_cast<float>(i % perRow) - 3.0f) * 3.4f;
        const float z = static_cast<float>(i / perRow) * 3.6f - 3.0f;
        HoldInAttackPose(Place(i, i, {x, 0, z}));
    }
}

// The first species of `family` striking another of its kind where the blow lands (in front, behind
// for a kick, beside for a swing, down the cone for a breath; two for a swing and a breath),
// seen from the side, all held at the moment of the blow.
bool FamilyScene(zarnoth::AttackFamily family) {
    if (!LoadSpecies()) return false;
    Stage({-7.5f, 2.6f, 1.0f}, {0, 0.8f, 1.0f}, 42);
    int striker = -1;
    const int count = static_cast<int>(SpeciesUnits::rows().animals.size());
    for (int i = 0; i < count; ++i) {
        GameObject* probe = SpeciesUnits::MegerAnimal(i, i);
        if (!probe) continue;
        const auto* head = probe->GetComponent<zarnoth::AnimalBody>()->GetSelectHead();
        const bool match = head && head->moves.family == family;
        Destroy(probe);
        if (match) {
            striker = i;
            break;
        }
    }
    if (striker < 0) return false;
    GameObject* unit = SpeciesUnits::MegerAnimal(striker, striker);
    unit->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    auto* body = unit->GetComponent<zarnoth::AnimalBody>();
    const Vector3 at =
        family == zarnoth::AttackFamily::kick     ? Vector3{0, 0, body->BackReach() - 0.9f}
        : family == zarnoth::AttackFamily::swing  ? Vector3{1.6f, 0, body->FrontReach()}
        : family == zarnoth::AttackFamily::breath ? Vector3{0, 0, body->FrontReach() + 2.2f}
                                                  : Vector3{0, 0, body->FrontReach() + 0.7f};
    // Another of its kind takes the blow, facing the striker; a breath and a swing, which
    // hurt everyone in their shape, take a second one, nearer in the cone or on the other side.
    std::vector<Vector3> where{at};
    if (family == zarnoth::AttackFamily::breath)
        where.push_back({0.8f, 0, body->FrontReach() + 1.1f});
    if (family == zarnoth::AttackFamily::swing) where.push_back({-at.x, 0, at.z});
    std::vector<zarnoth::AnimalBody*> victims;
    for (const Vector3& place : where) {
        GameObject* other = SpeciesUnits::MegerAnimal(striker, striker);
        Vector3 facing = -place;
        facing.y = 0;
        other->transform()->SetPositionAndRotation(place,
                                                   Quaternion::LookRotation(facing.normalized()));
        victims.push_back(other->GetComponent<zarnoth::AnimalBody>());
    }
    HoldInAttackPose(body, victims);
    // From the side, far enough to hold the whole animal; a swing from in front and above,
    // where both sides of it show.
    const float top = std::max(1.0f, body->TopReach());
    const Vector3 centre{0.5f * at.x, 0.5f * top, 0.5f * at.z};
    const Vector3 view = family == zarnoth::AttackFamily::swing ? Vector3{-0.5f, 0.8f, 1.0f}
                                                                : Vector3{-1.0f, 0.3f, 0.1f};
    Camera::main()->transform()->SetPosition(centre + view.normalized() * (1.5f + 3.0f * top));
    Camera::main()->transform()->LookAt(centre);
    Label(std::string(zarnoth::AttackFamilyId(family)), Vector3{0, body->TopReach() + 0.6f, 0});
    return true;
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
    if (name.starts_with("family:")) {
        const auto family = zarnoth::ParseAttackFamily(name.substr(7));
        if (!family) return false;
        const zarnoth::AttackFamily which = *family;
        Engine::Current().RegisterScene("demo", [which] { FamilyScene(which); });
        Engine::Current().LoadSceneAsync("demo");
        return true;
    }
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
