/*
 * Builds the menu scene's animal crate from scaled primitive meshes and runs the show in which it
 * opens. BuildAnimalBox assembles the hidden crate, the stand for the animal and the camera's
 * view. Awake puts the component in the session's slot, and the static methods work on whichever
 * box is there, while Born works on its own instance and hands the crate's clip and sound to
 * PlayAnimalShow. The clip addresses the hinges by name, so the names in OpenClip and BuildCrate
 * must stay the same.
 */
#include "army/AnimalBox.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "army/AnimalShow.h"
#include "battle/AnimalBody.h"
#include "core/SessionPart.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zarnoth {

namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The show leaves the clip this far before its end, the crate standing open.
constexpr float kFinalPoseBeforeEnd = 0.06f;

constexpr const char* kOpenClipName = "animalBox_open";
constexpr const char* kOpenSoundName = "animal_box";

// The crate: half its width and depth, its wall height and thickness, the base's height.
constexpr float kHalf = 1.5f;
constexpr float kWallHeight = 1.8f;
constexpr float kWall = 0.1f;
constexpr float kBase = 0.12f;

constexpr Color kWood{0.69f, 0.48f, 0.24f, 1};
constexpr Color kBand{0.42f, 0.26f, 0.13f, 1};
constexpr Color kPlinth{0.29f, 0.23f, 0.18f, 1};
constexpr Color kGlow{0.95f, 0.82f, 0.48f, 1};

// Keeps one material for each colour and shader, so slabs of the same look share it. BuildCrate
// makes a new cache for each crate.
class Materials {
  public:
    std::shared_ptr<engine::Material> Get(Color c, const char* shader) {
        // Indexing adds a null entry for a new key, which is filled just below. Alpha is not part
        // of the key, so colours passed here must differ in more than alpha; those above all have
        // 1.
        auto& m = cache_[std::make_tuple(c.r, c.g, c.b, std::string(shader))];
        if (!m) {
            m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
            m->SetColor(c);
        }
        return m;
    }

  private:
    std::map<std::tuple<float, float, float, std::string>, std::shared_ptr<engine::Material>>
        cache_;
};

// The size is applied as the object's local scale on a mesh shared by all slabs of that shape.
// Anything parented to a slab would be stretched with it, so slabs hang from hinges or the model
// and have no children.
GameObject* Slab(const char* name, Transform* parent, Vector3 position, Vector3 size, Color colour,
                 Materials& materials, engine::Mesh::Primitive shape = engine::Mesh::Primitive::Box,
                 const char* shader = "Standard") {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Shared(shape));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials.Get(colour, shader));
    return go;
}

