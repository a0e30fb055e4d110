/*
 * Checks how the saved army and the first enemy wave are put on the battlefield when the arena
 * loads. Each test first sets up owned animals, saved spots, waves, ground or match settings, and
 * then calls GoTo, which runs the placement; settings made after it would come too late. Results
 * are read from the deployed list, from the units of each faction and from the log. Saved spots
 * are relative to the player's spawn point, which is armyPos1 unless the match is inverted.
 */
#include "ArmyFixture.h"
#include "army/DeployedAnimalLookup.h"
#include "battle/BattleGround.h"
#include "catalogue/FusedName.h"

namespace army_test {
namespace {

using zarnoth::AnimalBody;
using zarnoth::CTools;
using zarnoth::PersistenData;

class PlacementTest : public ArmyTest {};

TEST_F(PlacementTest, SavedArmyStandsAtThePlayersSpawnPoint) {
    Own(kDeer, kDeer, 1);
    Own(kDeer, kCrow, 1);
    Save(kDeer, kDeer, {2, 0, 3});
    Save(kDeer, kCrow, {-4, 0, 1});
    GoTo("arena");

    ASSERT_EQ(CTools::battle().deployedAnimals.size(), 2u);
    engine::Transform* spawn = Spawn("armyPos1");
    // The entries are taken by reference because FindByUnit is expected to return the address of
    // the entry in the list itself; a copy would have a different address.
    for (const zarnoth::DeployedAnimalInfo& info : CTools::battle().deployedAnimals) {
        AnimalBody* unit = info._deployedAnimal.get();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->faction, factionType::ally);
        // _resetPosition is kept in the spawn point's frame, so it is turned into world
        // coordinates before it is compared with the unit.
        EXPECT_TRUE(engine::Vector3::Distance(unit->transform()->position(),
                                              spawn->TransformPoint(info._resetPosition)) < 0.5f);
        EXPECT_EQ(zarnoth::DeployedAnimalLookup::FindByUnit(unit), &info);
    }
    EXPECT_EQ(CTools::battle().deployedAnimals[1]._bodyID, kDeer);
    EXPECT_EQ(CTools::battle().deployedAnimals[1]._headID, kCrow);
    // One deer is owned and one is placed, which leaves 1 - 1 = 0 to deploy.
    EXPECT_EQ(zarnoth::AnimalPlacer::GetAvailableCount(kDeer, kDeer), 0);
    EXPECT_EQ(PersistenData::records().settings->deployedArmy.size(), 2u);
    EXPECT_FALSE(engine::Log::Contains("An error has occurred"));
}

TEST_F(PlacementTest, EmptySavedArmyPlacesNoAllyAndLogsNothing) {
    GoTo("arena");
    EXPECT_TRUE(CTools::battle().deployedAnimals.empty());
    EXPECT_TRUE(Units(factionType::ally).empty());
    EXPECT_FALSE(engine::Log::Contains("ERROR"));
    EXPECT_FALSE(engine::Log::Contains("An error has occurred"));
}

TEST_F(PlacementTest, OneCopyTooManyKeepsTheOwnedCopiesAndEmptiesTheSavedArmy) {
    // Two deer are owned but three are saved, so the entry with index 2 is the first that cannot
    // be placed. The crow at index 3 is owned, yet it is not reached.
    Own(kDeer, kDeer, 2);
    Own(kCrow, kCrow, 1);
    Save(kDeer, kDeer, {0, 0, 0});
    Save(kDeer, kDeer, {2, 0, 0});
    Save(kDeer, kDeer, {4, 0, 0});
    Save(kCrow, kCrow, {6, 0, 0});
    GoTo("arena");

    EXPECT_EQ(LogCount("All " + zarnoth::GetNewName(animalName::deer, animalName::deer) +
                       " animals have already been deployed!"),
              1);
    EXPECT_TRUE(engine::Log::Contains(
        "An error has occurred, removing placed units... (index = 2) armyLen = 4\n"));
    // The two deer placed before the failure stay on the field, while the saved army is emptied.
    ASSERT_EQ(CTools::battle().deployedAnimals.size(), 2u);
    EXPECT_EQ(Units(factionType::ally).size(), 2u) << "the crow after the failure is not placed";
    EXPECT_TRUE(PersistenData::records().settings->deployedArmy.empty());
}

TEST_F(PlacementTest, SoldPairListsTheWholeSavedArmyAndFails) {
    Own(kDeer, kDeer, 1);
    Save(kDeer, kDeer);
    // This pair has no owned copy, so placement stops at index 1. The logged list still names all
    // three entries, body before head, including the one that was not tried.
    Save(kCrow, kDeer);
    Save(kDeer, kDeer);
    GoTo("arena");

    EXPECT_TRUE(engine::Log::Contains(
        "ERROR (animal not owned) array: deer.deer - crow.deer - deer.deer - "));
    EXPECT_TRUE(engine::Log::Contains("(index = 1) armyLen = 3"));
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 1u);
    EXPECT_TRUE(PersistenData::records().settings->deployedArmy.empty());
}

