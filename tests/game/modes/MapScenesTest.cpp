/*
 * Builds the real scenes in an engine with physics and checks that what is drawn and solid agrees
 * with the BattleGround the units move by. The main test loads each battle map, casts rays down
 * over the battle area and then places whole formations on it. Two more cover the menu's ground
 * layer and the screenshot entry point. The last two are about sharing between threads: a grading
 * table belongs to one run, while the parsed map descriptions are common to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "army/AnimalPlacer.h"
#include "battle/BattleGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "modes/MapScenes.h"
#include "session/GameSession.h"

namespace zarnoth {
namespace {

// The footprint of a small unit, and how far the look of a rock or wall may reach past
// what the units feel of it.
constexpr float kFootprint = 0.3f;
constexpr float kObstacleMargin = 0.3f;

// Measures from the obstacle's closest point, so one test serves round rocks and long walls. With
// a radius of 0.5 and a margin of 0.3, a point less than 0.8 away counts as near. A ground without
// obstacles gives false.
bool NearObstacle(const BattleGround& ground, float x, float z, float margin) {
    for (const BattleGround::Obstacle& o : ground.obstacles)
        if (engine::Vector2::Distance({x, z}, o.Closest({x, z})) < o.radius + margin) return true;
    return false;
}

// Fixture that adds physics to the game's engine, which the ray casts need, and a helper that
// loads a scene by name.
class MapScenes : public testing_support::GameTest {
  protected:
    // The base goes first because Install works on the engine that the base class provides.
    void SetUp() override {
        GameTest::SetUp();
        engine::physics::Install(*engine);
    }
    // Loading only starts with the call and finishes over the following frames, hence the steps
    // before the name is checked. A failed assertion here leaves only this helper, so the calling
    // test goes on with the wrong scene.
    void Load(const std::string& scene) {
        engine->LoadSceneAsync(scene);
        Step(4);
        ASSERT_EQ(engine->activeSceneName(), scene);
    }
};

TEST_F(MapScenes, EveryMapSceneHasItsSpawnPointsAndTheGroundItDescribesToFightOn) {
    int hooked = 0;
    // The hook runs when a map scene is built, not at registration. It holds a reference to the
    // local counter, so scenes must not be built through it after this test returns.
    ASSERT_TRUE(RegisterMapScenes(*engine, [&](const MapSceneObjects& o) {
        ++hooked;
        EXPECT_EQ(o.armyPos1->parent(), o.battlefield->transform());
    }));
    for (int i = 0; i < placerStateTypeCount; ++i) {
        const std::string& scene = MapSceneNames()[static_cast<size_t>(i)];
        SCOPED_TRACE(scene);
        Load(scene);
        // An exact count shows that the hook ran once for this load, neither skipped nor repeated.
        EXPECT_EQ(hooked, i + 1);
        engine::GameObject* battlefield = engine::GameObject::Find(sceneNames::battlefield);
        ASSERT_NE(battlefield, nullptr);
        engine::Transform* pos1 = battlefield->transform()->Find(sceneNames::armyPos1);
        engine::Transform* pos2 = battlefield->transform()->Find(sceneNames::armyPos2);
        ASSERT_NE(pos1, nullptr);
        ASSERT_NE(pos2, nullptr);
        ASSERT_NE(engine::GameObject::Find(sceneNames::cameraStart), nullptr);
        // The armies face each other.
        EXPECT_GT(engine::Vector3::Dot(pos1->forward(), pos2->position() - pos1->position()), 0);
        // A positive dot product asks only for less than 90 degrees between the look direction and
        // the line to the other army, so a spawn point may be turned a little.
        EXPECT_GT(engine::Vector3::Dot(pos2->forward(), pos1->position() - pos2->position()), 0);

        // Straight down over the whole battle area, away from its rocks and walls, the
        // first thing hit is the ground the units stand on: the floor at the spawn points'
        // height, or a hill of the map's terrain. No hole, no bump, no prop in the way.
        const float floor = pos1->position().y;
        const BattleGround& ground = BattleGround::current();
        // A map without terrain leaves the BattleGround empty with floor 0, whatever height its
        // spawn points have. That is why the expected height below falls back to the spawn point's
        // height.
        EXPECT_EQ(ground.floor, ground.empty() ? 0 : floor);
        int misses = 0, bumps = 0;
        for (float x = -kBattleAreaHalfSize; x <= kBattleAreaHalfSize; x += 1.25f)
            for (float z = -kBattleAreaHalfSize; z <= kBattleAreaHalfSize; z += 1.25f) {
                // The visible rock or wall may reach a little past its felt radius, and a ray
                // there would hit its side or top instead of the ground.
                if (NearObstacle(ground, x, z, kObstacleMargin)) continue;
                engine::RaycastHit hit;
                // The ray starts 40 above the floor and reaches 40 below it. On a miss hit holds
                // nothing usable, so the loop moves on before reading it.
                if (!engine::Physics::Raycast({x, floor + 40, z}, {0, -1, 0}, hit, 80)) {
                    ++misses;
                    continue;
                }
                const float expected = ground.empty() ? floor : ground.HeightAt(x, z);
                if (std::fabs(hit.point.y - expected) > kBattleAreaFlatness) {
                    ++bumps;
                    ADD_FAILURE() << "ground at (" << x << ", " << z << ") is " << hit.point.y
                                  << " on '" << hit.transform()->gameObject()->name()
                                  << "', the units stand at " << expected;
                }
            }
        EXPECT_EQ(misses, 0);
        EXPECT_EQ(bumps, 0);

        // Every unit of every formation on both sides stands on the ground as it is: out
        // of the rocks and walls, with nothing solid over its feet.
        for (engine::Transform* spawn : {pos1, pos2})
            for (int type = 0; type < armyPlaceTypeCount; ++type)
                for (int count : {1, 7, 20, 40})
                    for (int i = 0; i < count; ++i) {
                        const engine::Vector3 p = AnimalPlacer::GetFormationPosition(
                            static_cast<ArmyPlaceType>(type), i, count);
                        // A formation position is local to the army: x runs along the spawn
                        // point's right and z along its forward, so the second army comes out
                        // turned to face the first. Place then gives the spot where a unit of this
                        // footprint really stands.
                        const engine::Vector3 at = ground.Place(
                            spawn->position() + spawn->right() * p.x + spawn->forward() * p.z,
                            kFootprint);
                        // A unit pushed out of a rock may end up exactly touching it. Asking for
                        // 0.299 instead of 0.3 keeps rounding from turning that contact into a
                        // failure.
                        if (NearObstacle(ground, at.x, at.z, kFootprint - 1e-3f)) {
                            ADD_FAILURE() << "a unit stands in a rock at " << at.x << ", " << at.z;
                            continue;
                        }
                        engine::RaycastHit hit;
                        // Only a hit above the feet is a failure here. Holes and ground that is
                        // too low are left to the grid of rays above.
                        if (engine::Physics::Raycast({at.x, floor + 40, at.z}, {0, -1, 0}, hit,
                                                     80) &&
                            hit.point.y > at.y + kBattleAreaFlatness)
                            ADD_FAILURE()
                                << "a unit at " << at.x << ", " << at.z << " stands at " << at.y
                                << " under '" << hit.transform()->gameObject()->name() << "' at "
                                << hit.point.y;
                    }
    }
}

TEST_F(MapScenes, TheGarageGroundIsOnTheAirportLayer) {
    // The menu is not one of the battle maps, so the test registers it under its own name.
    engine::SceneManager::RegisterScene("menu", [] { BuildMenuEnvironment(); });
    Load("menu");
    const int airport = engine::LayerMask::NameToLayer(kAirportLayerName);
    ASSERT_GT(airport, 0);
    engine::GameObject* ground = engine::GameObject::Find(sceneNames::ground);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), airport);
    for (const char* name :
         {sceneNames::garage, sceneNames::fusionMachineAnchor, sceneNames::animalBoxAnchor})
        EXPECT_NE(engine::GameObject::Find(name), nullptr) << name;

    // The menu camera's drag ray sees the ground over the whole garage rectangle,
    // and nothing else is on that layer.
    const uint32_t mask = engine::LayerMask::GetMask({kAirportLayerName});
    for (float x = -12; x <= 12; x += 3)
        for (float z = -10; z <= 10; z += 2.5f) {
            engine::RaycastHit hit;
            // A miss ends the test, because the next line reads the hit. The grid is 9 by 9 rays.
            ASSERT_TRUE(engine::Physics::Raycast({x, 30, z}, {0, -1, 0}, hit, 100, mask));
            EXPECT_EQ(hit.transform()->gameObject(), ground);
        }
    // This ray runs level at height 3, from in front of the garage through it, so it can meet only
    // upright things on the masked layer and not the flat ground.
    EXPECT_FALSE(engine::Physics::Raycast({0, 3, -30}, {0, 0, 1}, 100, mask))
        << "walls are not on the drag layer";
}

TEST_F(MapScenes, ScreenshotHookLoadsAMapWithACamera) {
    ASSERT_TRUE(ShowMapForScreenshot(static_cast<int>(PlacerStateType::chessboard)));
    Step(2);
    EXPECT_NE(engine::Camera::main(), nullptr);
    EXPECT_NE(engine::GameObject::Find(sceneNames::battlefield), nullptr);
    ASSERT_TRUE(ShowMapForScreenshot(kMenuPreviewIndex));
    Step(2);
    EXPECT_NE(engine::GameObject::Find(sceneNames::fusionMachineAnchor), nullptr);
    // The battlefield of the map shown before must be gone, which shows that the second call
    // replaced the scene instead of adding to it.
    EXPECT_EQ(engine::GameObject::Find(sceneNames::battlefield), nullptr);
    EXPECT_FALSE(ShowMapForScreenshot(kMenuPreviewIndex + 1));
    // The 17 is kMenuPreviewIndex + 1 written out, so the text has to change whenever that index
    // does.
    EXPECT_TRUE(engine::Log::Contains("No map 17 to show"));
}

// The desert's grading table as the scene built in this thread's run left it.
std::shared_ptr<engine::Texture> BuildDesertLook() {
    BuildMapScene(BuiltInMap(PlacerStateType::desert));
    return engine::RenderSettings::Current().colorLookup;
}

TEST_F(MapScenes, EachRunReadsItsOwnGradingTableOnce) {
    // Holding this pointer through the test keeps the texture alive, so a later texture cannot
    // reuse its address and pass for the same one.
    const std::shared_ptr<engine::Texture> first = BuildDesertLook();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BuildDesertLook(), first) << "read once in a run";

    // Another run, on its own thread as a second battle runs; this one waits meanwhile.
    std::shared_ptr<engine::Texture> other;
    // The second run needs its own session bound to its own engine on this thread. Both are
    // destroyed when the thread function ends, while the texture lives on through the shared
    // pointer outside.
    std::thread second([&other] {
        GameSession session;
        engine::Engine engine;
        session.Bind(engine);
        engine::physics::Install(engine);
        other = BuildDesertLook();
    });
    second.join();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first) << "each run uploads its own table";
    // Different objects with equal pixels: both runs read the same table, each for itself.
    EXPECT_EQ(other->pixels(), first->pixels());
    EXPECT_EQ(BuildDesertLook(), first) << "the first run keeps its table";
}

TEST(MapDescriptions, RunsOnSeveralThreadsShareOneParsedCopy) {
    constexpr int kRuns = 4;
    // Holds the threads until the last one has arrived, so that their first requests fall together
    // and a second parse has a chance to show.
    std::latch ready(kRuns);
    // Sized in advance, so each thread writes an element of its own and nothing is moved in
    // memory. No lock is needed.
    std::vector<const MapDescription*> maps(kRuns), menus(kRuns);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            ready.arrive_and_wait();
            // Addresses are kept instead of contents, since two separate copies would have equal
            // contents.
            maps[static_cast<size_t>(i)] = &BuiltInMap(PlacerStateType::forrest);
            menus[static_cast<size_t>(i)] = &BuiltInMenu();
        });
    // Joining makes the threads' writes visible here and ends their use of the local variables
    // they refer to.
    for (std::thread& run : runs) run.join();
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(maps[static_cast<size_t>(i)], &BuiltInMap(PlacerStateType::forrest));
        EXPECT_EQ(menus[static_cast<size_t>(i)], &BuiltInMenu());
    }
    EXPECT_EQ(BuiltInMap(PlacerStateType::forrest).file, "forrest.json");
}

}  // namespace
}  // namespace zarnoth
