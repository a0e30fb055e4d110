/*
 * Builds the fusion machine out of primitive shapes, creates its output animation in code and
 * manages the animals standing on it. The slots and the current machine live in a session-wide
 * MixSlots, which Awake points at the new machine; the static methods work through it. A pick
 * fills a slot and puts a display copy on its pad, DoMixAnimal plays the show and empties both
 * slots, and InitNewAnimalObject fills the output stand. The clip finds its targets by path, so
 * node names in the builders and in OutputClip must change together.
 */
#include "army/MixMachine.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "army/AnimalShow.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalHead.h"
#include "battle/SpeciesUnits.h"
#include "core/SessionPart.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "render/Effects.h"

namespace zarnoth {

namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Shape = engine::Mesh::Primitive;

// The show leaves the clip this far before its end, the pod standing open.
constexpr float kFinalPoseBeforeEnd = 0.02f;

constexpr const char* kMachineSoundName = "fusion_machine";

// --- the model's measures (the machine's own frame: +z its front, +x the first pad) ---

constexpr float kBaseTop = 0.25f;
// The input pads: their centre on either side, their top where the inputs stand.
constexpr float kPadX = 3.8f;
constexpr float kPadZ = 0.9f;
// Top of the plinth and its ring: the base at 0.25 plus a 0.3 plinth gives 0.55, and the 0.01 ring
// ends at 0.56.
constexpr float kPadTop = 0.56f;
// The emitter post behind each pad, relative to the pad; the pipe runs from it to the pod.
constexpr float kPostZ = -1.4f;
// Between the base's top at 0.25 and the pedestal's at 1.05, so the pipe meets the pedestal's
// side.
constexpr float kPipeY = 0.8f;
// The orbs run down the front of the post and along the pipe, half sunk in them.
constexpr float kOrbZ = kPostZ + 0.2f;
// The output pod: its centre, the pedestal's top, the hood's size and how far it lifts.
constexpr float kPodZ = -0.9f;
constexpr float kPedestalTop = 1.05f;
constexpr float kPedestalRadius = 1.7f;
constexpr float kHoodHalf = 1.8f;
constexpr float kHoodHeight = 3.2f;
// Raised, the hood's lower edge rests at 1.05 + 3.2 = 4.25, which uncovers the stand, and its roof
// ends at 7.75, below the gantry beam's underside at 7.9.
constexpr float kHoodLift = 3.2f;
constexpr float kLiftRise = 0.8f;
// Used by both the builder and the clip. The last of six lamps lights at 0.02 + 5 * 0.43 = 2.17 s,
// just before the chime; a seventh would come after it.
constexpr int kLampCount = 6;

// Timed to the "fusion_machine" sound: six relay clicks 0.43 s apart while it charges,
// then the chime at 2.3 s when the hood lifts.
constexpr float kClickInterval = 0.43f;
constexpr float kChime = 2.3f;
// Leaves room for the last movement of the lift, which ends at 2.3 + 1.6 = 3.9 s.
constexpr float kClipLength = 4.0f;

constexpr Color kSteel{0.46f, 0.5f, 0.56f, 1};
constexpr Color kDarkSteel{0.2f, 0.22f, 0.26f, 1};
constexpr Color kHoodPaint{0.82f, 0.84f, 0.86f, 1};
constexpr Color kCopper{0.74f, 0.45f, 0.22f, 1};
constexpr Color kHazard{0.92f, 0.74f, 0.12f, 1};
constexpr Color kGlass{0.12f, 0.2f, 0.26f, 1};
constexpr Color kLampOff{0.16f, 0.22f, 0.16f, 1};
constexpr Color kLampOn{0.55f, 1.0f, 0.45f, 1};
constexpr Color kRed{0.95f, 0.2f, 0.15f, 1};
// The first pad glows cyan, the second magenta; what they make glows white-gold.
constexpr Color kFirstGlow{0.3f, 0.9f, 1.0f, 1};
constexpr Color kSecondGlow{1.0f, 0.35f, 0.85f, 1};
constexpr Color kOutputGlow{1.0f, 0.92f, 0.6f, 1};

// Shares one material among the parts that have the same colour and shader. The colour is compared
// exactly, so a slightly different shade gets a material of its own, and changing a shared
// material recolours each part that uses it.
class Materials {
  public:
    std::shared_ptr<engine::Material> Get(Color c, const char* shader) {
        // Looking up a new key inserts a null pointer; `m` refers to that map entry, so the
        // assignment below stores the material for later calls.
        auto& m = cache_[std::make_tuple(c.r, c.g, c.b, c.a, std::string(shader))];
        if (!m) {
            m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
            m->SetColor(c);
        }
        return m;
    }

