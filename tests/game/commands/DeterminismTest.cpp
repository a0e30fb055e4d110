#include <bit>
#include <cstdint>
#include <vector>

#include "../army/ArmyFixture.h"
#include "core/CTools.h"
#include "engine/core/Random.h"
#include "modes/SandboxMode.h"

namespace commands_test {
namespace {

using army_test::kCrow;
using army_test::kDeer;
using zarnoth::factionType;

// FNV-1a over the bits of what a battle leaves behind.
class StateHash {
  public:
    void Add(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (bits >> (8 * i)) & 0xffu;
            value_ *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(engine::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

class DeterminismTest : public army_test::ArmyTest {
  protected:
    // A two-wave sandbox battle of three deer against two crows per wave, fought to its
    // end from `seed`; the hash of every unit's position, rotation and life and of the
    // battle's time at the end.
    std::uint64_t PlayBattle(std::uint32_t seed) {
        engine::Random::InitState(seed);
        zarnoth::CTools::RNG.Seed(seed);
        zarnoth::BattlefieldManager::placerMakers[static_cast<std::size_t>(
            zarnoth::GameModeType::Sandbox)] = [](engine::GameObject& field) {
            field.AddComponent<zarnoth::SandboxMode>();
        };
        zarnoth::GameModeManager::gameMode = zarnoth::GameModeType::Sandbox;
        Own(kDeer, kDeer, 3);
        for (int i = 0; i < 3; ++i) Save(kDeer, kDeer, {2.5f * static_cast<float>(i - 1), 0, 0});
        for (int w = 0; w < 2; ++w) Wave({{kCrow, kCrow}, {kCrow, kCrow}});
        GoTo("arena");
        const float limit = engine::Time::time() + 180;
        while (!zarnoth::AnimalPlacer::gameEnded && engine::Time::time() < limit) Step();
        EXPECT_TRUE(zarnoth::AnimalPlacer::gameEnded) << "the battle ended";

        StateHash hash;
        hash.Add(engine::Time::time());
        hash.Add(static_cast<std::uint64_t>(zarnoth::CTools::aliveAnimals.size()));
        for (const zarnoth::AnimalBody* unit : zarnoth::CTools::aliveAnimals) {
            const engine::Transform* t = unit->transform();
            hash.Add(t->position());
            const engine::Quaternion q = t->rotation();
            hash.Add(engine::Vector3(q.x, q.y, q.z));
            hash.Add(q.w);
            hash.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(unit->currentpartlife)));
            hash.Add(static_cast<std::uint64_t>(unit->faction));
        }
        return hash.value();
    }
};

TEST_F(DeterminismTest, TheSameSeedEndsTheBattleInTheSameState) {
    constexpr std::uint32_t seed = 20261230;
    const std::uint64_t first = PlayBattle(seed);
    TearDown();
    SetUp();
    const std::uint64_t second = PlayBattle(seed);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace commands_test
