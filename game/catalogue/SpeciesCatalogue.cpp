/*
 * Turns the species JSON into checked SpeciesRow values, stopping at the first fault.
 * LoadSpeciesCatalogue reads the text and ParseSpeciesCatalogue walks it from the root down
 * through rows, moves, bodies, heads and rigs, with one Parse function for each kind of object.
 * Each works on a Node, whose Fail reports the fault as a SpeciesCatalogueError. Code after a Fail
 * relies on it not returning, for example when it dereferences an optional that was just found
 * empty. Rigs are parsed before whatever refers to their parts, because part names are turned into
 * indices on the spot.
 */
#include "catalogue/SpeciesCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "catalogue/FusionRules.h"
#include "core/ContentNode.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"

namespace zarnoth {

namespace {

using nlohmann::json;
using namespace speciesLimits;

using Node = ContentNode<SpeciesCatalogueError>;

// The character ranges are spelled out, so the result does not depend on the locale. A capital
// letter, a dot or a path separator makes the name fail.
std::string SoundName(const Node& node) {
    const std::string name = node.String();
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) {
        node.Fail("a sound name is written in lower case letters, digits and '_', found " +
                  Quoted(name));
    }
    return name;
}

// Keeps the file's order and any repeated names. The result has at least one entry, so a caller
// may pick from it without checking for an empty list.
std::vector<std::string> SoundList(const Node& node) {
    const std::size_t count = node.ArraySize();
    if (count == 0) node.Fail("needs at least one sound");
    std::vector<std::string> sounds;
    for (std::size_t i = 0; i < count; ++i) sounds.push_back(SoundName(node.Element(i)));
    return sounds;
}

// Returns the position of the named part, or -1 when there is none. ParsePart refuses repeated
// names, so within a parsed rig a match is the only one.
int PartIndex(const std::vector<RigPart>& rig, std::string_view name) {
    for (std::size_t i = 0; i < rig.size(); ++i) {
        if (rig[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// `earlier` holds the parts of the same rig parsed so far. Both the name check and the parent
// lookup search only that list, so a parent's index is lower than its child's and the rig can't
// contain a loop. Code that walks the parts in order therefore meets each parent before its
// children.
RigPart ParsePart(const Node& node, const std::vector<RigPart>& earlier) {
    node.OnlyFields({"name", "role", "shape", "size", "position", "rotation", "centre", "colour",
                     "parent", "phase", "bone"});
    RigPart part;
    part.name = node.Field("name").String();
    if (const int other = PartIndex(earlier, part.name); other >= 0) {
        node.Field("name").Fail("part name " + Quoted(part.name) + " is already used by part " +
                                std::to_string(other));
    }
    const Node role = node.Field("role");
    const auto parsedRole = ParseRigRole(role.String());
    if (!parsedRole) role.Fail("unknown role " + Quoted(role.String()));
    part.role = *parsedRole;
    const Node shape = node.Field("shape");
    const auto parsedShape = ParseRigShape(shape.String());
    if (!parsedShape) {
        shape.Fail("unknown shape " + Quoted(shape.String()) +
                   " (box, sphere, capsule, cylinder or cone)");
    }
    part.shape = *parsedShape;
    part.size = node.Field("size").Vector(0.001f, maxPartSize);
    part.position = node.Field("position").Vector(-maxPartSize, maxPartSize);
    // Rotation, centre and bone may be left out; the part then keeps the defaults of RigPart.
    if (const auto rotation = node.OptionalField("rotation")) {
        part.rotation = rotation->Vector(-360.0f, 360.0f);
    }
    if (const auto centre = node.OptionalField("centre")) {
        part.centre = centre->Vector(-maxPartSize, maxPartSize);
    }
    part.colour = node.Field("colour").Colour();
    if (const auto bone = node.OptionalField("bone")) part.bone = bone->Bool();

    const auto parent = node.OptionalField("parent");
    if (earlier.empty()) {
        if (parent) parent->Fail("the first part is the root of the rig and has no parent");
    } else {
        if (!parent) node.Fail("missing field 'parent' (only the first part stands alone)");
        part.parent = parent->String();
        // The index is a position in the finished rig, so reordering or removing parts after
        // parsing would break these links.
        part.parentIndex = PartIndex(earlier, part.parent);
        if (part.parentIndex < 0) {
            parent->Fail("parent " + Quoted(part.parent) + " is not a part listed before this one");
        }
    }

    const auto phase = node.OptionalField("phase");
    if (phase) {
        const float value = phase->Float(0.0f, 1.0f);
        // The range above still admits 1, so the upper end is shut out here: 0.99 passes and 1
        // fails.
        if (value >= 1.0f) phase->Fail("a phase runs from 0 up to (not including) 1");
        // Parts other than legs may also give a phase, and it is checked in the same way; only a
        // leg is obliged to have one.
        part.phase = value;
    } else if (part.role == RigRole::leg) {
        node.Fail("missing field 'phase' (every leg has a gait phase)");
    }
    return part;
}

// Builds the rig in file order and checks that its first part has the role the caller needs: torso
// for a body, skull for a head.
std::vector<RigPart> ParseRig(const Node& node, RigRole rootRole) {
    const std::size_t count = node.ArraySize();
    if (count == 0) node.Fail("a rig needs at least one part");
    std::vector<RigPart> rig;
    // The rig is passed to ParsePart while it is still growing. The new part is appended only
    // after ParsePart returns, so a part can't be its own parent or clash with its own name.
    for (std::size_t i = 0; i < count; ++i) rig.push_back(ParsePart(node.Element(i), rig));
    // Checked after the whole rig is parsed, so a fault in a later part is reported before a wrong
    // root role. The count check above guarantees that front() exists.
    if (rig.front().role != rootRole) {
        node.Element(0).Field("role").Fail("the root part must be a " +
                                           std::string(RigRoleId(rootRole)) + ", found " +
                                           Quoted(RigRoleId(rig.front().role)));
    }
    return rig;
}

// Needs the finished rig, since the anchor may sit on whichever part it names. Without a rotation
// in the file, the anchor keeps its default one.
RigAnchor ParseAnchor(const Node& node, const std::vector<RigPart>& rig) {
    node.OnlyFields({"part", "position", "rotation"});
    RigAnchor anchor;
    const Node part = node.Field("part");
    anchor.part = part.String();
    anchor.partIndex = PartIndex(rig, anchor.part);
    if (anchor.partIndex < 0) part.Fail("no part named " + Quoted(anchor.part) + " in the rig");
    anchor.position = node.Field("position").Vector(-maxPartSize, maxPartSize);
    if (const auto rotation = node.OptionalField("rotation")) {
        anchor.rotation = rotation->Vector(-360.0f, 360.0f);
    }
    return anchor;
}

BodyData ParseBody(const Node& node) {
    node.OnlyFields({"mass", "partlife", "scale", "animalType", "moveSpeed", "rotateSpeed",
                     "mainBodyMaterial", "headPosition", "rig"});
    BodyData body;
    body.mass = node.Field("mass").Int(minMass, maxMass);
    body.partlife = node.Field("partlife").Int(minPartlife, maxPartlife);
    body.scale = node.Field("scale").Float(minScale, maxScale);
    const Node element = node.Field("animalType");
    const auto type = ParseElement(element.String());
    if (!type)
        element.Fail("unknown element " + Quoted(element.String()) + " (fire, water, air or rock)");
    body.animalType = *type;
    body.moveSpeed = node.Field("moveSpeed").Int(minMoveSpeed, maxMoveSpeed);
    body.rotateSpeed = node.Field("rotateSpeed").Int(minRotateSpeed, maxRotateSpeed);
    const Node skin = node.Field("mainBodyMaterial");
    // The field is read as a required one, but its value may be null, which leaves
    // mainBodyMaterial at its default. Otherwise both name and colour are needed.
    if (!skin.value().is_null()) {
        skin.OnlyFields({"name", "colour"});
        body.mainBodyMaterial =
            SkinData{skin.Field("name").String(), skin.Field("colour").Colour()};
    }
    // The rig must come first, because headPosition is looked up among its parts.
    body.rig = ParseRig(node.Field("rig"), RigRole::torso);
    body.headPosition = ParseAnchor(node.Field("headPosition"), body.rig);
    return body;
}

// All four elements are read as required fields, so the defaults of 15 in powerData don't stand in
// for a forgotten one.
powerData ParsePower(const Node& node) {
    node.OnlyFields({"fire", "water", "air", "rock"});
    powerData power;
    power.fire = node.Field("fire").Int(minPower, maxPower);
    power.water = node.Field("water").Int(minPower, maxPower);
    power.air = node.Field("air").Int(minPower, maxPower);
    power.rock = node.Field("rock").Int(minPower, maxPower);
    return power;
}

HeadData ParseHead(const Node& node) {
    node.OnlyFields({"partlife", "powerAgainst", "criticalHitProbability", "attackRadius",
                     "attackPoint", "inehritedMaterial", "attack_s", "die_s", "rig"});
    HeadData head;
    head.partlife = node.Field("partlife").Int(minPartlife, maxPartlife);
    head.powerAgainst = ParsePower(node.Field("powerAgainst"));
    head.criticalHitProbability = node.Field("criticalHitProbability").Int(0, 100);
    head.attackRadius = node.Field("attackRadius").Float(minAttackRadius, maxAttackRadius);
    // Parsed ahead of attackPoint and the material slots, which both refer to parts of this rig by
    // name.
    head.rig = ParseRig(node.Field("rig"), RigRole::skull);
    head.attackPoint = ParseAnchor(node.Field("attackPoint"), head.rig);
    const Node slots = node.Field("inehritedMaterial");
    // An empty array is accepted here, unlike in the sound lists, and gives a head with no
    // material slots.
    for (std::size_t i = 0; i < slots.ArraySize(); ++i) {
        const Node slot = slots.Element(i);
        slot.OnlyFields({"part", "mat_index"});
        MaterialSlotData data;
        const Node part = slot.Field("part");
        data.part = part.String();
        data.partIndex = PartIndex(head.rig, data.part);
        if (data.partIndex < 0)
            part.Fail("no part named " + Quoted(data.part) + " in the head rig");
        if (const auto index = slot.OptionalField("mat_index")) {
            // The range 0 to 0 means the index may be written out, but only as 0.
            data.mat_index = index->Int(0, 0);
        }
        head.inehritedMaterial.push_back(data);
    }
    head.attack_s = SoundList(node.Field("attack_s"));
    head.die_s = SoundList(node.Field("die_s"));
    return head;
}

SpeciesMoves ParseMoves(const Node& node) {
    node.OnlyFields({"family", "attackInterval", "windUp", "recovery", "walkCycle", "sideStep"});
    SpeciesMoves moves;
    const Node family = node.Field("family");
    const auto parsed = ParseAttackFamily(family.String());
    if (!parsed) {
        family.Fail("unknown attack family " + Quoted(family.String()) +
                    " (bite, peck, charge, kick, claw, swing, breath or sting)");
    }
    moves.family = *parsed;
    const Node interval = node.Field("attackInterval");
    moves.attackInterval = interval.Float(minAttackInterval, maxAttackInterval);
    moves.windUp = node.Field("windUp").Float(minWindUp, maxWindUp);
    moves.recovery = node.Field("recovery").Float(minRecovery, maxRecovery);
    // The separate ranges can't ensure this: a wind-up of 1 s and a recovery of 2 s are each
    // allowed, yet need 3 s, far more than an interval of 0.3 s. An exact fit passes. The fault is
    // reported at attackInterval, whichever of the three values is to blame.
    if (moves.attackLength() > moves.attackInterval) {
        interval.Fail("an attack's wind-up and recovery (" + Show(moves.attackLength()) +
                      " s) must fit in its interval (" + Show(moves.attackInterval) + " s)");
    }
    moves.walkCycle = node.Field("walkCycle").Float(minWalkCycle, maxWalkCycle);
    moves.sideStep = node.Field("sideStep").Float(minSideStep, maxSideStep);
    return moves;
}

// The row's position decides its species, and the `animal` field only has to agree with it.
// Swapped rows therefore fail instead of giving one species another's values.
SpeciesRow ParseRow(const Node& node, int index) {
    node.OnlyFields({"animal", "nameID", "rarity", "price", "moves", "body", "head"});
    SpeciesRow row;
    row.animal = static_cast<animalName>(index);
    const Node animal = node.Field("animal");
    const std::string id = animal.String();
    if (id != AnimalNameId(row.animal)) {
        animal.Fail("row " + std::to_string(index) + " must be " +
                    Quoted(AnimalNameId(row.animal)) + ", found " + Quoted(id) +
                    " (rows stand in species order)");
    }
    row.nameID = node.Field("nameID").String();
    row.rarity = node.Field("rarity").Int(1, maxAnimalRarity);
    row.price = node.Field("price").Int(minPrice, maxPrice);
    row.moves = ParseMoves(node.Field("moves"));
    row.body = ParseBody(node.Field("body"));
    row.head = ParseHead(node.Field("head"));
    return row;
}

}  // namespace

// Returns one row per species, so a row's index equals the number of its animalName. `text` must
// be the whole document, as it is parsed in one go before any field is checked.
std::vector<SpeciesRow> ParseSpeciesCatalogue(std::string_view text, std::string_view fileName) {
    json document;
    try {
        document = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& error) {
        // The JSON error is rethrown as the catalogue's own type, so callers need to catch only
        // one exception for both bad syntax and bad values.
        throw SpeciesCatalogueError(std::string(fileName) +
                                    ": not valid JSON: " + engine::Describe(error));
    }
    const Node root(fileName, document, "", UnknownFieldAt::object);
    root.OnlyFields({"species"});
    const Node species = root.Field("species");
    // Checked before any row is read, so a file with too many species is refused as well as one
    // with too few, and the loop below stays inside the array.
    if (species.ArraySize() != static_cast<std::size_t>(animalNameCount)) {
        species.Fail("expected " + std::to_string(animalNameCount) + " species, found " +
                     std::to_string(species.value().size()));
    }
    std::vector<SpeciesRow> rows;
    rows.reserve(animalNameCount);
    for (int i = 0; i < animalNameCount; ++i) rows.push_back(ParseRow(species.Element(i), i));
    return rows;
}

std::vector<SpeciesRow> LoadSpeciesCatalogue(const std::filesystem::path& file) {
    std::string text, error;
    // A failed read throws the same exception type as a bad value, using the text that
    // ReadOutsideFile put in `error`.
    if (!engine::ReadOutsideFile(file, engine::kContentFile, text, error))
        throw SpeciesCatalogueError(error);
    return ParseSpeciesCatalogue(text, file.string());
}

}  // namespace zarnoth
