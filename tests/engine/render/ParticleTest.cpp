#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public render_test::HeadlessRenderTest {};

TEST_F(ParticleTest, BurstsOnStartAndDiesOut) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->SetupHitSparks();
    EXPECT_EQ(ps->particleCount(), 0);  // the look is set before the first burst
    Step();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), ps->burstCount);
    Step(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionButLetsParticlesFinish) {
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->SetupSmoke();
    Step(30);
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    Step();
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LE(ps->particleCount(), alive);
    Step(200);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, RemovalPuffDestroysItsObjectWhenDone) {
    GameObject* go = GameObject::Create("Puff");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetupRemovalPuff();
    Ref<GameObject> ref(go);
    Step(10);
    EXPECT_TRUE(ref);
    Step(120);
    EXPECT_FALSE(ref);
}

TEST_F(ParticleTest, ArrivalFlashesDifferByElementAndRepeatExactly) {
    Color first[4];
    for (int e = 0; e < 4; ++e) {
        auto* ps = GameObject::Create("Flash")->AddComponent<ParticleSystem>();
        ps->SetupArrivalFlash(e);
        first[e] = ps->startColor;
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[2], first[3]);

    auto run = [&] {
        auto* ps = GameObject::Create("Flash")->AddComponent<ParticleSystem>();
        ps->SetupArrivalFlash(1);
        Step(5);
        return ps->particles().front().position;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