// An empty object at scale 1: turning it swings the slabs under it about its origin without
// distorting them.
GameObject* Hinge(const char* name, Transform* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// A side of the crate on its hinge: the boards and two darker bands across them.
// `across` is the side's extent along the hinge; `inset` moves it inside the hinge's edge.
void Side(Transform* hinge, bool alongX, float across, Vector3 inset, Materials& materials) {
    // The front comes out as 3 by 1.8 by 0.1, the left side as 0.1 by 1.8 by 2.8.
    const Vector3 boards =
        alongX ? Vector3{across, kWallHeight, kWall} : Vector3{kWall, kWallHeight, across};
    // A band is 0.16 thick against the boards' 0.1 and shares their centre plane, so it stands out
    // 0.03 on both faces and does not flicker against them.
    const Vector3 band =
        alongX ? Vector3{across, 0.14f, kWall * 1.6f} : Vector3{kWall * 1.6f, 0.14f, across};
    // Raised by half the wall height so that the bottom edge lies on the hinge and the side falls
    // about that edge.
    Slab("Boards", hinge, inset + Vector3{0, kWallHeight / 2, 0}, boards, kWood, materials);
    Slab("Band", hinge, inset + Vector3{0, kWallHeight * 0.2f, 0}, band, kBand, materials);
    Slab("Band", hinge, inset + Vector3{0, kWallHeight * 0.8f, 0}, band, kBand, materials);
}

// Two knocks from inside, the lid swinging back, then the front and the sides falling
// open with a little bounce; timed to the "animal_box" sound.
engine::AnimationClipPtr OpenClip() {
    // ClampForever holds the last pose once the clip has run out, so the crate does not snap shut.
    auto clip =
        std::make_shared<engine::AnimationClip>(kOpenClipName, engine::WrapMode::ClampForever);
    // The tilt and the hop below share a rhythm, with hops peaking at 0.04 and 0.2 seconds; both
    // are back at 0 before the lid starts at 0.35.
    clip->SetCurve(
        "", AnimatedProperty::LocalEulerZ,
        AnimationCurve::Smooth(
            {{0, 0}, {0.05f, 4}, {0.12f, -3}, {0.16f, 0}, {0.21f, 4}, {0.28f, -3}, {0.34f, 0}}));
    clip->SetCurve("", AnimatedProperty::LocalPositionY,
                   AnimationCurve::Smooth(
                       {{0, 0}, {0.04f, 0.12f}, {0.1f, 0}, {0.16f, 0}, {0.2f, 0.12f}, {0.26f, 0}}));
    // The angle is negative because the lid reaches forward from its back hinge and has to rise.
    // It overshoots to -118 and settles at -110, past upright.
    clip->SetCurve(
        "LidHinge", AnimatedProperty::LocalEulerX,
        AnimationCurve::Smooth({{0.35f, 0}, {0.8f, -118}, {0.95f, -104}, {1.05f, -110}}));
    // Starts as the lid reaches its furthest point. A positive turn about X takes the upright
    // front outwards, and 90 lays it flat.
    clip->SetCurve("FrontHinge", AnimatedProperty::LocalEulerX,
                   AnimationCurve::Smooth({{0.8f, 0}, {1.15f, 90}, {1.25f, 82}, {1.35f, 90}}));
    // The left and right sides turn with opposite signs so that both fall outwards. The back hinge
    // has no curve and stays standing.
    clip->SetCurve("LeftHinge", AnimatedProperty::LocalEulerZ,
                   AnimationCurve::Smooth({{0.85f, 0}, {1.2f, 90}, {1.3f, 83}, {1.4f, 90}}));
    clip->SetCurve("RightHinge", AnimatedProperty::LocalEulerZ,
                   AnimationCurve::Smooth({{0.85f, 0}, {1.2f, -90}, {1.3f, -83}, {1.4f, -90}}));
    // The animal has the stage to itself for a while before the show may end.
    clip->SetLength(3.5f);
    return clip;
}

GameObject* BuildCrate(Transform* box) {
    Materials materials;
    GameObject* model = GameObject::Create("BoxModel", box);
    Transform* m = model->transform();
    // The plinth's centre is at half its height, so it fills 0 to 0.12, and the hinges start on
    // its top.
    Slab("Plinth", m, {0, kBase / 2, 0}, {2 * kHalf + 0.2f, kBase, 2 * kHalf + 0.2f}, kPlinth,
         materials);
    Slab("Glow", m, {0, kBase + 0.01f, 0}, {kHalf * 1.6f, 0.01f, kHalf * 1.6f}, kGlow, materials,
         engine::Mesh::Primitive::Cylinder, "Unlit");

    // Each side stands on a hinge at its bottom edge; its boards sit just inside the edge.
    const float half = kWall / 2;
    // Boards 0.1 thick are shifted inwards by 0.05, which puts their outer face exactly on the
    // hinge's edge.
    Side(Hinge("FrontHinge", m, {0, kBase, kHalf})->transform(), true, 2 * kHalf, {0, 0, -half},
         materials);
    Side(Hinge("BackHinge", m, {0, kBase, -kHalf})->transform(), true, 2 * kHalf, {0, 0, half},
         materials);
    // The left and right sides fit between the front and the back: 3 less two walls of 0.1 gives
    // 2.8, so the corners do not overlap.
    const float sideLength = 2 * (kHalf - kWall);
    Side(Hinge("LeftHinge", m, {-kHalf, kBase, 0})->transform(), false, sideLength, {half, 0, 0},
         materials);
    Side(Hinge("RightHinge", m, {kHalf, kBase, 0})->transform(), false, sideLength, {-half, 0, 0},
         materials);

    // The lid turns about its back edge.
    Transform* lid = Hinge("LidHinge", m, {0, kBase + kWallHeight, -kHalf})->transform();
    // At 3.1 the lid reaches 0.05 past the walls on every side. Its slabs are placed along Z from
    // the back hinge, so kHalf is the middle of the crate.
    const float lidSize = 2 * kHalf + 0.1f;
    Slab("Boards", lid, {0, 0.05f, kHalf}, {lidSize, 0.1f, lidSize}, kWood, materials);
    Slab("Band", lid, {0, 0.08f, kHalf * 0.4f}, {lidSize, 0.1f, 0.18f}, kBand, materials);
    Slab("Band", lid, {0, 0.08f, kHalf * 1.6f}, {lidSize, 0.1f, 0.18f}, kBand, materials);

    auto* animation = model->AddComponent<engine::Animation>();
    // Born activates the model before the show begins; playing by itself, the clip would start
    // outside PlayAnimalShow's control. The sound is held back likewise.
    animation->SetPlayAutomatically(false);
    animation->SetClip(OpenClip());
    auto* sound = model->AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip(ShowSound(kOpenSoundName));
    return model;
}

}  // namespace

