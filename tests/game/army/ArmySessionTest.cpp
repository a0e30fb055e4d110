/*
 * Checks that the game's static accessors lead to the session that is bound at the moment, and
 * that two sessions share no state. The usual pattern is to write through an accessor, find the
 * value in the fixture's session, then bind the second session and see it still at its defaults.
 * The last test does this with two threads, each with a session and an engine of its own, held in
 * step by a barrier. It relies on a binding being valid for its own thread.
 */
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <thread>

#include "../battle/FakeUnitServices.h"
#include "GameFixture.h"
#include "army/AnimalBox.h"
#include "army/AnimalPlacer.h"
#include "army/AnimalPlacerGarage.h"
#include "army/AnimalScrollViewItem.h"
#include "army/ArmyLifeUI.h"
#include "army/BattlefieldManager.h"
#include "army/FusionItem.h"
#include "army/MixMachine.h"
#include "battle/AnimationManager.h"
#include "battle/UnitServices.h"
#include "battle/UnitShape.h"
#include "camera/GameplayCamera.h"
#include "catalogue/SpeciesTable.h"
#include "core/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "input/GamepadRumble.h"
#include "input/Player.h"
#include "modes/CampaignMode.h"
#include "session/GameSession.h"

namespace army_test {
namespace {

using zarnoth::AnimalPlacer;
using zarnoth::AnimationManager;
using zarnoth::FusionItem;
using zarnoth::GameSession;
using zarnoth::UnitServices;

// The fixture's session is bound to its engine; `other` is a second session, bound to
// nothing until a test binds it.
class ArmySessionTest : public testing_support::GameTest {
  protected:
    // Binds `other` for the length of `read`, then the fixture's session again.
    template <class Read>
    void WithOther(Read read) {
        // Both sessions take turns on the same engine. A failed ASSERT inside `read` leaves only
        // the lambda, so the fixture's session is bound again even then.
        other.Bind(*engine);
        read();
        session->Bind(*engine);
    }

