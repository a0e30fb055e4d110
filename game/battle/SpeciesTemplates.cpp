/*
 * Turns rows of species data into unit templates: for each row it makes the materials, animation
 * clips and sound lists up front, then hands them to a template whose callback assembles the
 * objects on the root it receives. BuildSpeciesTemplates does this for a whole list and fills the
 * session's catalogue and template rows side by side, so one index names the same species in both.
 * LaySpeciesInRow reads those tables back and so needs them filled first. Within a rig, a part's
 * index ties together its object, material, anchors and skin slots.
 */
#include "battle/SpeciesTemplates.h"

#include <algorithm>
#include <map>
#include <string>

#include "battle/AnimalBody.h"
#include "battle/AnimalBodyView.h"
#include "battle/AnimalHead.h"
#include "battle/SpeciesClips.h"
#include "battle/SpeciesUnits.h"
#include "battle/UnitShape.h"
#include "catalogue/SpeciesTable.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zarnoth {

namespace {

// The switch has no default, so compiler warnings can point at a newly added shape; box, and any
// value outside the enumerators, falls through to the final return.
engine::Mesh::Primitive PrimitiveOf(RigShape shape) {
    switch (shape) {
        case RigShape::sphere:
            return engine::Mesh::Primitive::Sphere;
        case RigShape::capsule:
            return engine::Mesh::Primitive::Capsule;
        case RigShape::cylinder:
            return engine::Mesh::Primitive::Cylinder;
        case RigShape::cone:
            return engine::Mesh::Primitive::Cone;
        case RigShape::box:
            break;
    }
    return engine::Mesh::Primitive::Box;
}

// The bone of a part: a collider of the part's shape and size in the part's frame.
void AddBone(engine::GameObject& go, const RigPart& part) {
    const engine::Vector3 s = part.size;
    switch (part.shape) {
        case RigShape::sphere: {
            auto* c = go.AddComponent<engine::SphereCollider>();
            c->SetCenter(part.centre);
            // A sphere has one radius, so the largest side decides it: a size of (1, 2, 1) gives
            // radius 1, enclosing the part along its longest axis.
            c->SetRadius(std::max({s.x, s.y, s.z}) * 0.5f);
            break;
        }
        case RigShape::capsule:
        case RigShape::cylinder: {
            auto* c = go.AddComponent<engine::CapsuleCollider>();
            // The wider of x and z sets the radius, and y is the length, which is why the
            // direction below is axis 1.
            const float radius = std::max(s.x, s.z) * 0.5f;
            c->SetCenter(part.centre);
            c->SetRadius(radius);
            // A capsule cannot be shorter than its two end caps. Size (1, 0.5, 1) has radius 0.5,
            // so the height is raised from 0.5 to 1; size (0.4, 1, 0.2) has radius 0.2 and keeps
            // its height of 1.
            c->SetHeight(std::max(s.y, 2 * radius));
            c->SetDirection(1);
            break;
        }
        // A cone gets a box of its full size, so its collider is wider than the drawn shape
        // towards the tip.
        case RigShape::box:
        case RigShape::cone: {
            auto* c = go.AddComponent<engine::BoxCollider>();
            c->SetCenter(part.centre);
            c->SetSize(s);
            break;
        }
    }
}

// One material per colour of a rig, shared by every copy of the template.
std::vector<std::shared_ptr<engine::Material>> MaterialsOf(const std::vector<RigPart>& rig,
                                                           const std::string& prefix) {
    // Packs the four channels into one number to serve as a map key: channels 1, 2, 3, 4 become
    // 0x01020304. Colours that convert to the same Color32 therefore share a material, which keeps
    // the colour of the first part that asked for it.
    auto key = [](engine::Color c) {
        const engine::Color32 b = engine::Color32::From(c);
        return (b.r << 24) | (b.g << 16) | (b.b << 8) | b.a;
    };
    std::map<unsigned, std::shared_ptr<engine::Material>> byColour;
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const RigPart& part : rig) {
        // Indexing the map inserts an empty pointer for a new colour, so the size read for the
        // name below already counts it and numbering starts at 1.
        auto& mat = byColour[static_cast<unsigned>(key(part.colour))];
        if (!mat) {
            mat = std::make_shared<engine::Material>();
            mat->name = prefix + "_" + std::to_string(byColour.size());
            mat->SetColor(part.colour);
        }
        // Pushed for repeated colours too, so the result has one entry per part and BuildRig can
        // index it with the rig's own index.
        out.push_back(mat);
    }
    return out;
}