  private:
    std::map<std::tuple<float, float, float, float, std::string>, std::shared_ptr<engine::Material>>
        cache_;
};

// The position is relative to the parent. Nodes stay at their default scale and serve as the
// parents of the scaled slabs, which keeps the measures of parts below them undistorted.
GameObject* Node(const char* name, Transform* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// `size` is applied as the scale of the shared mesh: edge lengths for a box, but for a cylinder
// the y value is half the height, which is what Disc works out.
GameObject* Slab(const char* name, Transform* parent, Vector3 position, Vector3 size, Color colour,
                 Materials& materials, Shape shape = Shape::Box, const char* shader = "Standard") {
    GameObject* go = Node(name, parent, position);
    go->transform()->SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Shared(shape));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials.Get(colour, shader));
    return go;
}

// The "Unlit" shader keeps the part at its full colour whatever the light in the scene.
GameObject* Glow(const char* name, Transform* parent, Vector3 position, Vector3 size, Color colour,
                 Materials& materials, Shape shape) {
    return Slab(name, parent, position, size, colour, materials, shape, "Unlit");
}

// A cylinder's mesh is two units high: its scale for a disc `height` thick.
Vector3 Disc(float diameter, float height) {
    // Disc(2.6, 0.3) gives the scale {2.6, 0.15, 2.6}.
    return {diameter, height / 2, diameter};
}

