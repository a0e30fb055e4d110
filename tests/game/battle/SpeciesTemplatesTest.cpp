/*
 * Checks that the shipped species.json yields working units. Each test loads it and passes the
 * rows to BuildSpeciesTemplates before asking SpeciesTable or SpeciesUnits for anything, because
 * those lookups are what the tests examine. An animal is identified throughout by its row index,
 * from 0 to animalNameCount - 1, and a pair of indices, body first and head second, describes a
 * pure or fused unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "battle/AnimationManager.h"
#include "battle/SpeciesClips.h"
#include "catalogue/SpeciesCatalogue.h"
#include "catalogue/SpeciesTable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace zarnoth::battle_test {
namespace {

// The catalogue and the units it is made into give every animal of the content, pure or
// fused, the same mass and life: an army weighed and counted from the catalogue is the army
// that fights.
TEST_F(BattleTest, TheCatalogueWeighsEveryAnimalAsItsUnitDoes) {
    BuildSpeciesTemplates(
        LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json"));
    // Stops the test on a mismatch, since both loops below take animalNameCount as the size of the
    // table.
    ASSERT_EQ(SpeciesTable::Count(), animalNameCount);
    for (int body = 0; body < animalNameCount; ++body)
        for (int head = 0; head < animalNameCount; ++head) {
            SCOPED_TRACE(std::to_string(body) + " with the head of " + std::to_string(head));
            const AnimalBody* bodyTemplate = SpeciesUnits::GetAnimalBody(body);
            const AnimalHead* headTemplate = SpeciesUnits::GetAnimalHead(head);
            EXPECT_EQ(SpeciesTable::GetMass(body, head),
                      SpeciesUnits::GetMass(bodyTemplate, headTemplate));
            EXPECT_EQ(SpeciesTable::GetPartLife(body, head),
                      SpeciesUnits::GetPartLife(bodyTemplate, headTemplate));
        }
    // A head index outside the table, whether -1 or one past the end, counts as no head and must
    // give the same result as a null head template.
    EXPECT_EQ(SpeciesTable::GetMass(0, -1),
              SpeciesUnits::GetMass(SpeciesUnits::GetAnimalBody(0), nullptr))
        << "a body without a head";
    EXPECT_EQ(SpeciesTable::GetPartLife(0, animalNameCount),
              SpeciesUnits::GetPartLife(SpeciesUnits::GetAnimalBody(0), nullptr));
    // A body index outside the table gives 0 even though head 0 is valid: without a body there is
    // nothing to weigh.
    EXPECT_EQ(SpeciesTable::GetMass(-1, 0), 0);
    EXPECT_EQ(SpeciesTable::GetPartLife(animalNameCount, 0), 0);
}

// Every shipped species builds a body and a head whose every part is a bone, with
// the clips the unit registers, and assembles into a unit.
TEST_F(BattleTest, EverySpeciesOfTheContentBuildsAUnit) {
    const auto rows =
        LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json");
    // Must hold before the loop, which reads rows[i] for every i below animalNameCount.
    ASSERT_EQ(rows.size(), static_cast<size_t>(animalNameCount));
    BuildSpeciesTemplates(rows);
    ASSERT_EQ(SpeciesUnits::rows().animals.size(), rows.size());
    for (int i = 0; i < animalNameCount; ++i) {
        SCOPED_TRACE(rows[size_t(i)].nameID);
        const SpeciesRow& row = rows[size_t(i)];
        AnimalBody* body = SpeciesUnits::GetAnimalBody(i);
        AnimalHead* head = SpeciesUnits::GetAnimalHead(i);
        ASSERT_TRUE(body && head);
        EXPECT_EQ(body->animal, i);
        EXPECT_EQ(head->animal, i);
        EXPECT_EQ(body->partlife, row.body.partlife);
        EXPECT_EQ(head->powerAgainst, row.head.powerAgainst);

        engine::GameObject* go = SpeciesUnits::MegerAnimal(i, i);
        ASSERT_TRUE(go);
        auto* unit = go->GetComponent<AnimalBody>();
        // Paths come in the order of the rig's parts, so bodyPaths[p] belongs to row.body.rig[p];
        // the leg check further down depends on this.
        const std::vector<std::string> bodyPaths = RigPaths(row.body.rig);
        for (const std::string& path : bodyPaths) {
            engine::Transform* part = go->transform()->Find(path);
            ASSERT_TRUE(part) << path;
            EXPECT_TRUE(part->gameObject()->GetComponent<engine::Collider>()) << path;
            EXPECT_TRUE(part->Find("mesh")->gameObject()->GetComponent<engine::MeshRenderer>());
        }
        AnimalHead* own = unit->GetSelectHead();
        ASSERT_TRUE(own);
        // Head paths start at the head's own transform, not at the unit's root as the body paths
        // do.
        for (const std::string& path : RigPaths(row.head.rig)) {
            engine::Transform* part = own->transform()->Find(path);
            ASSERT_TRUE(part) << path;
            EXPECT_TRUE(part->gameObject()->GetComponent<engine::Collider>()) << path;
        }
        // One collider for each rig part, with none left out or doubled: a body of 9 parts with a
        // head of 4 must list 13.
        EXPECT_EQ(unit->currentColliders.size(), row.body.rig.size() + row.head.rig.size());
        // Life starts at the average of the two parts, not their sum: a body of 120 with a head of
        // 80 gives 100.
        EXPECT_EQ(unit->life(), (row.body.partlife + row.head.partlife) / 2);
        EXPECT_TRUE(own->attackPoint);
        EXPECT_EQ(own->inehritedMaterial.size(), row.head.inehritedMaterial.size());

        engine::Animation* bodyPlayer = unit->animationManager->anim();
        for (const char* clip : {"idle", "walk", "attack", "jink"})
            EXPECT_TRUE(bodyPlayer->GetState(clip)) << clip;
        engine::Animation* headPlayer = own->animationManager->anim();
        for (const char* clip : {"idle", "attack"}) EXPECT_TRUE(headPlayer->GetState(clip)) << clip;
        // Every leg steps in the walk.
        for (size_t p = 0; p < row.body.rig.size(); ++p) {
            const RigPart& part = row.body.rig[p];
            // Only the top part of each leg is checked. With a torso, a thigh on it and a shin on
            // the thigh, the thigh is tested, while the shin is skipped because its parent is a
            // leg too. The parent is looked up for legs alone, so every leg part needs a valid
            // parentIndex.
            if (part.role != RigRole::leg ||
                row.body.rig[size_t(part.parentIndex)].role == RigRole::leg)
                continue;
            bool found = false;
            // One track is enough, but it must be on this leg's own path and have an euler[0] of
            // zero or more; a track for the leg without that does not count as a step.
            for (const auto& track : unit->anim_walk->tracks())
                found = found || (track.path == bodyPaths[p] && track.euler[0] >= 0);
            EXPECT_TRUE(found) << bodyPaths[p];
        }
    }
    // Runs three frames with the units of all species in the scene together, after the checks on
    // each one.
    Step(3);
}

// Puts a crow's head on an elephant's body and expects the head's inherited material slots to show
// the body's material.
TEST_F(BattleTest, ForeignHeadOnContentBodyTakesItsSkin) {
    BuildSpeciesTemplates(
        LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json"));
    AnimalBody* unit = SpeciesUnits::MegerAnimal(int(animalName::elephant), int(animalName::crow))
                           ->GetComponent<AnimalBody>();
    // Without this check, slots left null would equal a null body material and the loop would
    // pass.
    ASSERT_TRUE(unit->mainBodyMaterial);
    for (const MeshInehriteMaterial& slot : unit->GetSelectHead()->inehritedMaterial)
        EXPECT_EQ(slot.mesh->sharedMaterials()[size_t(slot.mat_index)], unit->mainBodyMaterial);
}

// The screenshot line-up: every pure species once, side by side.
TEST_F(BattleTest, LineUpStandsEveryPureSpeciesInARow) {
    BuildSpeciesTemplates(
        LoadSpeciesCatalogue(std::string(ZARNOTH_SOURCE_CONTENT_DIR) + "/species.json"));
    const auto units = LaySpeciesInRow({0, 0, 0}, 3);
    ASSERT_EQ(units.size(), static_cast<size_t>(animalNameCount));
    for (size_t i = 0; i < units.size(); ++i) {
        // Units stand 3 apart from the origin along X, so the one at index 4 is at x = 12.
        EXPECT_FLOAT_EQ(units[i]->transform()->position().x, 3.0f * float(i));
        // The head's animal matches the position in the row, so the line-up follows index order
        // with no species repeated or missing.
        EXPECT_EQ(units[i]->GetComponent<AnimalBody>()->GetSelectHead()->animal, int(i));
    }
    Step(10);
}

}  // namespace
}  // namespace zarnoth::battle_test