    GameSession other;
};

TEST_F(ArmySessionTest, TheArmyFacadesWriteTheRunningSessionOnly) {
    // The values written here differ from the defaults, so a leak into the other session would
    // show in the checks below.
    zarnoth::ArmyLifeUI::life().alliesMaxHP = 300;
    zarnoth::ArmyLifeUI::life().currentAlliesHP = 120;
    zarnoth::AnimalPlacerGarage::garage()._placeLimitsX = 3;
    zarnoth::AnimalScrollViewItem::pick().lastHittedID = 4;
    AnimalPlacer::run().gameEnded = true;
    AnimalPlacer::run().gameStarted = true;
    FusionItem::presses().pressable = false;

    // 180 is 300 less 120, the two values just written through life().
    EXPECT_EQ(zarnoth::ArmyLifeUI::GetAlliesHurt(), 180);
    EXPECT_EQ(session->armyLife.alliesMaxHP, 300);
    EXPECT_EQ(session->garage._placeLimitsX, 3);
    EXPECT_EQ(session->animalListPick.lastHittedID, 4);
    EXPECT_TRUE(session->armyRun.gameEnded);
    EXPECT_FALSE(session->fusionPresses.pressable);

    WithOther([] {
        EXPECT_EQ(zarnoth::ArmyLifeUI::GetAlliesHurt(), 2000) << "full bars, nobody counted";
        EXPECT_EQ(zarnoth::AnimalPlacerGarage::garage()._placeLimitsX, AnimalPlacer::placeLimitsX);
        EXPECT_EQ(zarnoth::AnimalScrollViewItem::pick().lastHittedID, -1);
        EXPECT_FALSE(AnimalPlacer::run().gameEnded);
        EXPECT_FALSE(AnimalPlacer::run().gameStarted);
        EXPECT_TRUE(FusionItem::presses().pressable);
        // The other session's flag is turned off and on again while the fixture's flag is off.
        // Were EnablePressing to reach beyond the bound session, the first check after this block
        // would find the fixture's flag on.
        FusionItem::presses().pressable = false;
        FusionItem::EnablePressing();
    });
    EXPECT_FALSE(FusionItem::presses().pressable) << "the other session's presses were its own";
    EXPECT_TRUE(AnimalPlacer::run().gameEnded);
}

TEST_F(ArmySessionTest, TheSceneObjectsAreFoundInTheirOwnSession) {
    // The test assigns no instance itself: adding the component is enough for the bound session to
    // know it.
    auto* box = engine::GameObject::Create("box")->AddComponent<zarnoth::AnimalBox>();
    auto* machine = engine::GameObject::Create("machine")->AddComponent<zarnoth::MixMachine>();
    auto* rumble = engine::GameObject::Create("rumble")->AddComponent<zarnoth::GamepadRumble>();
    auto* player = engine::GameObject::Create("player")->AddComponent<zarnoth::Player>();
    EXPECT_EQ(zarnoth::AnimalBox::box().instance, box);
    EXPECT_EQ(zarnoth::Player::seat().instance, player);
    EXPECT_EQ(zarnoth::MixMachine::slots().instance, machine);
    EXPECT_EQ(zarnoth::GamepadRumble::pad().instance, rumble);
    WithOther([] {
        EXPECT_EQ(zarnoth::AnimalBox::box().instance, nullptr);
        EXPECT_EQ(zarnoth::MixMachine::slots().instance, nullptr);
        EXPECT_EQ(zarnoth::GamepadRumble::pad().instance, nullptr);
        EXPECT_EQ(zarnoth::Player::seat().instance, nullptr);
    });
}

TEST_F(ArmySessionTest, GameModePlacersGoToTheRunningSessionOnly) {
    using Maker = void (*)(engine::GameObject&);
    // The makers are indexed by game mode, so the enum value serves as the position.
    const auto campaign = static_cast<std::size_t>(zarnoth::GameModeType::Campaign);
    zarnoth::RegisterGameModePlacers();
    const auto& mine = session->battlefieldPlacers.placerMakers;
    const auto& fresh = other.battlefieldPlacers.placerMakers;
    // target gives null unless the stored callable is exactly a plain function pointer of type
    // Maker. These two checks must be fatal, because the comparisons below dereference the result.
    ASSERT_NE(mine[campaign].target<Maker>(), nullptr);
    ASSERT_NE(fresh[campaign].target<Maker>(), nullptr);
    // Two std::function objects can't be compared with each other, so the function pointers inside
    // them are.
    EXPECT_NE(*mine[campaign].target<Maker>(), *fresh[campaign].target<Maker>())
        << "the other session keeps the battle placer";
    EXPECT_EQ(*fresh[campaign].target<Maker>(),
              *zarnoth::BattlefieldPlacers::Defaults()[campaign].target<Maker>());
    // An empty maker converts to false.
    EXPECT_FALSE(fresh[static_cast<std::size_t>(zarnoth::GameModeType::Multiplayer)])
        << "a multiplayer match gets no placer";
}

TEST_F(ArmySessionTest, TheBattleFacadesWriteTheRunningSessionOnly) {
    zarnoth::battle_test::FakeUnitServices services;
    UnitServices::Provide(&services);
    AnimationManager::lod().lodDistance = 40;
    zarnoth::SpeciesTable::current().entries.resize(3);
    // Both grids start out clean, so the one Invalidate call shows which session it marked.
    session->unitGrid.dirty = false;
    other.unitGrid.dirty = false;
    zarnoth::UnitGrid::Invalidate();
    zarnoth::GameplayCamera::driver().autopilot = true;

    // The addresses are compared: Get must hand back the very object that was provided, not a
    // copy.
    EXPECT_EQ(&UnitServices::Get(), &services);
    EXPECT_EQ(session->animationLod.lodDistance, 40);
    EXPECT_EQ(session->species.entries.size(), 3u);
    EXPECT_TRUE(session->unitGrid.dirty);
    EXPECT_FALSE(other.unitGrid.dirty);
    EXPECT_TRUE(session->cameraDriver.autopilot);
    WithOther([&services] {
        // Get may be called even when nothing was provided; it then returns something other than
        // this test's services.
        EXPECT_FALSE(UnitServices::provided());
        EXPECT_NE(&UnitServices::Get(), &services);
        EXPECT_EQ(AnimationManager::lod().lodDistance, 15);
        // An index outside the catalogue gives null instead of reading past the end.
        EXPECT_EQ(zarnoth::SpeciesTable::Get(0), nullptr) << "an empty catalogue";
        EXPECT_FALSE(zarnoth::GameplayCamera::driver().autopilot);
    });
}

// What one run of the game sees of its own state while another runs beside it.
struct Seen {
    // RunBeside fills one of these on its own thread. The test reads it only after joining that
    // thread, so it needs no lock.
    bool ended = false;
    bool pressable = false;
    float lodDistance = 0;
    bool ownServices = false;
    std::size_t species = 0;
    std::array<float, 4> nearIntervals{};
};

// The argument `which`, 0 or 1, makes every written value differ between the runs: run 0 ends its
// game, forbids presses and has a distance of 10 and one species; run 1 does the opposite with 11
// and two species. Shared state would make at least one run read the other's value.
void RunBeside(int which, std::barrier<>& bothSet, Seen& seen) {
    // Locals are destroyed in reverse order, so the session outlives the engine it is bound to.
    GameSession session;
    engine::Engine e;
    session.Bind(e);
    zarnoth::battle_test::FakeUnitServices services;
    AnimalPlacer::run().gameEnded = which == 0;
    FusionItem::presses().pressable = which == 1;
    AnimationManager::lod().lodDistance = 10.0f + static_cast<float>(which);
    UnitServices::Provide(&services);
    zarnoth::SpeciesTable::current().entries.resize(static_cast<std::size_t>(which) + 1);
    // Both runs have written before either reads.
    bothSet.arrive_and_wait();
    seen.ended = AnimalPlacer::run().gameEnded;
    seen.pressable = FusionItem::presses().pressable;
    seen.lodDistance = AnimationManager::lod().lodDistance;
    seen.ownServices = &UnitServices::Get() == &services;
    seen.species = zarnoth::SpeciesTable::current().entries.size();
    bool isFar = true;
    // Four draws in a row compare a sequence and not one lucky value. If the threads shared one
    // generator, its sequence would be split between them and the two arrays would differ.
    for (float& interval : seen.nearIntervals)
        interval = AnimationManager::GetLodInterval(0, isFar);
    // Neither run ends while the other still reads.
    bothSet.arrive_and_wait();
}

TEST(ArmySessionThreadsTest, TwoRunsOnTwoThreadsKeepTheirOwnState) {
    // The count must match the number of threads, or the waits would never end. A barrier starts
    // afresh after each round, so the same one serves both meeting points.
    std::barrier<> bothSet(2);
    Seen first, second;
    // std::thread copies its arguments; std::ref lets both runs meet at the same barrier and write
    // into the results kept here.
    std::thread a(RunBeside, 0, std::ref(bothSet), std::ref(first));
    std::thread b(RunBeside, 1, std::ref(bothSet), std::ref(second));
    a.join();
    b.join();
    EXPECT_TRUE(first.ended);
    EXPECT_FALSE(second.ended);
    EXPECT_FALSE(first.pressable);
    EXPECT_TRUE(second.pressable);
    EXPECT_EQ(first.lodDistance, 10);
    EXPECT_EQ(second.lodDistance, 11);
    EXPECT_TRUE(first.ownServices);
    EXPECT_TRUE(second.ownServices);
    EXPECT_EQ(first.species, 1u);
    EXPECT_EQ(second.species, 2u);
    // Each run's animation drivers draw from a generator of their own, started alike.
    EXPECT_EQ(first.nearIntervals, second.nearIntervals);
}

}  // namespace
}  // namespace army_test
