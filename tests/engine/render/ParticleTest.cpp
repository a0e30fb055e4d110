/*
 * Follows particle systems through their life on the headless renderer: start, emission, stop,
 * fading out and removal of the owner. Two helpers set up a one-shot burst and a looping stream;
 * they must run before the first Step, because that is when a system starts. The tests then step
 * frames and watch counts and flags.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public render_test::HeadlessRenderTest {};

// A one-shot burst that falls and fades within half a second.
void Burst(ParticleSystem& ps) {
    ps.duration = 0.1f;
    ps.looping = false;
    ps.startLifetime = {0.2f, 0.45f};
    ps.startSpeed = {3.0f, 7.0f};
    ps.gravityModifier = 1.0f;
    // With no steady rate the burst is the only source, so the live count can be compared with
    // burstCount directly.
    ps.rateOverTime = 0;
    ps.burstCount = 24;
    ps.shape = ParticleShape::Sphere;
}

// A steady stream that keeps emitting until stopped.
void Stream(ParticleSystem& ps) {
    ps.duration = 2.0f;
    ps.looping = true;
    ps.startLifetime = {1.5f, 2.5f};
    ps.startSpeed = {0.4f, 1.0f};
    ps.rateOverTime = 12;
    ps.burstCount = 0;
    ps.shape = ParticleShape::Cone;
}

TEST_F(ParticleTest, BurstsOnStartAndDiesOut) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    Burst(*ps);
    EXPECT_EQ(ps->particleCount(), 0);  // the look is set before the first burst
    Step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), ps->burstCount);
    // These steps have to outlast the longest lifetime of 0.45 seconds for the count to reach
    // zero.
    Step(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionButLetsParticlesFinish) {
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    Stream(*ps);
    Step(30);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    Step();
    EXPECT_GT(ps->particleCount(), 0);
    // Some particles may expire during this step, but no new ones may appear, so the count can
    // only stay or fall.
    EXPECT_LE(ps->particleCount(), alive);
    Step(200);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RemovalPuffDestroysItsObjectWhenDone) {
    GameObject* go = GameObject::Create("Puff");
    auto* ps = go->AddComponent<ParticleSystem>();
    Burst(*ps);
    ps->destroyWhenDone = true;
    // The Ref turns false once the object is destroyed, whereas the raw pointer must not be used
    // after that.
    Ref<GameObject> ref(go);
    Step(10);
    EXPECT_TRUE(ref);
    Step(120);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleTest, EmissionRepeatsExactly) {
    // Each call makes a new system with the same settings, so equal positions mean that the random
    // emission does not depend on earlier systems.
    auto run = [&] {
        auto* ps = GameObject::Create("Flash")->AddComponent<ParticleSystem>();
        Burst(*ps);
        ps->shape = ParticleShape::Hemisphere;
        Step(5);
        return ps->particles().front().position;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