AnimalBoxSlot& AnimalBox::box() {
    return SessionPart<AnimalBoxSlot>();
}

void AnimalBox::Awake() {
    // A box that wakes later replaces the earlier one as the target of the static methods.
    box().instance = this;
}

// Relies on the crate being the first child, which BuildAnimalBox ensures by building it before
// the stand and the view.
GameObject* AnimalBox::boxModel() const {
    Transform* first = transform()->GetChild(0);
    return first ? first->gameObject() : nullptr;
}

void AnimalBox::Init(GameObject* unit) {
    AnimalBox* current = box().instance.get();
    if (!current || !current->output_animal_pos) {
        engine::Log::Error("AnimalBox: no box with a place for the animal in this scene");
        return;
    }
    // A null unit returns before the stand is cleared, so the animal already shown stays.
    if (!unit) return;
    HideBorn();
    PutOnStand(unit, current->output_animal_pos.get());
}

void AnimalBox::HideBorn() {
    AnimalBox* current = box().instance.get();
    if (!current || !current->output_animal_pos) return;
    ClearStand(current->output_animal_pos.get());
}

// The stand is a sibling of the crate model, not its child, so hiding the model alone would leave
// the animal visible.
void AnimalBox::Hide() {
    AnimalBox* current = box().instance.get();
    if (!current) return;
    if (GameObject* model = current->boxModel()) model->SetActive(false);
    HideBorn();
}

// The routine holds `u` by reference across its waits, so the unit must outlive the show.
engine::Routine AnimalBox::Born(AnimalBody& u) {
    GameObject* model = boxModel();
    if (!model) {
        engine::Log::Error("AnimalBox: the box has no model to open");
        co_return;
    }
    model->SetActive(true);
    auto* animation = model->GetComponent<engine::Animation>();
    // A model without an animation or clip gives an empty name, and PlayAnimalShow is still
    // called.
    const std::string clipName = animation && animation->clip() ? animation->clip()->name() : "";
    co_await PlayAnimalShow(animation, clipName, model->GetComponent<engine::AudioSource>(), u,
                            kFinalPoseBeforeEnd, true);
}

AnimalBox* BuildAnimalBox(Transform* anchor) {
    GameObject* go = GameObject::Create("AnimalBox", anchor);
    auto* box = go->AddComponent<AnimalBox>();
    GameObject* model = BuildCrate(go->transform());
    model->SetActive(false);

    GameObject* stand = GameObject::Create("output_animal_pos", go->transform());
    stand->transform()->SetLocalPosition({0, kBase, 0});
    box->output_animal_pos = stand->transform();

    // In front of the crate and above it, looking down at its middle.
    GameObject* view = GameObject::Create("cameraPos", go->transform());
    // The eye is 6 units in front of the crate and 3 up, aimed at a point 1.1 above its floor
    // level.
    const Vector3 eye{0, 3, 6};
    view->transform()->SetLocalPosition(eye);
    view->transform()->SetLocalRotation(
        engine::Quaternion::LookRotation(Vector3{0, 1.1f, 0} - eye));
    box->cameraPos = view->transform();
    return box;
}

}  // namespace zarnoth
