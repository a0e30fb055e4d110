/*
 * Checks the machine that fuses two animals: its two input slots, the pod that shows the result,
 * and the show that plays in between. The slots are static state of MixMachine, filled from
 * species templates, while the animals on the pads and in the pod are children of the machine's
 * frames. A destroyed child can stay in its frame's list until the next Step, so the tests tell
 * living children from the raw child count. Show drives the fusion routine frame by frame, with or
 * without the skip input, and returns how long it took.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ArmyFixture.h"
#include "army/MixMachine.h"
#include "battle/AnimalHead.h"
#include "battle/SpeciesUnits.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "input/GamepadRumble.h"

namespace army_test {
namespace {

using zarnoth::AnimalBody;
using zarnoth::MixMachine;
using zarnoth::SpeciesUnits;

// Stands for an empty slot in the case table; Template turns it into a null body, which the slot
// calls accept.
constexpr int kNone = -1;

AnimalBody* Template(int species) {
    return species == kNone ? nullptr : SpeciesUnits::GetAnimalBody(species);
}

class MixMachineTest : public ArmyTest {
  protected:
    // The anchor is moved and turned before the machine is built on it, so the tests run on a
    // machine that is neither at the origin nor unrotated. The last Step gives the new objects a
    // frame before a test looks at them.
    void SetUp() override {
        ArmyTest::SetUp();
        engine::GameObject* anchor = engine::GameObject::Create("FusionMachineAnchor");
        anchor->transform()->SetPositionAndRotation({-16, 0, 8},
                                                    engine::Quaternion::Euler(0, 90, 0));
        machine = zarnoth::BuildMixMachine(anchor->transform());
        engine::GameObject::Create("rumble")->AddComponent<zarnoth::GamepadRumble>();
        Step();
    }

    // The animal standing on `frame`, or null.
    static AnimalBody* StandingOn(const engine::Ref<engine::Transform>& frame) {
        // A replaced animal may still be listed here until the frame ends, so dead children are
        // passed over. The first living child decides the result, even if it has no AnimalBody.
        for (engine::Transform* child : frame->children())
            if (child->gameObject()->alive())
                return child->gameObject()->GetComponent<AnimalBody>();
        return nullptr;
    }
    // Gives the right count straight after a destroy, when childCount() may still include the
    // dying animal.
    static int LivingChildren(const engine::Ref<engine::Transform>& frame) {
        const auto& children = frame->children();
        return static_cast<int>(std::count_if(children.begin(), children.end(),
                                              [](auto* c) { return c->gameObject()->alive(); }));
    }
    engine::AnimationState* OutputClip() const {
        return machine->machineAnimation()->GetState(zarnoth::kMixMachineOutputClip);
    }
    // The fused result of both slots, put in the pod as the fusion does.
    AnimalBody* Result() {
        // MegerAnimal creates the fused animal, and InitNewAnimalObject then moves it into the pod
        // and removes the one shown before. Calling this twice is therefore how a test replaces
        // the result.
        engine::GameObject* go = SpeciesUnits::MegerAnimal(kDeer, kCrow);
        MixMachine::InitNewAnimalObject(go);
        return go->GetComponent<AnimalBody>();
    }
    // Runs the show, holding the skip input from `skipAt` seconds on (never when negative).
    float Show(AnimalBody& unit, float skipAt) {
        const float start = engine::Time::time();
        // Time is measured from just before the routine starts, so the returned length covers the
        // whole show to within a frame.
        engine::RoutineHandle show = machine->StartCoroutine(machine->DoMixAnimal(unit));
        bool held = false;
        // The ten-second limit turns a show that does not end into a failed check below instead of
        // a test that hangs.
        while (show.running() && engine::Time::time() - start < 10) {
            // The key is pressed once and stays down until the loop ends, which makes it a held
            // input. A negative skipAt fails this condition each time, so the show is left to play
            // through.
            if (!held && skipAt >= 0 && engine::Time::time() - start >= skipAt) {
                runtime.scripted->PressKey(engine::KeyCode::Space);
                held = true;
            }
            Step();
        }
        // Released here so the key does not stay down for whatever the test does next.
        if (held) runtime.scripted->ReleaseKey(engine::KeyCode::Space);
        EXPECT_FALSE(show.running());
        return engine::Time::time() - start;
    }

    MixMachine* machine = nullptr;
};

TEST_F(MixMachineTest, TheMachineStandsStillWithAViewOfEachPadAndOfThePod) {
    EXPECT_EQ(MixMachine::slots().instance, machine);
    EXPECT_FALSE(machine->smokeEffect->isEmitting());
    for (const auto& [view, place] :
         {std::pair{machine->camPos1, machine->placeAnimal_1},
          std::pair{machine->camPos2, machine->placeAnimal_2},
          std::pair{machine->camPosFinal, machine->placeAnimal_final}}) {
        ASSERT_TRUE(view && place);
        const engine::Vector3 toPlace = place->position() - view->position();
        // Both vectors have length 1, so 0.95 allows the view to be at most about 18 degrees off
        // the place it should show.
        EXPECT_GT(engine::Vector3::Dot(toPlace.normalized(), view->forward()), 0.95f)
            << view->gameObject()->name();
    }
    // The pads stand apart, both in front of the machine's back wall.
    EXPECT_GT(engine::Vector3::Distance(machine->placeAnimal_1->position(),
                                        machine->placeAnimal_2->position()),
              5);
    ASSERT_NE(OutputClip(), nullptr);
    EXPECT_FALSE(OutputClip()->enabled());
}

TEST_F(MixMachineTest, ASlotHoldsAPureAnimalOfItsSpeciesOutOfPlay) {
    MixMachine::MixFirstAnimalBody(Template(kDeer));
    MixMachine::MixSecondAnimalBody(Template(kCrow));
    // The getters give back the template that filled the slot, and GetAnimalBody is the one for
    // the second slot. The animal standing on the pad is looked up separately through its frame.
    EXPECT_EQ(MixMachine::GetAnimalBody1(), Template(kDeer));
    EXPECT_EQ(MixMachine::GetAnimalBody(), Template(kCrow));
    for (const auto& [frame, species] :
         {std::pair{machine->placeAnimal_1, kDeer}, std::pair{machine->placeAnimal_2, kCrow}}) {
        AnimalBody* unit = StandingOn(frame);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->animal, species);
        ASSERT_NE(unit->GetSelectHead(), nullptr);
        EXPECT_EQ(unit->GetSelectHead()->animal, species) << "a pure animal";
        EXPECT_FALSE(unit->AlreadyEnable);
    }
    // Two seconds give gravity, wandering or a late start time to show. The animal must still be
    // exactly on its pad, without a rigid body, and absent from the deployed animals.
    Run(2);
    for (const auto& frame : {machine->placeAnimal_1, machine->placeAnimal_2}) {
        AnimalBody* unit = StandingOn(frame);
        EXPECT_EQ(unit->GetComponent<engine::Rigidbody>(), nullptr);
        // Still on its pad, facing the machine's front, and no part of the army.
        EXPECT_NEAR(engine::Vector3::Distance(unit->transform()->position(), frame->position()), 0,
                    1e-3f);
        EXPECT_GT(engine::Vector3::Dot(unit->transform()->forward(), frame->forward()), 0.999f);
    }
    EXPECT_TRUE(zarnoth::CTools::battle().deployedAnimals.empty());
}

// The species put into the two slots, the species asked about, and how many of the slots should
// hold it.
struct SlotCase {
    int first, second, asked, count;
};
class SlotCountTest : public MixMachineTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(SlotCountTest, SlotsAreCountedBySpecies) {
    const SlotCase c = GetParam();
    MixMachine::MixFirstAnimalBody(Template(c.first));
    MixMachine::MixSecondAnimalBody(Template(c.second));
    EXPECT_EQ(MixMachine::CountInSlots(Template(c.asked)), c.count);
    // IsInSlots has to agree with the count: true for one or two slots, false for none.
    EXPECT_EQ(MixMachine::IsInSlots(Template(c.asked)), c.count > 0);
}

// Covers a species in both slots, in the second only, in the first only, in neither filled slot,
// and a machine with both slots empty.
INSTANTIATE_TEST_SUITE_P(Slots, SlotCountTest,
                         testing::Values(SlotCase{kDeer, kDeer, kDeer, 2},
                                         SlotCase{kDeer, kCrow, kCrow, 1},
                                         SlotCase{kCrow, kNone, kCrow, 1},
                                         SlotCase{kDeer, kNone, kCrow, 0},
                                         SlotCase{kNone, kNone, kDeer, 0}));

TEST_F(MixMachineTest, RefillingASlotReplacesItsAnimalAndEmptyingRemovesIt) {
    MixMachine::MixFirstAnimalBody(Template(kDeer));
    // Kept to show that the old animal itself is destroyed when the slot is refilled, and not just
    // covered by the new one.
    AnimalBody* deer = StandingOn(machine->placeAnimal_1);
    Step();
    MixMachine::MixFirstAnimalBody(Template(kCrow));
    EXPECT_FALSE(deer->alive());
    EXPECT_EQ(StandingOn(machine->placeAnimal_1)->animal, kCrow);
    EXPECT_EQ(MixMachine::CountInSlots(Template(kDeer)), 0);
    // After this Step the replaced deer has left the frame's list, so the plain child count must
    // be 1.
    Step();
    EXPECT_EQ(machine->placeAnimal_1->childCount(), 1);

    MixMachine::MixSecondAnimalBody(Template(kDeer));
    // Living children are counted here because no Step has passed since the animal was destroyed.
    MixMachine::DestroySecondAnimalBody();
    EXPECT_EQ(MixMachine::GetAnimalBody(), nullptr);
    EXPECT_EQ(LivingChildren(machine->placeAnimal_2), 0);
    EXPECT_EQ(MixMachine::GetAnimalBody1(), Template(kCrow)) << "the other slot is left alone";
    MixMachine::DestryAllAnimalBodyToMix();
    Step();
    EXPECT_EQ(MixMachine::GetAnimalBody1(), nullptr);
    EXPECT_EQ(machine->placeAnimal_1->childCount(), 0);
    EXPECT_EQ(machine->placeAnimal_2->childCount(), 0);
}

TEST_F(MixMachineTest, ThePodShowsOneResultUntilTheMachineCloses) {
    AnimalBody* first = Result();
    Step();
    AnimalBody* second = Result();
    // Checked before the next Step: the first result must die as soon as the second one takes the
    // pod.
    EXPECT_FALSE(first->alive());
    EXPECT_EQ(second->transform()->parent(), machine->placeAnimal_final.get());
    EXPECT_NEAR(second->transform()->localPosition().magnitude(), 0, 1e-5f);
    EXPECT_FALSE(second->AlreadyEnable);
    Step();
    EXPECT_EQ(second->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(machine->placeAnimal_final->childCount(), 1);

    // Closing enables the clip at time 0 with speed 0, which holds the machine in its start pose,
    // and empties the pod by the next frame.
    MixMachine::PlayMixMachine_OutPutAnim();
    engine::AnimationState* clip = OutputClip();
    EXPECT_TRUE(clip->enabled());
    EXPECT_EQ(clip->time(), 0);
    EXPECT_EQ(clip->speed(), 0);
    Step();
    EXPECT_EQ(machine->placeAnimal_final->childCount(), 0);
    EXPECT_EQ(clip->time(), 0) << "held at the start pose";
}

TEST_F(MixMachineTest, TheShowPlaysThroughAndEmptiesBothSlots) {
    MixMachine::MixFirstAnimalBody(Template(kDeer));
    MixMachine::MixSecondAnimalBody(Template(kCrow));
    // The smoke is started by hand so that finding it off afterwards proves the show stopped it.
    machine->startSmoke();
    AnimalBody* unit = Result();
    Step();
    // The counter is compared with its value before the show, so earlier rumbles do not matter and
    // exactly one new one is required.
    const int rumbles = engine::Input::rumbleCount();
    const float endedAfter = Show(*unit, -1);
    engine::AnimationState* clip = OutputClip();
    EXPECT_NEAR(endedAfter, clip->length(), 0.05f);
    // The clip is parked 0.02 s before its end with speed 0. For a clip of 4 s that is 3.98 s, and
    // the time must still be the same one Step later.
    EXPECT_NEAR(clip->time(), clip->length() - 0.02f, 1e-4f);
    EXPECT_EQ(clip->speed(), 0);
    EXPECT_FALSE(machine->smokeEffect->isEmitting());
    EXPECT_FALSE(machine->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(zarnoth::CTools::effectsSource()->isPlaying()) << "played through: no skip sound";
    ASSERT_EQ(engine::Input::rumbleCount(), rumbles + 1);
    EXPECT_EQ(engine::Input::lastRumble().highFrequency, 1);
    EXPECT_FLOAT_EQ(engine::Input::lastRumble().seconds, 0.2f);

    EXPECT_EQ(MixMachine::GetAnimalBody1(), nullptr);
    EXPECT_EQ(MixMachine::GetAnimalBody(), nullptr);
    Step();
    EXPECT_EQ(machine->placeAnimal_1->childCount(), 0);
    EXPECT_EQ(machine->placeAnimal_2->childCount(), 0);
    EXPECT_EQ(StandingOn(machine->placeAnimal_final), unit) << "the result stays on show";
    EXPECT_NEAR(clip->time(), clip->length() - 0.02f, 1e-4f) << "held at the final pose";
}

// Skipping works only after the first 1.5 s, and is heard when it cuts off more than 1.5 s.
struct SkipCase {
    float leftAtHold;  // seconds of the clip still to run when the input is first held
    // Whether the effects source is playing right after the show, which is how the skip sound is
    // noticed.
    bool heard;
};
class MachineSkipTest : public MixMachineTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(MachineSkipTest, HoldingSkipEndsTheShowAtOnce) {
    MixMachine::MixFirstAnimalBody(Template(kDeer));
    MixMachine::MixSecondAnimalBody(Template(kCrow));
    AnimalBody* unit = Result();
    Step();
    const float length = OutputClip()->length();
    // With more than 3.5 s of clip, holding at 2 s before the end falls after the 1.5 s in which
    // skipping does not work, so that case tests the skip sound alone.
    ASSERT_GT(length, 3.5f) << "too short a clip to tell the two kinds of skip apart";
    // A leftAtHold longer than the clip would give a negative time, which Show reads as no skip at
    // all. The limit at 0 makes it a key held from the first frame.
    const float holdAt = std::max(0.0f, length - GetParam().leftAtHold);
    const float endedAfter = Show(*unit, holdAt);
    // A key held too early takes effect at 1.5 s; a later one takes effect when it is pressed.
    EXPECT_NEAR(endedAfter, std::max(holdAt, 1.5f), 0.1f);
    EXPECT_EQ(zarnoth::CTools::effectsSource()->isPlaying(), GetParam().heard);
    engine::AnimationState* clip = OutputClip();
    EXPECT_NEAR(clip->time(), clip->length() - 0.02f, 1e-4f) << "the final pose at once";
    EXPECT_EQ(MixMachine::GetAnimalBody1(), nullptr);
    EXPECT_EQ(MixMachine::GetAnimalBody(), nullptr);
}

// For a clip of 4 s, the first case holds from 0, ends at 1.5 s and cuts 2.5 s, so it is heard.
// The second ends at 2 s and cuts 2 s, also heard. The third ends at 3 s and cuts just 1 s, so it
// is silent.
INSTANTIATE_TEST_SUITE_P(Skip, MachineSkipTest,
                         testing::Values(SkipCase{100, true}, SkipCase{2.0f, true},
                                         SkipCase{1.0f, false}));

}  // namespace
}  // namespace army_test