// One input pad with its emitter overhead and the pipe to the pod; `inward` is the pod's
// side (-1 or +1 along x). Returns the frame the input stands on.
Transform* BuildPad(const char* name, const char* place, Transform* model, float inward, Color glow,
                    Materials& materials) {
    // The pad lies opposite to `inward`: -1 places it at x = +3.8 with the pod towards negative x.
    Transform* pad = Node(name, model, {-inward * kPadX, 0, kPadZ})->transform();
    Slab("Plinth", pad, {0, kBaseTop + 0.15f, 0}, Disc(2.6f, 0.3f), kSteel, materials,
         Shape::Cylinder);
    Glow("Ring", pad, {0, kPadTop - 0.005f, 0}, Disc(2.3f, 0.01f), glow, materials,
         Shape::Cylinder);
    // Ends 0.003 above the glowing ring and is narrower, 1.8 against 2.3, so only the ring's outer
    // edge shows around it.
    Slab("Inner", pad, {0, kPadTop - 0.002f, 0}, Disc(1.8f, 0.01f), kDarkSteel, materials,
         Shape::Cylinder);

    Slab("Post", pad, {0, kBaseTop + 1.6f, kPostZ}, {0.35f, 3.2f, 0.35f}, kDarkSteel, materials);
    // The length is 1.4 + 0.2 = 1.6, centred halfway, so the arm reaches from just behind the post
    // to just past the pad's centre, above the emitter.
    Slab("Arm", pad, {0, 3.35f, kPostZ / 2}, {0.3f, 0.25f, -kPostZ + 0.2f}, kDarkSteel, materials);
    // Turned upside down to aim at the pad.
    Slab("Emitter", pad, {0, 3.05f, 0}, {1.0f, 0.5f, 1.0f}, kSteel, materials, Shape::Cone)
        ->transform()
        ->SetLocalEulerAngles({180, 0, 0});
    Slab("Lens", pad, {0, 2.8f, 0}, Vector3::one() * 0.4f, kGlass, materials, Shape::Sphere);
    Glow("LensGlow", pad, {0, 2.8f, 0}, Vector3::one() * 0.46f, glow, materials, Shape::Sphere)
        ->SetActive(false);
    // Fills the space from the pad's top at 0.56 to 2.78, just under the lens centre: 2.22 high
    // and centred at 1.67. The pad's own colour at 0.28 opacity lets the input show through.
    GameObject* beam =
        Slab("Beam", pad, {0, (kPadTop + 2.78f) / 2, 0}, Disc(1.7f, 2.78f - kPadTop),
             {glow.r, glow.g, glow.b, 0.28f}, materials, Shape::Cylinder, "Transparent");
    // Starts hidden, as do the lens glow and the orb; the clip switches them on and off.
    beam->SetActive(false);

    // From the pad's centre to the pedestal's side: 3.8 - 1.7 = 2.1. The orb's path in OutputClip
    // uses the same difference.
    const float pipeLength = kPadX - kPedestalRadius;
    // The quarter turn about z lays the cylinder along x, so its y scale sets the length: 1.05
    // gives 2.1.
    Slab("Pipe", pad, {inward * pipeLength / 2, kPipeY, kPostZ}, {0.3f, pipeLength / 2, 0.3f},
         kCopper, materials, Shape::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({0, 0, 90});
    Slab("Flange", pad, {inward * pipeLength, kPipeY, kPostZ}, {0.42f, 0.06f, 0.42f}, kSteel,
         materials, Shape::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({0, 0, 90});
    Glow("Orb", pad, {0, 3.1f, kOrbZ}, Vector3::one() * 0.55f, glow, materials, Shape::Sphere)
        ->SetActive(false);

    // The clip moves, spins and shrinks this frame and not the animal, so whatever stands on it
    // follows without curves of its own.
    GameObject* frame = Node(place, pad, {0, kPadTop, 0});
    return frame->transform();
}

// The pedestal with the lift, the hood that lifts off it on the gantry, the console in
// front and the exhaust stacks behind. Returns the frame the result stands on.
Transform* BuildPod(Transform* model, Materials& materials) {
    Transform* pod = Node("Pod", model, {0, 0, kPodZ})->transform();
    Slab("Pedestal", pod, {0, (kBaseTop + kPedestalTop) / 2, 0},
         Disc(2 * kPedestalRadius, kPedestalTop - kBaseTop), kSteel, materials, Shape::Cylinder);
    Glow("PedestalBand", pod, {0, 0.85f, 0}, Disc(2 * kPedestalRadius + 0.06f, 0.06f), kOutputGlow,
         materials, Shape::Cylinder);

    // Its origin is the pedestal's top, the height from which the clip's lift curve starts; the
    // platform, the burst and the stand ride along as children.
    Transform* lift = Node("Lift", pod, {0, kPedestalTop, 0})->transform();
    // The column under the platform hides in the pedestal until the lift rises.
    Slab("Column", lift, {0, -0.5f, 0}, Disc(1.6f, 1.0f), kSteel, materials, Shape::Cylinder);
    Slab("Platform", lift, {0, 0.03f, 0}, Disc(2.6f, 0.06f), kDarkSteel, materials,
         Shape::Cylinder);
    Glow("PlatformGlow", lift, {0, 0.02f, 0}, Disc(2.75f, 0.03f), kOutputGlow, materials,
         Shape::Cylinder)
        ->SetActive(false);
    // A flat disc of diameter 1, so the clip's x and z scales are its diameter directly.
    Slab("Burst", lift, {0, 0.07f, 0}, Disc(1, 0.01f), {1, 0.95f, 0.75f, 0.45f}, materials,
         Shape::Cylinder, "Transparent")
        ->SetActive(false);
    // Level with the platform's upper face: centre 0.03 plus half of its 0.06 thickness.
    GameObject* stand = Node("placeAnimal_final", lift, {0, 0.06f, 0});

    // The gantry the hood rides on, with the spinning coil on top.
    for (float side : {-1.0f, 1.0f})
        Slab(side < 0 ? "PillarL" : "PillarR", pod, {side * 2.05f, 4.2f, 0}, {0.35f, 7.9f, 0.5f},
             kDarkSteel, materials);
    Slab("TopBeam", pod, {0, 8.1f, 0}, {4.6f, 0.4f, 0.6f}, kDarkSteel, materials);
    // Its own node, so that turning it swings the bar and both glowing tips round the rod.
    Transform* coil = Node("Coil", pod, {0, 8.3f, 0})->transform();
    Slab("Rod", coil, {0, 0.3f, 0}, {0.14f, 0.3f, 0.14f}, kCopper, materials, Shape::Cylinder);
    Slab("Bar", coil, {0, 0.6f, 0}, {1.8f, 0.1f, 0.1f}, kCopper, materials);
    Glow("TipA", coil, {0.9f, 0.6f, 0}, Vector3::one() * 0.3f, kFirstGlow, materials,
         Shape::Sphere);
    Glow("TipB", coil, {-0.9f, 0.6f, 0}, Vector3::one() * 0.3f, kSecondGlow, materials,
         Shape::Sphere);

    // The hood, from its bottom edge: four walls, the roof, a porthole and the relay lamps.
    Transform* hood = Node("Hood", pod, {0, kPedestalTop, 0})->transform();
    // `inner` is the distance of a wall's centre: 1.8 - 0.1 = 1.7 puts the outer faces at exactly
    // kHoodHalf, where the stripe, porthole and lamps are attached.
    const float wall = 0.2f, mid = kHoodHeight / 2, inner = kHoodHalf - wall / 2;
    Slab("Back", hood, {0, mid, -inner}, {2 * kHoodHalf, kHoodHeight, wall}, kHoodPaint, materials);
    Slab("Front", hood, {0, mid, inner}, {2 * kHoodHalf, kHoodHeight, wall}, kHoodPaint, materials);
    Slab("Left", hood, {-inner, mid, 0}, {wall, kHoodHeight, 2 * kHoodHalf}, kHoodPaint, materials);
    Slab("Right", hood, {inner, mid, 0}, {wall, kHoodHeight, 2 * kHoodHalf}, kHoodPaint, materials);
    Slab("Roof", hood, {0, kHoodHeight + 0.15f, 0},
         {2 * kHoodHalf + 0.3f, 0.3f, 2 * kHoodHalf + 0.3f}, kSteel, materials);
    Slab("Stripe", hood, {0, 0.25f, kHoodHalf + 0.01f}, {2 * kHoodHalf, 0.3f, 0.02f}, kHazard,
         materials);
    for (float side : {-1.0f, 1.0f})
        Slab(side < 0 ? "GuideL" : "GuideR", hood, {side * (kHoodHalf + 0.04f), 0.6f, 0},
             {0.08f, 0.8f, 0.7f}, kSteel, materials);
    Slab("PortholeRim", hood, {0, 1.7f, kHoodHalf + 0.01f}, Disc(1.5f, 0.04f), kSteel, materials,
         Shape::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    Slab("Porthole", hood, {0, 1.7f, kHoodHalf + 0.03f}, Disc(1.25f, 0.04f), kGlass, materials,
         Shape::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < kLampCount; ++i) {
        // Left to right as seen from the front.
        const Vector3 at{1.25f - 0.5f * static_cast<float>(i), 2.85f, kHoodHalf + 0.04f};
        // The dark bulb stays in place; the slightly larger glow, 0.27 against 0.22, encloses it
        // once the clip turns it on.
        Slab("Bulb", hood, at, Vector3::one() * 0.22f, kLampOff, materials, Shape::Sphere);
        // OutputClip builds the same names, "Lamp0" to "Lamp5", to reach these nodes.
        const std::string lamp = "Lamp" + std::to_string(i);
        Glow(lamp.c_str(), hood, at, Vector3::one() * 0.27f, kLampOn, materials, Shape::Sphere)
            ->SetActive(false);
    }

    // The console in front, its panel tilted towards the operator.
    Slab("Console", model, {0, kBaseTop + 0.3f, 1.75f}, {1.6f, 0.6f, 0.6f}, kSteel, materials);
    Transform* panel = Node("ConsolePanel", model, {0, kBaseTop + 0.63f, 1.75f})->transform();
    // The panel's parts are children of the tilted node, so they are placed in its plane.
    panel->SetLocalEulerAngles({-25, 0, 0});
    Slab("Face", panel, {0, 0, 0}, {1.6f, 0.08f, 0.7f}, kDarkSteel, materials);
    // Each pad's key on its own side.
    const Color keys[] = {kSecondGlow, kRed, kFirstGlow};
    // Key 0 lands at x = -0.45, the second pad's side, the red one in the middle and key 2 at
    // +0.45, the first pad's side.
    for (int i = 0; i < 3; ++i)
        Glow("Key", panel, {-0.45f + 0.45f * static_cast<float>(i), 0.05f, 0.05f},
             Disc(0.2f, 0.04f), keys[i], materials, Shape::Cylinder);

    // Two exhaust stacks behind the pod.
    for (float side : {-1.0f, 1.0f}) {
        // The stack on the +x side is the taller one; BuildMixMachine sets the smoke just above
        // its cap.
        const float height = side > 0 ? 3.2f : 2.4f;
        Slab("Stack", model, {side * 1.2f, kBaseTop + height / 2, kPodZ - 2.2f}, Disc(0.5f, height),
             kDarkSteel, materials, Shape::Cylinder);
        Slab("StackCap", model, {side * 1.2f, kBaseTop + height, kPodZ - 2.2f}, Disc(0.66f, 0.1f),
             kSteel, materials, Shape::Cylinder);
    }
    return stand->transform();
}

// The base everything stands on, with a hazard edge at its front.
void BuildBase(Transform* model, Materials& materials) {
    // The depth is 2.5 + 3.5 = 6, centred at z = -0.5.
    constexpr float width = 12.4f, front = 2.5f, back = -3.5f;
    Slab("Base", model, {0, kBaseTop / 2, (front + back) / 2}, {width, kBaseTop, front - back},
         kDarkSteel, materials);
    Slab("Edge", model, {0, kBaseTop + 0.01f, front - 0.15f}, {width, 0.02f, 0.2f}, kHazard,
         materials);
    // Twelve dashes one unit apart, from x = -5.5 to 5.5. They end 0.005 above the yellow edge so
    // the two surfaces do not coincide.
    for (int i = 0; i < 12; ++i)
        Slab("Dash", model, {-5.5f + static_cast<float>(i), kBaseTop + 0.015f, front - 0.15f},
             {0.35f, 0.02f, 0.21f}, kDarkSteel, materials);
}

// Shows the node at `path` from `on` until `off`. The key at 0 hides it at the start as well, so
// rewinding the clip restores the hidden state; the times must satisfy 0 < on < off.
void Pulse(engine::AnimationClip& clip, const std::string& path, float on, float off) {
    clip.SetCurve(path, AnimatedProperty::Active,
                  AnimationCurve::Stepped({{0, 0}, {on, 1}, {off, 0}}));
}

// The inputs are beamed up into the emitters and sent down the pipes as glowing orbs;
// the hood shakes with the charge, lifts at the chime, and the lift turns the new animal
// once round on the pedestal. The relay lamps light one at each click.
engine::AnimationClipPtr OutputClip() {
    // ClampForever holds the last pose after the end, so the hood stays up over the new animal.
    auto clip = std::make_shared<engine::AnimationClip>(kMixMachineOutputClip,
                                                        engine::WrapMode::ClampForever);
    // Each row repeats what BuildMixMachine passes to BuildPad: the pad's node, its stand and the
    // direction of the pod. A sign that differs would send the orb away from the pod.
    for (const auto& [pad, place, inward] : {std::tuple{"Model/Pad1", "placeAnimal_1", -1.0f},
                                             std::tuple{"Model/Pad2", "placeAnimal_2", 1.0f}}) {
        const std::string root(pad);
        Pulse(*clip, root + "/LensGlow", 0.05f, 1.7f);
        Pulse(*clip, root + "/Beam", 0.1f, 1.6f);
        // Opens to the built diameter of 1.7, narrows a little while the input rises, and closes
        // to 0.1 just as the pulse hides the beam at 1.6 s. X and z share the curve to keep it
        // round.
        const AnimationCurve beamWidth =
            AnimationCurve::Smooth({{0.1f, 0.2f}, {0.35f, 1.7f}, {1.3f, 1.5f}, {1.6f, 0.1f}});
        clip->SetCurve(root + "/Beam", AnimatedProperty::LocalScaleX, beamWidth);
        clip->SetCurve(root + "/Beam", AnimatedProperty::LocalScaleZ, beamWidth);

        const std::string input = root + "/" + place;
        // The input rises from the pad towards the lens while it shrinks to a fiftieth of its size
        // by 1.45 s, and turns one and a half times.
        clip->SetCurve(input, AnimatedProperty::LocalPositionY,
                       AnimationCurve::Smooth({{0.3f, kPadTop}, {1.4f, 2.3f}}));
        const AnimationCurve shrink = AnimationCurve::Smooth({{0.4f, 1}, {1.45f, 0.02f}});
        clip->SetCurve(input, AnimatedProperty::LocalScaleX, shrink);
        clip->SetCurve(input, AnimatedProperty::LocalScaleY, shrink);
        clip->SetCurve(input, AnimatedProperty::LocalScaleZ, shrink);
        clip->SetCurve(input, AnimatedProperty::LocalEulerY,
                       AnimationCurve::Smooth({{0.3f, 0}, {1.45f, 540}}));

        const std::string orb = root + "/Orb";
        // Appears at 1.25 s, before the input has quite vanished, and goes out at 2.1 s, shortly
        // after reaching the pedestal.
        Pulse(*clip, orb, 1.25f, 2.1f);
        // Two legs that share the time 1.6 s: first down the post from 3.1 to the pipe's height,
        // then 2.1 along the pipe, to -2.1 for the first pad and +2.1 for the second.
        clip->SetCurve(orb, AnimatedProperty::LocalPositionY,
                       AnimationCurve::Linear({{1.25f, 3.1f}, {1.6f, kPipeY}}));
        clip->SetCurve(
            orb, AnimatedProperty::LocalPositionX,
            AnimationCurve::Linear({{1.6f, 0}, {2.05f, inward * (kPadX - kPedestalRadius)}}));
    }

    // Unlike Pulse there is no closing key, so a lamp that has lit stays on to the end.
    for (int i = 0; i < kLampCount; ++i)
        clip->SetCurve(
            "Model/Pod/Hood/Lamp" + std::to_string(i), AnimatedProperty::Active,
            AnimationCurve::Stepped({{0, 0}, {0.02f + kClickInterval * static_cast<float>(i), 1}}));
    // The angles add up: half a turn by 1.2 s, two full turns more by the chime at 900 degrees,
    // then one slower turn to the end.
    clip->SetCurve(
        "Model/Pod/Coil", AnimatedProperty::LocalEulerY,
        AnimationCurve::Smooth({{0, 0}, {1.2f, 180}, {kChime, 900}, {kClipLength, 1260}}));
    // The swing grows from 0.025 to 0.04 and is back at 0 at the chime, so the hood rises straight
    // from its centre.
    clip->SetCurve("Model/Pod/Hood", AnimatedProperty::LocalPositionX,
                   AnimationCurve::Linear({{1.2f, 0},
                                           {1.3f, 0.025f},
                                           {1.4f, -0.025f},
                                           {1.5f, 0.03f},
                                           {1.6f, -0.03f},
                                           {1.7f, 0.035f},
                                           {1.8f, -0.035f},
                                           {1.9f, 0.04f},
                                           {2.0f, -0.04f},
                                           {2.1f, 0.04f},
                                           {2.2f, -0.03f},
                                           {kChime, 0}}));
    const float raised = kPedestalTop + kHoodLift;
    // The hood overshoots to 4.45, drops to 4.2 and settles at 4.25, 0.9 s after the chime.
    clip->SetCurve("Model/Pod/Hood", AnimatedProperty::LocalPositionY,
                   AnimationCurve::Smooth({{kChime, kPedestalTop},
                                           {kChime + 0.6f, raised + 0.2f},
                                           {kChime + 0.75f, raised - 0.05f},
                                           {kChime + 0.9f, raised}}));
    Pulse(*clip, "Model/Pod/Lift/Burst", kChime, kChime + 0.5f);
    const AnimationCurve burst = AnimationCurve::Linear({{kChime, 0.5f}, {kChime + 0.5f, 4.5f}});
    clip->SetCurve("Model/Pod/Lift/Burst", AnimatedProperty::LocalScaleX, burst);
    clip->SetCurve("Model/Pod/Lift/Burst", AnimatedProperty::LocalScaleZ, burst);
    clip->SetCurve("Model/Pod/Lift/PlatformGlow", AnimatedProperty::Active,
                   AnimationCurve::Stepped({{0, 0}, {kChime, 1}}));
    // Starts 0.2 s after the hood, which is then already on its way up, and raises the stand from
    // 1.05 to 1.85.
    clip->SetCurve("Model/Pod/Lift", AnimatedProperty::LocalPositionY,
                   AnimationCurve::Smooth(
                       {{kChime + 0.2f, kPedestalTop}, {kChime + 1.0f, kPedestalTop + kLiftRise}}));
    // A full 360 degrees, so the animal ends facing the way it started.
    clip->SetCurve("Model/Pod/Lift", AnimatedProperty::LocalEulerY,
                   AnimationCurve::Smooth({{kChime + 0.3f, 0}, {kChime + 1.6f, 360}}));
    // Set explicitly, as the show's final pose is measured back from the clip's end: 4.0 - 0.02 =
    // 3.98 s.
    clip->SetLength(kClipLength);
    return clip;
}

// A camera frame at `eye` looking at `target`, both in the machine's frame.
Transform* View(const char* name, Transform* machine, Vector3 eye, Vector3 target) {
    // The rotation comes from the direction target - eye, so the two points must differ.
    GameObject* view = Node(name, machine, eye);
    view->transform()->SetLocalRotation(engine::Quaternion::LookRotation(target - eye));
    return view->transform();
}

// The slot refers to the catalogue template while the visible copy stands on the frame, so both
// have to be cleared.
void Empty(engine::Ref<AnimalBody>& slot, const engine::Ref<Transform>& frame) {
    ClearStand(frame.get());
    slot = nullptr;
}

// Loads a slot: a pure animal of the template's species on the slot's pad, as a display copy.
void Fill(engine::Ref<AnimalBody>& slot, engine::Ref<Transform> MixMachine::*frameField,
          AnimalBody* bodyTemplate) {
    // The static callers have no machine of their own; the pad is chosen by a member pointer on
    // the session's current one.
    MixMachine* machine = MixMachine::slots().instance.get();
    if (!machine || !(machine->*frameField)) {
        engine::Log::Error("MixMachine: no machine with input pads in this scene");
        return;
    }
    const engine::Ref<Transform>& frame = machine->*frameField;
    // Done before the null check, so passing no template simply empties the slot, and a new pick
    // replaces the old copy instead of joining it.
    Empty(slot, frame);
    if (!bodyTemplate) return;
    slot = bodyTemplate;
    GameObject* copy = engine::Instantiate(*bodyTemplate->gameObject(), frame.get());
    auto* unit = copy ? copy->GetComponent<AnimalBody>() : nullptr;
    if (!unit) {
        engine::Log::Error("MixMachine: \"" + bodyTemplate->gameObject()->name() +
                           "\" made no animal for the slot");
        if (copy) engine::Destroy(copy);
        return;
    }
    // The head is joined to the body before Init, which therefore runs on the assembled animal. A
    // species without a head template is shown as a body alone.
    if (const AnimalHead* headTemplate = SpeciesUnits::GetAnimalHead(bodyTemplate->animal))
        if (GameObject* headCopy = engine::Instantiate(*headTemplate->gameObject()))
            if (auto* head = headCopy->GetComponent<AnimalHead>()) unit->Meger(*head);
    unit->Init();
    // Puts the copy at the frame's origin, on top of the pad, whatever placement the template had.
    copy->transform()->SetLocalPosition(Vector3::zero());
    copy->transform()->SetLocalRotation(engine::Quaternion::identity());
}

// Compares species numbers and not pointers, so another template of the same species matches too;
// an empty slot or a null template never does.
bool SameSpecies(const engine::Ref<AnimalBody>& slot, const AnimalBody* bodyTemplate) {
    return bodyTemplate && slot && slot->animal == bodyTemplate->animal;
}

}  // namespace

MixSlots& MixMachine::slots() {
    return SessionPart<MixSlots>();
}

void MixMachine::Awake() {
    // The machine that wakes last becomes the one the static methods use.
    slots().instance = this;
}

void MixMachine::Start() {
    stopSmoke();
}

engine::Animation* MixMachine::machineAnimation() const {
    return GetComponent<engine::Animation>();
}

void MixMachine::MixFirstAnimalBody(AnimalBody* bodyTemplate) {
    Fill(slots().animalBody1, &MixMachine::placeAnimal_1, bodyTemplate);
}

// The second pad's slot is the field `animalBody`, without a number; the first pad's is
// `animalBody1`.
void MixMachine::MixSecondAnimalBody(AnimalBody* bodyTemplate) {
    Fill(slots().animalBody, &MixMachine::placeAnimal_2, bodyTemplate);
}

void MixMachine::DestroyFirstAnimalBody() {
    MixSlots& s = slots();
    MixMachine* machine = s.instance.get();
    // With no machine an empty frame is passed, so the slot is still forgotten even though there
    // is no pad to clear.
    Empty(s.animalBody1, machine ? machine->placeAnimal_1 : engine::Ref<Transform>());
}

void MixMachine::DestroySecondAnimalBody() {
    MixSlots& s = slots();
    MixMachine* machine = s.instance.get();
    Empty(s.animalBody, machine ? machine->placeAnimal_2 : engine::Ref<Transform>());
}

void MixMachine::DestryAllAnimalBodyToMix() {
    DestroyFirstAnimalBody();
    DestroySecondAnimalBody();
}

// Gives 0, 1 or 2: a species loaded on both pads counts twice.
int MixMachine::CountInSlots(const AnimalBody* bodyTemplate) {
    const MixSlots& s = slots();
    return (SameSpecies(s.animalBody1, bodyTemplate) ? 1 : 0) +
           (SameSpecies(s.animalBody, bodyTemplate) ? 1 : 0);
}

bool MixMachine::IsInSlots(const AnimalBody* bodyTemplate) {
    return CountInSlots(bodyTemplate) > 0;
}

AnimalBody* MixMachine::GetAnimalBody1() {
    return slots().animalBody1.get();
}

AnimalBody* MixMachine::GetAnimalBody() {
    return slots().animalBody.get();
}

void MixMachine::InitNewAnimalObject(GameObject* unit) {
    MixMachine* machine = slots().instance.get();
    if (!machine || !machine->placeAnimal_final) {
        engine::Log::Error("MixMachine: no machine with an output pod in this scene");
        return;
    }
    // A null unit returns before the stand is cleared, so the previous result stays where it is.
    if (!unit) return;
    DestroyPreAnimalObject();
    PutOnStand(unit, machine->placeAnimal_final.get());
}

void MixMachine::DestroyPreAnimalObject() {
    MixMachine* machine = slots().instance.get();
    if (!machine) return;
    ClearStand(machine->placeAnimal_final.get());
}

void MixMachine::PlayMixMachine_OutPutAnim() {
    MixMachine* machine = slots().instance.get();
    engine::Animation* animation = machine ? machine->machineAnimation() : nullptr;
    // Playing at time 0 with speed 0 holds the machine in the clip's first pose: lamps and glows
    // off. The old result is removed below even when the clip cannot be played.
    if (animation && animation->Play(kMixMachineOutputClip)) {
        engine::AnimationState* state = animation->GetState(kMixMachineOutputClip);
        state->SetTime(0);
        state->SetSpeed(0);
    }
    DestroyPreAnimalObject();
}

void MixMachine::startSmoke() {
    if (engine::ParticleSystem* smoke = smokeEffect.get()) smoke->Play();
}

void MixMachine::stopSmoke() {
    if (engine::ParticleSystem* smoke = smokeEffect.get()) smoke->Stop();
}

// A coroutine that takes the animal by reference: both `u` and the machine must stay alive until
// the show is over.
engine::Routine MixMachine::DoMixAnimal(AnimalBody& u) {
    stopSmoke();
    engine::Animation* animation = machineAnimation();
    // A missing clip is only logged; the routine goes on and the slots are emptied as usual.
    if (!animation || !animation->GetState(kMixMachineOutputClip))
        engine::Log::Error(std::string("MixMachine: the machine has no \"") +
                           kMixMachineOutputClip + "\" clip to play");
    co_await PlayAnimalShow(animation, kMixMachineOutputClip, GetComponent<engine::AudioSource>(),
                            u, kFinalPoseBeforeEnd, false);
    // Only after the show, because the inputs have to stand on their pads while the beams draw
    // them up.
    DestroyFirstAnimalBody();
    DestroySecondAnimalBody();
}

// The Animation sits on the "MixMachine" object and the parts hang below its child "Model", which
// is why the clip's paths begin with "Model/".
MixMachine* BuildMixMachine(Transform* anchor) {
    GameObject* go = GameObject::Create("MixMachine", anchor);
    auto* machine = go->AddComponent<MixMachine>();
    Transform* root = go->transform();
    // One cache for the whole build, so equal parts of the base, the pads and the pod share
    // materials.
    Materials materials;
    Transform* model = Node("Model", root, Vector3::zero())->transform();
    BuildBase(model, materials);
    machine->placeAnimal_1 = BuildPad("Pad1", "placeAnimal_1", model, -1.0f, kFirstGlow, materials);
    machine->placeAnimal_2 = BuildPad("Pad2", "placeAnimal_2", model, 1.0f, kSecondGlow, materials);
    machine->placeAnimal_final = BuildPod(model, materials);

    // Smoke from the taller stack, for the menus to start when they want the machine busy.
    GameObject* smoke = Node("Smoke", model, {1.2f, kBaseTop + 3.3f, kPodZ - 2.2f});
    auto* particles = smoke->AddComponent<engine::ParticleSystem>();
    Smoke(*particles);
    // Neither the smoke, the clip nor the sound starts by itself; the menus and DoMixAnimal decide
    // when.
    particles->playOnAwake = false;
    particles->seed = 81;
    machine->smokeEffect = particles;

    auto* animation = go->AddComponent<engine::Animation>();
    animation->SetPlayAutomatically(false);
    animation->SetClip(OutputClip());
    auto* sound = go->AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip(ShowSound(kMachineSoundName));

    // Each pad seen from the front and a little towards the pod; the output from further
    // back, with the whole machine in the picture.
    for (const auto& [name, side, field] : {std::tuple{"camPos1", 1.0f, &MixMachine::camPos1},
                                            std::tuple{"camPos2", -1.0f, &MixMachine::camPos2}}) {
        // For the first pad at (3.8, 0.56, 0.9) the camera stands at (2.8, 2.66, 4.9) and looks at
        // (3.4, 1.26, 0.9); `side` mirrors this for the second pad.
        const Vector3 pad{side * kPadX, kPadTop, kPadZ};
        machine->*field = View(name, root, pad + Vector3{-side * 1.0f, 2.1f, 4.0f},
                               pad + Vector3{-side * 0.4f, 0.7f, 0});
    }
    machine->camPosFinal = View("camPosFinal", root, {0, 3.8f, 5.4f}, {0, 2.0f, kPodZ});
    return machine;
}

}  // namespace zarnoth