// Builds the parts of `rig` under `root`; returns the part objects in rig order.
std::vector<engine::GameObject*> BuildRig(
    engine::GameObject& root, const std::vector<RigPart>& rig,
    const std::vector<std::shared_ptr<engine::Material>>& mats) {
    std::vector<engine::GameObject*> parts;
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigPart& part = rig[i];
        // Only parts already built can be parents, so a rig must list a parent before its
        // children. A negative index, or one that points at this part or a later one, hangs the
        // part directly under the root: part 3 naming parent 5 finds just three objects built.
        engine::Transform* parent = part.parentIndex >= 0 && part.parentIndex < int(parts.size())
                                        ? parts[static_cast<size_t>(part.parentIndex)]->transform()
                                        : root.transform();
        engine::GameObject* go = engine::GameObject::Create(part.name, parent);
        go->transform()->SetLocalPosition(part.position);
        go->transform()->SetLocalEulerAngles(part.rotation);
        AddBone(*go, part);
        // Parts without a parent get a RagdollBone even when they are not flagged as bones.
        if (part.bone || part.parentIndex < 0) go->AddComponent<RagdollBone>();
        // The drawn shape sits on its own child so that the part's size scales the mesh alone;
        // scaling the part object would also stretch the child parts and the collider.
        // BuildHeadTemplate finds this child by the name "mesh", so the two must change together.
        engine::GameObject* mesh = engine::GameObject::Create("mesh", go->transform());
        mesh->transform()->SetLocalPosition(part.centre);
        mesh->transform()->SetLocalScale(part.size);
        mesh->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Mesh::Shared(PrimitiveOf(part.shape)));
        mesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mats[i]);
        parts.push_back(go);
    }
    return parts;
}

// Places an empty object in the frame of the part it belongs to, so it follows that part when it
// moves. An index outside the rig yields null, and the component's anchor field is then null as
// well.
engine::Transform* AddAnchor(const std::string& name, const RigAnchor& anchor,
                             const std::vector<engine::GameObject*>& parts) {
    if (anchor.partIndex < 0 || anchor.partIndex >= static_cast<int>(parts.size())) return nullptr;
    engine::GameObject* go =
        engine::GameObject::Create(name, parts[static_cast<size_t>(anchor.partIndex)]->transform());
    go->transform()->SetLocalPosition(anchor.position);
    go->transform()->SetLocalEulerAngles(anchor.rotation);
    return go->transform();
}

