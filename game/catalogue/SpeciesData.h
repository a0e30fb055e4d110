#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/PowerData.h"
#include "core/GameTypes.h"
#include "engine/core/Math.h"

// One species as authored in content/species.json: the catalogue row, the
// values of its body and head templates, and the rigs of primitives the model
// builder turns into the species' body and head.
namespace zarnoth {

enum class RigShape { box, sphere, capsule, cylinder, cone };

// What a part is to the animal; the animation generator moves parts by role
// (legs step by their gait phase, wings flap, tails sway, the jaw bites).
enum class RigRole {
    // body
    torso,
    neck,
    leg,
    arm,
    tail,
    wing,
    fin,
    shell,
    hump,
    claw,
    spike,
    mane,
    pouch,
    // head
    skull,
    snout,
    beak,
    jaw,
    horn,
    antler,
    ear,
    eye,
    crest,
    tusk,
    trunk,
    tooth,
    wattle,
    antenna,
    nose,
    tongue,
};

// One primitive of a rig. A part is a joint: `position` and `rotation` (Euler
// degrees, Z then X then Y) place it in its parent's frame, Y up and Z forward,
// and the animation turns it about that point. Its primitive is the unit shape
// (box of side 1; sphere, cylinder, capsule and cone of diameter 1 and height 1
// along Y, the cone's tip at +Y) scaled by `size` and centred at `centre` in the
// part's own frame; the size does not scale the children. Lengths are metres at
// the species' natural size. The first part of a rig is its root and every
// other part hangs under a part listed before it.
struct RigPart {
    std::string name;
    RigRole role = RigRole::torso;
    RigShape shape = RigShape::box;
    engine::Vector3 size;
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 centre;
    engine::Color colour;
    std::string parent;    // empty for the root
    int parentIndex = -1;  // index of `parent` in the same rig, -1 for the root
    // Where in the walk or flap cycle (0 up to 1) the part moves; every leg has
    // one, wings, fins and tails may.
    std::optional<float> phase;
    // A bone of the ragdoll the unit becomes at its death; the other parts hang on the
    // nearest bone above them. The root of a rig always is one.
    bool bone = false;
};

// A point fixed to one part of a rig, with the turn that levels what hangs
// there (a head on a raised neck still looks forward).
struct RigAnchor {
    std::string part;
    int partIndex = 0;
    engine::Vector3 position;
    engine::Vector3 rotation;
};

// The skin a body lends to a foreign head.
struct SkinData {
    std::string name;
    engine::Color colour;
};

// A material slot of a head part that takes a foreign body's skin.
struct MaterialSlotData {
    std::string part;
    int partIndex = 0;
    int mat_index = 0;
};

struct BodyData {
    int mass = 70;
    int partlife = 100;
    float scale = 1.0f;
    MaterialType animalType = MaterialType::none;
    int moveSpeed = 50;
    int rotateSpeed = 50;
    std::optional<SkinData> mainBodyMaterial;
    RigAnchor headPosition;
    std::vector<RigPart> rig;
};

struct HeadData {
    int partlife = 100;
    powerData powerAgainst;
    int criticalHitProbability = 15;
    float attackRadius = 0.4f;
    RigAnchor attackPoint;
    std::vector<MaterialSlotData> inehritedMaterial;
    std::vector<std::string> attack_s;
    std::vector<std::string> die_s;
    std::vector<RigPart> rig;
};

// How a head strikes: the shape its blow sweeps and the motion of its clips.
enum class AttackFamily { bite, peck, charge, kick, claw, swing, breath, sting };
inline constexpr int attackFamilyCount = 8;

// The pace of a species: its head's attack (one every `attackInterval` seconds at most, the
// blow landing `windUp` seconds in, the motion settling `recovery` seconds after it) and its
// body's stride and side-step. A fused unit strikes at its head's pace and runs at its
// body's.
struct SpeciesMoves {
    AttackFamily family = AttackFamily::bite;
    float attackInterval = 0.9f;
    float windUp = 0.12f;
    float recovery = 0.48f;
    // Seconds of one walk cycle, and of one side-step.
    float walkCycle = 0.8f;
    float sideStep = 0.3f;
    // The attack clip runs from the start to the end of the recovery.
    float attackLength() const { return windUp + recovery; }
};

struct SpeciesRow {
    animalName animal = animalName::unknown;
    std::string nameID;
    int rarity = 1;
    int price = 20;
    SpeciesMoves moves;
    BodyData body;
    HeadData head;
};

// The names content uses for enumeration values. The parsers give nothing for
// a name the game does not know.
std::string_view AnimalNameId(animalName animal);    // "deer" ... "shark", "unknown"
std::string_view MaterialTypeId(MaterialType type);  // "fire" ... "rock", "none"
std::string_view RigShapeId(RigShape shape);
std::string_view RigRoleId(RigRole role);
std::string_view AttackFamilyId(AttackFamily family);  // "bite" ... "sting"
// The sound recipe of a blow of `family` landing ("hit_bite" ... "hit_sting").
std::string HitSoundName(AttackFamily family);
std::optional<MaterialType> ParseElement(std::string_view id);  // the four elements only
std::optional<RigShape> ParseRigShape(std::string_view id);
std::optional<RigRole> ParseRigRole(std::string_view id);
std::optional<AttackFamily> ParseAttackFamily(std::string_view id);

}  // namespace zarnoth