TEST_F(PlacementTest, EnemyWaveStandsInItsFormationAtTheOtherSpawnPoint) {
    // A scaled spawn point moves the player's units but not the enemy's.
    spawnScale = {2, 2, 2};
    Own(kDeer, kDeer, 1);
    Save(kDeer, kDeer, {3, 0, 2});
    Wave({{kCrow, kCrow}, {kDeer, kCrow}, {kCrow, kDeer}}, zarnoth::ArmyPlaceType::row);
    Wave({{kDeer, kDeer}});
    GoTo("arena");

    const std::vector<AnimalBody*> enemies = Units(factionType::enemy);
    ASSERT_EQ(enemies.size(), 3u) << "only the first wave is placed";
    engine::Transform* spawn = Spawn("armyPos2");
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 p =
            zarnoth::AnimalPlacer::GetFormationPosition(zarnoth::ArmyPlaceType::row, i, 3);
        // The expected spot uses the spawn point's right direction, which has length 1, and not
        // TransformPoint, so the scale of 2 does not enter. A row spreads the units along x alone,
        // so p.x is enough.
        const engine::Vector3 expected = spawn->position() + spawn->right() * p.x;
        const engine::Vector3 at = enemies[static_cast<std::size_t>(i)]->transform()->position();
        EXPECT_NEAR(at.x, expected.x, 0.3f) << "enemy " << i;
        EXPECT_NEAR(at.z, expected.z, 0.3f) << "enemy " << i;
    }
    EXPECT_EQ(CTools::battle().deployedAnimals.size(), 1u) << "enemies are not deployed animals";

    const engine::Vector3 ally =
        CTools::battle().deployedAnimals[0]._deployedAnimal->transform()->position();
    // The saved spot (3, 0, 2) is doubled by the scale to (6, 0, 4) and added to the spawn point
    // at z = -15, which gives x = 6 and z = -11.
    EXPECT_NEAR(ally.x, 6, 0.3f);
    EXPECT_NEAR(ally.z, -15 + 4, 0.3f);
}