// Missing sounds are logged and skipped, so the result can be shorter than `names` and its
// positions need not match. Without a library it is empty and nothing is logged.
std::vector<engine::AudioClipPtr> ClipsOf(const std::vector<std::string>& names,
                                          engine::SoundLibrary* sounds) {
    std::vector<engine::AudioClipPtr> clips;
    if (!sounds) return clips;
    for (const std::string& name : names) {
        if (!sounds->Has(name)) {
            engine::Log::Warning("Species sound '" + name + "' is not in the sound library");
            continue;
        }
        if (engine::AudioClipPtr clip = sounds->Get(name)) clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace

std::shared_ptr<engine::Template> BuildBodyTemplate(const SpeciesRow& row) {
    const BodyData& data = row.body;
    const int animal = static_cast<int>(row.animal);
    auto mats = MaterialsOf(data.rig, row.nameID + "_body");
    // Stays null when the species names no main body material, and the AnimalBody then receives
    // that null.
    std::shared_ptr<engine::Material> skin;
    if (data.mainBodyMaterial) {
        skin = std::make_shared<engine::Material>();
        skin->name = data.mainBodyMaterial->name;
        skin->SetColor(data.mainBodyMaterial->colour);
    }
    const BodyClips clips = MakeBodyClips(data.rig, row.moves);
    const SpeciesMoves moves = row.moves;
    // The callback captures by value, and capturing the reference `data` copies the BodyData
    // itself, so the template does not depend on `row` staying alive. Materials and clips are
    // captured as shared pointers, so running the callback reuses them instead of making new ones.
    return std::make_shared<engine::Template>(
        row.nameID + "_body", [data, animal, mats, skin, clips, moves](engine::GameObject& root) {
            auto* body = root.AddComponent<AnimalBody>();
            body->animal = animal;
            body->partlife = data.partlife;
            body->scale = data.scale;
            body->mass = data.mass;
            body->moveSpeed = data.moveSpeed;
            body->rotateSpeed = data.rotateSpeed;
            body->moves = moves;
            body->animalType = data.animalType;
            body->mainBodyMaterial = skin;
            body->anim_idle = clips.idle;
            body->anim_walk = clips.walk;
            body->anim_attack = clips.attack;
            body->anim_jink = clips.jink;
            const auto parts = BuildRig(root, data.rig, mats);
            body->headPosition = AddAnchor("headPosition", data.headPosition, parts);
            root.AddComponent<AnimalBodyView>();
        });
}

std::shared_ptr<engine::Template> BuildHeadTemplate(const SpeciesRow& row,
                                                    engine::SoundLibrary* sounds) {
    const HeadData& data = row.head;
    const int animal = static_cast<int>(row.animal);
    auto mats = MaterialsOf(data.rig, row.nameID + "_head");
    const HeadClips clips = MakeHeadClips(data.rig, row.moves);
    auto attackSounds = ClipsOf(data.attack_s, sounds);
    auto dieSounds = ClipsOf(data.die_s, sounds);
    // ClipsOf is reused with a one-name list so that a missing hit sound gets the same warning;
    // the list is then empty and the head's hit sound is null.
    const std::vector<engine::AudioClipPtr> hitSounds =
        ClipsOf({HitSoundName(row.moves.family)}, sounds);
    const engine::AudioClipPtr hitSound = hitSounds.empty() ? nullptr : hitSounds.front();
    const SpeciesMoves moves = row.moves;
    // As with the body, the captures are copies, so neither `row` nor `sounds` is needed once the
    // template has been made.
    return std::make_shared<engine::Template>(
        row.nameID + "_head", [data, animal, mats, clips, attackSounds, dieSounds, hitSound,
                               moves](engine::GameObject& root) {
            auto* head = root.AddComponent<AnimalHead>();
            head->animal = animal;
            head->partlife = data.partlife;
            head->powerAgainst = data.powerAgainst;
            head->criticalHitProbability = data.criticalHitProbability;
            head->attackRadius = data.attackRadius;
            head->anim_idle = clips.idle;
            head->anim_attack = clips.attack;
            head->attack_s = attackSounds;
            head->die_s = dieSounds;
            head->hit_s = hitSound;
            head->moves = moves;
            const auto parts = BuildRig(root, data.rig, mats);
            head->attackPoint = AddAnchor("attackPoint", data.attackPoint, parts);
            // Slots refer to parts by rig index, so they can be resolved only after BuildRig. A
            // slot outside the rig is dropped, while one whose renderer is not found is still
            // added with a null mesh.
            for (const MaterialSlotData& slot : data.inehritedMaterial) {
                if (slot.partIndex < 0 || slot.partIndex >= static_cast<int>(parts.size()))
                    continue;
                engine::Transform* mesh =
                    parts[static_cast<size_t>(slot.partIndex)]->transform()->Find("mesh");
                MeshInehriteMaterial entry;
                entry.mesh =
                    mesh ? mesh->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
                entry.mat_index = slot.mat_index;
                head->inehritedMaterial.push_back(std::move(entry));
            }
        });
}

void BuildSpeciesTemplates(const std::vector<SpeciesRow>& rows, engine::SoundLibrary* sounds) {
    std::vector<SpeciesEntry>& entries = SpeciesTable::current().entries;
    std::vector<AnimalStruct>& animals = SpeciesUnits::rows().animals;
    // Both lists are replaced, not extended, so a repeated call leaves no duplicates. Pointers
    // obtained earlier from GetAnimalStructByIndex are invalid after this.
    entries.clear();
    animals.clear();
    entries.reserve(rows.size());
    animals.reserve(rows.size());
    for (const SpeciesRow& row : rows) {
        entries.push_back(SpeciesEntry::Of(row));
        // Each pass adds one element to both lists; skipping a row in just one of them would shift
        // every later index.
        animals.push_back({BuildBodyTemplate(row), BuildHeadTemplate(row, sounds)});
    }
}

std::vector<engine::GameObject*> LaySpeciesInRow(engine::Vector3 start, float spacing) {
    std::vector<engine::GameObject*> units;
    const int count = SpeciesTable::Count();
    for (int i = 0; i < count; ++i) {
        // The same index for body and head makes the pure species.
        engine::GameObject* unit = SpeciesUnits::MegerAnimal(i, i);
        if (!unit) continue;
        // The offset uses the species index, not the number of units made, so a species that fails
        // leaves a gap: with spacing 2, index 3 always stands 6 along X from `start`. The half
        // turn about Y makes the units face -Z.
        unit->transform()->SetPositionAndRotation(
            start + engine::Vector3::right() * (spacing * static_cast<float>(i)),
            engine::Quaternion::Euler(0, 180, 0));
        units.push_back(unit);
    }
    return units;
}

}  // namespace zarnoth
