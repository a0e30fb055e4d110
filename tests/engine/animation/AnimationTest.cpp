/*
 * Drives Animation players through whole engine frames and reads the result back from the
 * transforms. Most tests follow one path: build a clip with Sweep or Hold, add it to the player on
 * the root, play it or set its state by hand, then let Step advance time or Sample pose at once,
 * and compare positions and angles. The clips are linear or constant, so each expected number
 * follows from elapsed time, speed and weight. Step counts matter, because state times add up over
 * a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Wide enough for the rounding of times summed frame by frame, such as fifteen steps of 1/60 s.
constexpr float kTol = 1e-4f;

// A unit with a body part and a leg under it, animated from the root.
class AnimationTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // The base comes first, since Install needs the engine it sets up.
        EngineTest::SetUp();
        system = animation::Install(*engine);
        root = GameObject::Create("Unit");
        body = GameObject::Create("Body", root->transform());
        leg = GameObject::Create("Leg_FL", body->transform());
        // The y of -1 has no curve in Sweep, so a test can see that sampling leaves it alone.
        leg->transform()->SetLocalPosition({0.5f, -1, 0});
        anim = root->AddComponent<Animation>();
    }

    // Leg x goes 0 -> 2 and body yaw 0 -> 90 over one second, linearly.
    static AnimationClipPtr Sweep(const std::string& name, WrapMode wrap) {
        auto clip = std::make_shared<AnimationClip>(name, wrap);
        clip->SetCurve("Body/Leg_FL", AnimatedProperty::LocalPositionX,
                       AnimationCurve::Linear(0, 0, 1, 2));
        clip->SetCurve("Body", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
        return clip;
    }
    // The root's x held at a value.
    static AnimationClipPtr Hold(const std::string& name, float x) {
        // Looping, so the clip never ends by itself and only weights and stops decide what it
        // adds.
        auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
        clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0, 1, x));
        return clip;
    }
    float legX() const { return leg->transform()->localPosition().x; }
    float bodyYaw() const { return body->transform()->localEulerAngles().y; }
    float rootX() const { return root->transform()->localPosition().x; }

    // Set in SetUp, which runs anew for each test, so no state is carried from one to the next.
    AnimationSystem* system = nullptr;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* leg = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, SampledPoseAtStartMiddleAndEnd) {
    anim->AddClip(Sweep("sweep", WrapMode::Once));
    struct Case {
        float time, legX, yaw;
    };
    for (Case c : {Case{0, 0, 0}, Case{0.5f, 1, 45}, Case{1, 2, 90}}) {
        SCOPED_TRACE(c.time);
        AnimationState* s = (*anim)["sweep"];
        // The time is set before Play, which starts from the state's present time and does not go
        // back to 0.
        s->SetTime(c.time);
        anim->Play("sweep");
        // With speed 0 the state stays on the chosen time, and Sample applies it without a frame.
        s->SetSpeed(0);
        anim->Sample();
        EXPECT_NEAR(legX(), c.legX, kTol);
        EXPECT_NEAR(bodyYaw(), c.yaw, 1e-2f);
        // Axes without a curve keep their values.
        EXPECT_FLOAT_EQ(leg->transform()->localPosition().y, -1);
    }
}

TEST_F(AnimationTest, PlayingAdvancesWithGameTimeAfterUpdate) {
    anim->AddClip(Sweep("sweep", WrapMode::Once));
    anim->Play("sweep");
    // 15 / 60 = 0.25 s, so the leg stands at 2 * 0.25 = 0.5.
    Step(15, 1.0 / 60.0);
    EXPECT_NEAR((*anim)["sweep"]->time(), 0.25f, kTol);
    EXPECT_NEAR(legX(), 0.5f, kTol);
    // At scale 0 the frames pass without moving the clip. At scale 2 the next 0.25 s count as 0.5
    // s, giving 0.75 s in all and x = 1.5.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_NEAR(legX(), 0.5f, kTol);
    Time::SetTimeScale(2);
    Step(15, 1.0 / 60.0);
    EXPECT_NEAR(legX(), 1.5f, kTol);
}

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float legX;
        bool playing;
        float time;
    };
    // 1.25 s of a one-second sweep.
    const Case cases[] = {{"loop", WrapMode::Loop, 0.5f, true, 1.25f},
                          {"pingpong", WrapMode::PingPong, 1.5f, true, 1.25f},
                          {"clamp", WrapMode::ClampForever, 2, true, 1.25f},
                          {"once", WrapMode::Once, 2, false, 0}};
    // At 1.25 s the loop is back at 0.25 (x 0.5), ping-pong has turned and is at 0.75 (x 1.5), and
    // the clamped clip holds its end (x 2). The time of these three runs on unwrapped, while the
    // finished once clip is rewound to 0 with its end pose left in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->Stop();
        anim->AddClip(Sweep(c.name, c.wrap));
        anim->Play(c.name);
        Step(5, 0.25);
        EXPECT_NEAR(legX(), c.legX, kTol);
        EXPECT_EQ(anim->IsPlaying(c.name), c.playing);
        EXPECT_NEAR((*anim)[c.name]->time(), c.time, kTol);
    }
}

TEST_F(AnimationTest, OnceClipShowsItsEndPoseThenRestartsOnPlay) {
    anim->AddClip(Sweep("sweep", WrapMode::Once));
    anim->Play("sweep");
    Step(1, 0.3);
    // The fourth step reaches 1.2 s, yet the leg stands at exactly 2: the end pose is applied
    // before the player stops.
    Step(3, 0.3);  // past the end on the fourth step
    EXPECT_NEAR(legX(), 2, kTol);
    EXPECT_FALSE(anim->isPlaying());
    Step(2, 0.3);
    EXPECT_NEAR(legX(), 2, kTol);  // a stopped player keeps its pose
    anim->Play("sweep");
    // 0.25 s after the restart gives x = 0.5, so Play began at 0 again and not at the old end.
    Step(1, 0.25);
    EXPECT_NEAR(legX(), 0.5f, kTol);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearly) {
    anim->AddClip(Hold("idle", 0));
    anim->AddClip(Hold("walk", 3));
    anim->Play("idle");
    Step(1, 0.1);
    anim->CrossFade("walk", 0.3f);
    AnimationState* idle = (*anim)["idle"];
    AnimationState* walk = (*anim)["walk"];
    // Each step of 0.1 s moves a third of the weight from idle to walk, and the root follows: 3 *
    // i / 3 = i.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Step(1, 0.1);
        EXPECT_NEAR(walk->weight(), i / 3.0f, kTol);
        EXPECT_NEAR(idle->weight(), 1 - i / 3.0f, kTol);
        EXPECT_NEAR(rootX(), i * 1.0f, 1e-3f);
    }
    // A clip faded out to 0 is stopped, not left running unseen.
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_TRUE(anim->IsPlaying("walk"));
    // Fading back from full weight, over a different length.
    anim->CrossFade("idle", 0.2f);
    // Half of the 0.2 s fade: weights of 0.5 each, and x = 0.5 * 3 = 1.5.
    Step(1, 0.1);
    EXPECT_NEAR(idle->weight(), 0.5f, kTol);
    EXPECT_NEAR(walk->weight(), 0.5f, kTol);
    EXPECT_NEAR(rootX(), 1.5f, 1e-3f);
}

TEST_F(AnimationTest, CrossFadeWithNoLengthIsPlay) {
    anim->AddClip(Hold("idle", 0));
    anim->AddClip(Hold("walk", 3));
    anim->Play("idle");
    // A fade of length 0 switches at once, before any frame: walk has full weight and idle is
    // stopped.
    EXPECT_TRUE(anim->CrossFade("walk", 0));
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_FLOAT_EQ((*anim)["walk"]->weight(), 1);
    // An unknown name is answered with false, not an exception.
    EXPECT_FALSE(anim->CrossFade("missing", 0.3f));
    EXPECT_FALSE(anim->Play("missing"));
}

TEST_F(AnimationTest, SpeedChangesApplyFromThatMoment) {
    anim->AddClip(Sweep("sweep", WrapMode::ClampForever));
    anim->Play("sweep");
    AnimationState* s = (*anim)["sweep"];
    Step(2, 0.1);
    s->SetSpeed(0);  // holds the pose
    Step(5, 0.1);
    EXPECT_NEAR(s->time(), 0.2f, kTol);
    EXPECT_NEAR(legX(), 0.4f, kTol);
    // The new speed applies to the coming frames alone: 0.2 + 2 * 0.1 * 3 = 0.8. Going backwards
    // for 0.3 s then gives 0.5.
    s->SetSpeed(3);
    Step(2, 0.1);
    EXPECT_NEAR(s->time(), 0.8f, kTol);
    s->SetSpeed(-1);  // backwards
    Step(3, 0.1);
    EXPECT_NEAR(s->time(), 0.5f, kTol);
    EXPECT_NEAR(legX(), 1.0f, kTol);
}

TEST_F(AnimationTest, OnceClipPlayedBackwardsStopsAtItsStart) {
    anim->AddClip(Sweep("sweep", WrapMode::Once));
    AnimationState* s = (*anim)["sweep"];
    // Played backwards, the clip has to begin at its end; left at 0 it would have nothing to play.
    s->SetTime(s->length());
    s->SetSpeed(-2);
    anim->Play("sweep");
    // 1 - 2 * 0.25 = 0.5, so x = 1. The next two steps run past the start, where the pose of time
    // 0 is kept and the player stops.
    Step(1, 0.25);
    EXPECT_NEAR(legX(), 1, kTol);
    Step(2, 0.25);
    EXPECT_NEAR(legX(), 0, kTol);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, PlayDoesNotRewindAndStopsOthers) {
    anim->AddClip(Sweep("sweep", WrapMode::Loop));
    anim->AddClip(Hold("idle", 5));
    anim->Play("idle");
    // Replaces idle at once, which is why its weight is 0 below.
    anim->Play("sweep");
    Step(3, 0.1);
    // Playing a clip that already runs changes nothing: the time stays at 0.3. Stop is what
    // rewinds it.
    anim->Play("sweep");
    EXPECT_NEAR((*anim)["sweep"]->time(), 0.3f, kTol);
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_FLOAT_EQ((*anim)["idle"]->weight(), 0);
    anim->Stop("sweep");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ((*anim)["sweep"]->time(), 0);
}

// The stepped pose of a distant unit: enable at weight 1, sample, disable, move on.
TEST_F(AnimationTest, SamplingWhileStoppedPosesOnce) {
    anim->AddClip(Sweep("sweep", WrapMode::Loop));
    AnimationState* s = (*anim)["sweep"];
    anim->Stop();
    s->SetTime(0.75f);
    s->SetEnabled(true);
    s->SetWeight(1);
    anim->Sample();
    s->SetEnabled(false);
    // Moves the time on for the next pose without showing it: the leg stays at 2 * 0.75 = 1.5,
    // where 0.85 would give 1.7.
    s->SetTime(s->time() + 0.1f);
    EXPECT_NEAR(legX(), 1.5f, kTol);
    EXPECT_FALSE(anim->isPlaying());
    // A disabled state is not advanced by frames either, so its time still reads 0.85.
    Step(10);
    EXPECT_NEAR(legX(), 1.5f, kTol);
    EXPECT_NEAR(s->time(), 0.85f, kTol);
    anim->Sample();  // nothing enabled: nothing moves
    EXPECT_NEAR(legX(), 1.5f, kTol);
}

TEST_F(AnimationTest, CulledPlayerAdvancesButKeepsItsPose) {
    bool seen = false;
    int asked = 0;
    // Captures by reference, so the test can switch visibility and reset the count between steps.
    system->SetVisibilityTest([&](const GameObject& go) {
        EXPECT_EQ(&go, root);
        ++asked;
        return seen;
    });
    anim->AddClip(Sweep("sweep", WrapMode::Loop));
    anim->SetCullingType(AnimationCullingType::BasedOnRenderers);
    anim->Play("sweep");
    // Time runs on to 0.5 while hidden, so the unit takes the right pose when it is seen again
    // instead of resuming an old one.
    Step(5, 0.1);
    EXPECT_GT(asked, 0);
    EXPECT_NEAR(legX(), 0.5f, kTol);  // still where the unit was built
    EXPECT_NEAR((*anim)["sweep"]->time(), 0.5f, kTol);
    anim->Sample();  // an explicit sample ignores culling
    EXPECT_NEAR(legX(), 1, kTol);
    seen = true;
    // Seen again, the pose jumps straight to 0.6 s: x = 1.2.
    Step(1, 0.1);
    EXPECT_NEAR(legX(), 1.2f, kTol);
    // Players that always animate do not ask.
    seen = false;
    asked = 0;
    anim->SetCullingType(AnimationCullingType::AlwaysAnimate);
    Step(1, 0.1);
    EXPECT_EQ(asked, 0);
    EXPECT_NEAR(legX(), 1.4f, kTol);
}

// The driver of a unit refuses a second registration by asking first; the player
// itself keeps one state per name.
TEST_F(AnimationTest, RegisteringANameTwiceKeepsOneState) {
    auto walk = Sweep("walk", WrapMode::Loop);
    EXPECT_TRUE(anim->AddClip(walk));
    anim->Play("walk");
    Step(2, 0.1);
    // False means that no new state was made. The running one keeps its time of 0.2 s and goes on
    // playing.
    EXPECT_FALSE(anim->AddClip(walk));
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_NEAR((*anim)["walk"]->time(), 0.2f, kTol);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    // Another clip under the same name replaces the clip of that state.
    auto other = Hold("walk", 7);
    // Also false, although the clip was exchanged: the return value tells of a new name, not of a
    // change.
    EXPECT_FALSE(anim->AddClip(other, "walk"));
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_EQ((*anim)["walk"]->clip(), other);
    Step(1, 0.1);
    EXPECT_NEAR(rootX(), 7, kTol);
    // A null clip and an empty name are refused with false as well.
    EXPECT_FALSE(anim->AddClip(nullptr, "x"));
    EXPECT_FALSE(anim->AddClip(walk, ""));
}

TEST_F(AnimationTest, MissingPathsAreIgnored) {
    auto clip = Hold("idle", 2);
    // Neither path exists under the root. The root's own curve must still work, and the 9 meant
    // for the missing child must not land on Body.
    clip->SetCurve("Body/Tail", AnimatedProperty::LocalPositionY,
                   AnimationCurve::Constant(0, 1, 9));
    clip->SetCurve("Nowhere/At/All", AnimatedProperty::Active, AnimationCurve::Constant(0, 1, 0));
    anim->AddClip(clip);
    anim->Play("idle");
    Step(3);
    EXPECT_NEAR(rootX(), 2, kTol);
    EXPECT_FLOAT_EQ(body->transform()->localPosition().y, 0);
}

TEST_F(AnimationTest, ActiveFlagCurves) {
    auto clip = std::make_shared<AnimationClip>("blink", WrapMode::Loop);
    clip->SetCurve("Body/Leg_FL", "active", AnimationCurve::Stepped({{0, 1}, {0.5f, 0}, {1, 1}}));
    anim->AddClip(clip);
    anim->Play("blink");
    // The samples fall at 0.25 s (on), 0.75 s (off) and 1.25 s, which loops to 0.25 (on again).
    // The last one shows that a part switched off can still be reached and switched back on.
    Step(1, 0.25);
    EXPECT_TRUE(leg->activeSelf());
    Step(2, 0.25);
    EXPECT_FALSE(leg->activeSelf());
    Step(2, 0.25);
    EXPECT_TRUE(leg->activeSelf());
}

TEST_F(AnimationTest, SwitchingItsOwnObjectOffStopsThePlayer) {
    auto clip = std::make_shared<AnimationClip>("vanish", WrapMode::Loop);
    // The flag drops at 0.5 s, so the third step, at 0.6 s, switches off the object that holds the
    // player, in the middle of the system's pass.
    clip->SetCurve("", "active", AnimationCurve::Stepped({{0, 1}, {0.5f, 0}}));
    clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));
    // A second player after it in the same pass keeps running.
    auto* other = GameObject::Create("Other")->AddComponent<Animation>();
    other->AddClip(Hold("hold", 4));
    other->Play("hold");
    anim->AddClip(clip);
    anim->Play("vanish");
    Step(3, 0.2);
    EXPECT_FALSE(root->activeSelf());
    // The switched-off player has left the system, and only the other one is counted.
    EXPECT_EQ(system->playerCount(), 1);
    Step(2, 0.1);
    // The sample that switched the object off still wrote its position, 0.6; the two steps after
    // it changed nothing.
    EXPECT_NEAR(rootX(), 0.6f, kTol);
    EXPECT_NEAR(other->transform()->localPosition().x, 4, kTol);
    root->SetActive(true);
    EXPECT_EQ(system->playerCount(), 2);
}

TEST_F(AnimationTest, WeightsBelowOneBlendWithTheRestPose) {
    root->transform()->SetLocalPosition({10, 0, 0});
    anim->AddClip(Hold("a", 0));
    anim->AddClip(Hold("b", 4));
    AnimationState* a = (*anim)["a"];
    AnimationState* b = (*anim)["b"];
    a->SetEnabled(true);
    a->SetWeight(0.25f);
    anim->Sample();
    EXPECT_NEAR(rootX(), 7.5f, kTol);  // 0.25 * 0 + 0.75 * 10
    // If the last pose filled in, the second sample would give 0.75 * 7.5 = 5.625, and the
    // position would drift with every frame.
    anim->Sample();                    // the rest pose, not the last pose, fills in
    EXPECT_NEAR(rootX(), 7.5f, kTol);
    // Weights above 1 in sum are normalised.
    a->SetWeight(1);
    b->SetEnabled(true);
    b->SetWeight(3);
    anim->Sample();
    EXPECT_NEAR(rootX(), 3, kTol);
}

TEST_F(AnimationTest, RotationsBlendOnTheShortestArc) {
    auto left = std::make_shared<AnimationClip>("left", WrapMode::Loop);
    left->SetCurve("Body", AnimatedProperty::LocalEulerY, AnimationCurve::Constant(0, 1, 350));
    auto right = std::make_shared<AnimationClip>("right", WrapMode::Loop);
    right->SetCurve("Body", AnimatedProperty::LocalEulerY, AnimationCurve::Constant(0, 1, 30));
    anim->AddClip(left);
    anim->AddClip(right);
    // 350 and 30 degrees lie 40 apart across 0, so the middle is 10. Averaging the numbers would
    // give 190, facing the other way.
    for (auto* s : {(*anim)["left"], (*anim)["right"]}) {
        s->SetEnabled(true);
        s->SetWeight(0.5f);
    }
    anim->Sample();
    EXPECT_NEAR(bodyYaw(), 10, 0.05f);
}

TEST_F(AnimationTest, QuaternionCurvesDriveRotation) {
    const Quaternion q = Quaternion::Euler(20, 40, 0);
    auto clip = std::make_shared<AnimationClip>("turn", WrapMode::Loop);
    clip->SetCurve("Body", "localRotation.x", AnimationCurve::Constant(0, 1, q.x));
    clip->SetCurve("Body", "localRotation.y", AnimationCurve::Constant(0, 1, q.y));
    clip->SetCurve("Body", "localRotation.z", AnimationCurve::Constant(0, 1, q.z));
    clip->SetCurve("Body", "localRotation.w", AnimationCurve::Constant(0, 1, q.w));
    // Competes with the quaternion curves on the same part. The rotation must come out as q, so
    // the quaternion wins and the 80 degrees are ignored.
    clip->SetCurve("Body", "localEulerAngles.x", AnimationCurve::Constant(0, 1, 80));
    anim->AddClip(clip);
    anim->Play("turn");
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(body->transform()->localRotation(), q), 0, 0.05f);
}

TEST_F(AnimationTest, EditedClipIsBoundAgain) {
    auto clip = Hold("idle", 1);
    anim->AddClip(clip);
    anim->Play("idle");
    Step(1);
    // Edits the clip while it plays. The new property has to show on the next frame, with no call
    // to Rebind.
    clip->SetCurve("Body", AnimatedProperty::LocalScaleY, AnimationCurve::Constant(0, 1, 2));
    Step(1);
    EXPECT_FLOAT_EQ(body->transform()->localScale().y, 2);
}

TEST_F(AnimationTest, DestroyedPartsAreSkippedAndRebindFindsNewOnes) {
    anim->AddClip(Sweep("sweep", WrapMode::Loop));
    anim->Play("sweep");
    Step(2);
    // From here on the clip is bound to a part that no longer exists, and the body has to go on
    // turning: five frames of 1/60 s give 7.5 degrees.
    Destroy(leg);
    Step(3);
    EXPECT_NEAR(bodyYaw(), 90 * 5 / 60.0f, 0.05f);
    // Same name and same place, but the player keeps its old binding, so the new leg stays at 0
    // until Rebind looks the paths up again.
    leg = GameObject::Create("Leg_FL", body->transform());
    Step(1);
    EXPECT_FLOAT_EQ(legX(), 0);
    anim->Rebind();
    Step(1);
    // Seven frames in all, so the leg joins at the clip's present time, 2 * 7 / 60, and not at its
    // start.
    EXPECT_NEAR(legX(), 2 * 7 / 60.0f, kTol);
}

TEST_F(AnimationTest, DefaultClipPlaysAutomatically) {
    auto* go = GameObject::Create("Cutscene");
    auto* a = go->AddComponent<Animation>();
    // Setting the default clip also registers it as a state. Play is never called here: the first
    // frame starts it.
    a->SetClip(Hold("intro", 6));
    EXPECT_NE((*a)["intro"], nullptr);
    Step(1);
    EXPECT_TRUE(a->IsPlaying("intro"));
    EXPECT_NEAR(go->transform()->localPosition().x, 6, kTol);
    // Switched on again, it plays the default clip again; without playAutomatically not.
    go->SetActive(false);
    // Stopped while switched off, so what plays after SetActive can only come from the automatic
    // start, which needs no frame this time.
    a->Stop();
    go->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
    a->SetPlayAutomatically(false);
    go->SetActive(false);
    a->Stop();
    go->SetActive(true);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, DisabledPlayerDoesNotAdvance) {
    anim->AddClip(Sweep("sweep", WrapMode::Loop));
    anim->Play("sweep");
    anim->SetEnabled(false);
    Step(5, 0.1);
    // Disabling the component holds the clip and does not stop it: once enabled, it goes on
    // without another Play.
    EXPECT_FLOAT_EQ((*anim)["sweep"]->time(), 0);
    anim->SetEnabled(true);
    Step(1, 0.1);
    EXPECT_NEAR(legX(), 0.2f, kTol);
}

// A component the animation code knows nothing of, so its field can be animated only through the
// registered getter and setter. 0.25 is the rest value for the blend.
struct Gauge : Component {
    float level = 0.25f;
};

TEST_F(AnimationTest, RegisteredFloatPropertiesAreAnimated) {
    AnimationBindings::Register<Gauge>(
        "Gauge.level", [](const Gauge& g) { return g.level; },
        [](Gauge& g, float v) { g.level = v; });
    auto* gauge = body->AddComponent<Gauge>();
    auto clip = std::make_shared<AnimationClip>("fill", WrapMode::Once);
    clip->SetCurve("Body", "Gauge.level", AnimationCurve::Linear(0, 0, 1, 1));
    // This curve names a property nobody registered, and the next one a part without a Gauge. Both
    // are reported in the log and skipped, and the valid curve still runs.
    clip->SetCurve("Body", "Gauge.unknown", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Body/Leg_FL", "Gauge.level", AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddClip(clip);
    AnimationState* s = (*anim)["fill"];
    s->SetEnabled(true);
    s->SetWeight(0.5f);
    s->SetTime(1);
    anim->Sample();
    EXPECT_NEAR(gauge->level, 0.625f, kTol);  // half of 1, half of the rest 0.25
    EXPECT_TRUE(Log::Contains("Gauge.unknown"));
    EXPECT_TRUE(Log::Contains("no component holding it"));
    // Registrations are not tied to this fixture, so the test takes its own back before it ends.
    AnimationBindings::Unregister("Gauge.level");
    EXPECT_EQ(AnimationBindings::Find("Gauge.level"), nullptr);
    // An empty name is refused, and so is a property without accessors under a usable name.
    EXPECT_THROW(AnimationBindings::Register("", FloatProperty{}), std::invalid_argument);
    EXPECT_THROW(AnimationBindings::Register("x", FloatProperty{}), std::invalid_argument);
}

TEST_F(AnimationTest, TemplateCopiesAuthoredSettings) {
    auto* src = GameObject::Create("src")->AddComponent<Animation>();
    src->SetCullingType(AnimationCullingType::BasedOnRenderers);
    // Differs from the default, which is on, so the check below can fail if the copy leaves it
    // out.
    src->SetPlayAutomatically(false);
    auto* dst = GameObject::Create("dst")->AddComponent<Animation>();
    dst->CopyAuthored(*src);
    EXPECT_EQ(dst->cullingType(), AnimationCullingType::BasedOnRenderers);
    EXPECT_FALSE(dst->playAutomatically());
}

}  // namespace
