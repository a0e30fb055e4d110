/*
 * Checks the effect templates by instantiating them in a running game world and stepping frames,
 * then reading particle counts, emission flags and positions from the copies. The looped effects
 * must emit until StopEffectEmission is called and die out afterwards, while the hit sparks must
 * burst once and vanish without that call. The last two tests instantiate nothing: they compare
 * flash colours on the templates themselves and the pixels of the element icons.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "render/Effects.h"

namespace zarnoth {
namespace {

using EffectTemplates = testing_support::GameTest;

// Sums over the particle systems found in the hierarchy, so an effect built from several systems
// counts as emitting when just one of them has live particles: counts of 3, 0 and 4 give 7. An
// effect without a system gives 0.
int Particles(const engine::GameObject& effect) {
    int n = 0;
    for (auto* ps : effect.GetComponentsInChildren<engine::ParticleSystem>())
        n += ps->particleCount();
    return n;
}

TEST_F(EffectTemplates, EveryEffectEmitsUntilStoppedAndThenFades) {
    EffectLibrary library;
    // The first five entries are addresses of references and cannot be null. Load returns a
    // pointer that is null for an unknown path, so the null check in the loop matters for the last
    // entry.
    const engine::Template* effects[] = {
        &library.spawnEffectFire(), &library.spawnEffectWater(), &library.spawnEffectRock(),
        &library.spawnEffectAir(),  &library.removeEffect(),     library.Load(kDeternalEffectPath)};
    for (const engine::Template* t : effects) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE((*t)->name());
        engine::GameObject* copy =
            engine::Instantiate(*t, {3, 0, 4}, engine::Quaternion::identity());
        ASSERT_NE(copy, nullptr);
        Step(2);
        EXPECT_GT(Particles(*copy), 0);
        // The game stops the effect after a second or so: still going then.
        Step(90);
        EXPECT_GT(Particles(*copy), 0);
        // A positive count alone could come from particles left over after emission ended, so the
        // flag is checked on each system too.
        for (auto* ps : copy->GetComponentsInChildren<engine::ParticleSystem>())
            EXPECT_TRUE(ps->isEmitting());
        StopEffectEmission(*copy);
        // Stopping only ends the supply of new particles; these frames give the ones already in
        // flight time to expire.
        Step(240);
        EXPECT_FALSE(EffectIsAlive(*copy));
        EXPECT_TRUE(copy->alive()) << "the game destroys its copies itself";
    }
}

TEST_F(EffectTemplates, HitSparksAreOneBurstAroundTheAttackPoint) {
    EffectLibrary library;
    engine::GameObject* hit =
        engine::Instantiate(library.hitEffect(), {1, 2, 3}, engine::Quaternion::identity());
    Step(1);
    // This count also keeps the distance loop below from passing with nothing to look at.
    ASSERT_GT(Particles(*hit), 10);
    for (auto* ps : hit->GetComponentsInChildren<engine::ParticleSystem>())
        for (const auto& p : ps->particles())
            EXPECT_LT((p.position - engine::Vector3{1, 2, 3}).magnitude(), 1.0f);
    Step(60);
    EXPECT_FALSE(EffectIsAlive(*hit)) << "gone within the 0.5 s the game keeps it";
    EXPECT_EQ(library.Load("aaa/Unknown"), nullptr);
}

TEST_F(EffectTemplates, ArrivalFlashesDifferByElement) {
    EffectLibrary library;
    const engine::Template* arrivals[] = {&library.spawnEffectFire(), &library.spawnEffectWater(),
                                          &library.spawnEffectAir(), &library.spawnEffectRock()};
    engine::Color first[4];
    for (int e = 0; e < 4; ++e) {
        // Reads the template's own system rather than a copy's, so no frame has to run before the
        // start colour is known.
        auto* flash = (*arrivals[e])->GetComponentInChildren<engine::ParticleSystem>(true);
        ASSERT_NE(flash, nullptr);
        first[e] = flash->startColor;
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[2], first[3]);
}

TEST_F(EffectTemplates, ElementIconsAreDistinctPicturesUnderTheirNames) {
    EffectLibrary library;
    library.RegisterElementIcons();
    EXPECT_EQ(library.ElementIcon(MaterialType::none), nullptr);
    // Equal pictures collapse into one entry of the set, so a final size of 4 proves that no two
    // icons share the same pixels, whichever pair is compared.
    std::set<std::vector<uint32_t>> pictures;
    const std::pair<MaterialType, const char*> icons[] = {{MaterialType::fire, "weak_fire"},
                                                          {MaterialType::water, "weak_water"},
                                                          {MaterialType::rock, "weak_rock"},
                                                          {MaterialType::air, "weak_air"}};
    for (const auto& [element, name] : icons) {
        SCOPED_TRACE(name);
        auto sprite = library.ElementIcon(element);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, name);
        // Compares pointers: the registry must hand out this very sprite, not an equal one.
        EXPECT_EQ(engine::SpriteRegistry::Find(name), sprite);
        ASSERT_NE(sprite->texture, nullptr);
        const engine::Texture& t = *sprite->texture;
        // Transparent corners, an opaque middle.
        EXPECT_LT(t.GetPixel(0, 0).a, 0.05f);
        EXPECT_GT(t.GetPixel(16, 16).a, 0.9f);
        // One number per pixel, red in the top byte: opaque pure red becomes 0xFF0000FF. Each
        // channel is widened before its shift, so a red of 128 or more does not run into the sign
        // bit of an int.
        std::vector<uint32_t> packed;
        for (const auto& px : t.pixels())
            packed.push_back(static_cast<uint32_t>(px.r) << 24 | static_cast<uint32_t>(px.g) << 16 |
                             static_cast<uint32_t>(px.b) << 8 | px.a);
        pictures.insert(packed);
    }
    EXPECT_EQ(pictures.size(), 4u);
}

}  // namespace
}  // namespace zarnoth
