#pragma once

#include <functional>
#include <vector>

#include "FakeUnitServices.h"
#include "GameFixture.h"
#include "battle/AnimalBody.h"
#include "battle/AnimalBodyView.h"
#include "battle/SpeciesTemplates.h"
#include "battle/SpeciesUnits.h"
#include "catalogue/SpeciesData.h"
#include "core/EventManager.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "localisation/Language.h"

namespace zarnoth::battle_test {

// A part of a fixture rig.
inline RigPart Part(std::string name, RigRole role, RigShape shape, engine::Vector3 size,
                    engine::Vector3 position, int parentIndex, engine::Color colour,
                    bool bone = false) {
    RigPart part;
    part.name = std::move(name);
    part.role = role;
    part.shape = shape;
    part.size = size;
    part.position = position;
    part.parentIndex = parentIndex;
    part.colour = colour;
    part.bone = bone;
    if (role == RigRole::leg) part.phase = 0.5f;
    return part;
}

// A small species: a torso with a leg and a neck, a skull with a jaw; the ragdoll's
// bones are the torso, the leg and the skull.
inline SpeciesRow FixtureSpecies(animalName animal, int bodyLife, int headLife, float scale,
                                 engine::Color skin) {
    SpeciesRow row;
    row.animal = animal;
    row.nameID = std::string(AnimalNameId(animal));
    row.body.partlife = bodyLife;
    row.body.scale = scale;
    row.body.mass = 60;
    row.body.animalType = MaterialType::fire;
    row.body.mainBodyMaterial = SkinData{row.nameID + "_skin", skin};
    row.body.rig = {
        Part("torso", RigRole::torso, RigShape::box, {0.4f, 0.4f, 1}, {0, 1, 0}, -1, skin),
        Part("leg", RigRole::leg, RigShape::capsule, {0.1f, 0.8f, 0.1f}, {0, -0.2f, 0.4f}, 0, skin,
             true),
        Part("neck", RigRole::neck, RigShape::capsule, {0.15f, 0.4f, 0.15f}, {0, 0.2f, 0.5f}, 0,
             skin),
    };
    row.body.headPosition = RigAnchor{"neck", 2, {0, 0.4f, 0}, {}};
    row.head.partlife = headLife;
    row.head.rig = {
        Part("skull", RigRole::skull, RigShape::sphere, {0.25f, 0.25f, 0.25f}, {}, -1, skin),
        Part("jaw", RigRole::jaw, RigShape::box, {0.1f, 0.05f, 0.2f}, {0, -0.1f, 0.1f}, 0,
             engine::Color::black()),
    };
    row.head.attackPoint = RigAnchor{"jaw", 1, {0, 0, 0.1f}, {}};
    row.head.inehritedMaterial = {MaterialSlotData{"skull", 0, 0}};
    return row;
}

// The floating texts the unit's view shows (none when it has no view, which fails).
inline const std::vector<DamageText>& TextsOf(const AnimalBody* unit) {
    static const std::vector<DamageText> none;
    const AnimalBodyView* view = AnimalBodyView::Of(*unit);
    EXPECT_TRUE(view) << "the unit has no view";
    return view ? view->damageTextList : none;
}

// An engine with physics and animation, an event bus, the battle's services handed down
// as a fake (`services`), and a catalogue of two fixture species (deer: life 100 + 50, scale 1.2;
// crow: life 80 + 60, scale 0.8).
class BattleTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::physics::Install(*engine);
        engine::animation::Install(*engine);
        UnitServices::Provide(&services);
        engine::GameObject::Create("events")->AddComponent<EventManager>();
        Language::currentlanguage(LanguageType::english);
        BuildSpeciesTemplates(
            {FixtureSpecies(animalName::deer, 100, 50, 1.2f, {0.6f, 0.4f, 0.2f, 1}),
             FixtureSpecies(animalName::crow, 80, 60, 0.8f, {0.1f, 0.1f, 0.1f, 1})});
    }
    void TearDown() override {
        SpeciesUnits::rows().animals.clear();
        GameTest::TearDown();
    }
    static AnimalBody* Unit(int body, int head, factionType faction = factionType::none) {
        engine::GameObject* go = SpeciesUnits::MegerAnimal(body, head);
        auto* unit = go ? go->GetComponent<AnimalBody>() : nullptr;
        if (unit) unit->Setfaction(faction);
        return unit;
    }

    FakeUnitServices services;
};

}  // namespace zarnoth::battle_test