// Units placed where the formation puts them inside a rock come out of it, and units
// placed on a hill stand on it.
TEST_F(PlacementTest, BothArmiesArePlacedOnTheGroundAndOutOfTheRocks) {
    // The ground is changed before GoTo so that the placement already finds the hill and the
    // rocks.
    zarnoth::BattleGround& ground = zarnoth::BattleGround::current();
    ground.hills.push_back({{0, 15}, 8, 2});
    // With both ends equal this rock is a circle around the player's spawn point, right on the
    // first deer's spot. The next one reaches from x = -6 to 6 at z = -11 and covers the second
    // deer, saved at (1, 0, 4) and so placed at (1, -11).
    ground.obstacles.push_back({{0, -15}, {0, -15}, 1.5f});
    ground.obstacles.push_back({{-6, -11}, {6, -11}, 0.5f});
    Own(kDeer, kDeer, 3);
    Save(kDeer, kDeer, {0, 0, 0});
    Save(kDeer, kDeer, {1, 0, 4});
    // Ends up at (-8, -15), which is 8 from the first rock and about 4.5 from the nearest end of
    // the second, so it must not be moved.
    Save(kDeer, kDeer, {-8, 0, 0});
    Wave({{kCrow, kCrow}, {kDeer, kCrow}, {kCrow, kDeer}}, zarnoth::ArmyPlaceType::row);
    GoTo("arena");

    const std::vector<AnimalBody*> allies = Units(factionType::ally);
    const std::vector<AnimalBody*> enemies = Units(factionType::enemy);
    ASSERT_EQ(allies.size(), 3u);
    ASSERT_EQ(enemies.size(), 3u);
    for (const std::vector<AnimalBody*>* side : {&allies, &enemies})
        for (AnimalBody* unit : *side) {
            const engine::Vector3 at = unit->transform()->position();
            SCOPED_TRACE(testing::Message() << "unit at " << at.x << ", " << at.z);
            const float footprint = zarnoth::GroundFootprint(*unit);
            // The gap is measured from the closest point of the rock and must cover the rock's
            // radius plus the unit's own footprint, so the unit's edge is outside as well as its
            // centre.
            for (const zarnoth::BattleGround::Obstacle& o : ground.obstacles)
                EXPECT_GE(engine::Vector2::Distance({at.x, at.z}, o.Closest({at.x, at.z})),
                          o.radius + footprint);
            EXPECT_NEAR(at.y, ground.StandingHeight(at.x, at.z, footprint), 1e-4f);
        }
    // The rocks moved the first two allies; the hill lifts every enemy of the row.
    EXPECT_GT(engine::Vector3::Distance(allies[0]->transform()->position(), {0, 0, -15}), 1.5f);
    // Shows that the hill is really under the enemies; on flat ground the height check above would
    // hold without testing anything.
    for (AnimalBody* enemy : enemies) EXPECT_GT(enemy->transform()->position().y, 1.0f);
    // The unit clear of everything stands where it was saved.
    EXPECT_NEAR(allies[2]->transform()->position().x, -8, 1e-4f);
    EXPECT_NEAR(allies[2]->transform()->position().y, 0, 1e-4f);
}

TEST_F(PlacementTest, InvertedMatchSwapsTheSpawnPointsAndTheCamera) {
    // The match setting is read while the arena is set up, so it has to be in place before GoTo.
    zarnoth::GameModeManager::match().playerSpawnPos = zarnoth::InvertType::inverted;
    Own(kDeer, kDeer, 1);
    Save(kDeer, kDeer);
    Wave({{kCrow, kCrow}});
    GoTo("arena");

    ASSERT_EQ(Units(factionType::ally).size(), 1u);
    ASSERT_EQ(Units(factionType::enemy).size(), 1u);
    EXPECT_GT(Units(factionType::ally)[0]->transform()->position().z, 10);
    EXPECT_LT(Units(factionType::enemy)[0]->transform()->position().z, -10);
    // The camera stands 8 behind and 8 to the right of armyPos2 (which faces -z), 5 up.
    engine::GameObject* camera = engine::GameObject::Find("GameCamera");
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 at = camera->transform()->position();
    // armyPos2 is at z = 15 and faces -z, so its right is -x and behind it is +z: x = 0 - 8 = -8
    // and z = 15 + 8 = 23.
    EXPECT_NEAR(at.x, -8, 1e-3f);
    EXPECT_NEAR(at.y, 5, 1e-3f);
    EXPECT_NEAR(at.z, 23, 1e-3f);
    EXPECT_LT(camera->transform()->forward().z, 0) << "it looks towards the enemy";
}

TEST_F(PlacementTest, BasePlacerOnlyWarns) {
    zarnoth::GameModeManager::match().gameMode = zarnoth::GameModeType::Multiplayer;
    Own(kDeer, kDeer, 1);
    Save(kDeer, kDeer);
    GoTo("arena");
    EXPECT_EQ(engine::GameObject::Find("Battlefield")->GetComponent<zarnoth::AnimalPlacer>(),
              nullptr)
        << "a multiplayer match brings no placer";
    // The base placer is added by hand because the multiplayer match brings none. Although the
    // player owns and has saved a deer, it must log its warning and deploy nothing.
    engine::GameObject::Find("Battlefield")->AddComponent<zarnoth::AnimalPlacer>();
    Step(2);
    EXPECT_TRUE(engine::Log::Contains("Shouldent go here"));
    EXPECT_TRUE(CTools::battle().deployedAnimals.empty());
}

}  // namespace
}  // namespace army_test
