#pragma once

#include <cstdint>
#include <mutex>

namespace engine {

// A small, fast, seedable generator (xoshiro128**) with the game's two ranges.
class RandomGenerator {
  public:
    explicit RandomGenerator(uint32_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Integer in [a, b); the rules for b <= a are those of Random::Range.
    int Range(int a, int b);
    // Float in [a, b], both ends included.
    float Range(float a, float b);
    // Float in [0, 1], both ends included.
    float value() { return Range(0.0f, 1.0f); }

    // How one 32-bit draw maps onto each range (the lowest draw gives the lower end).
    static int MapRange(int a, int b, uint32_t draw);
    static float MapRange(float a, float b, uint32_t draw);

  private:
    uint32_t s_[4];
};

// The engine's default generator, seeded from --seed; one per thread, so each run on its
// own thread draws the same sequence it would draw alone.
namespace Random {
void InitState(uint32_t seed);
// An integer from a (included) to b (excluded); if b < a the range is mirrored
// (b excluded, a included); a when a == b.
int Range(int a, int b);
// A float from a to b, both included.
float Range(float a, float b);
float value();
RandomGenerator& Default();
}  // namespace Random

// A generator shared between threads, each draw under one lock.
class LockedRandom {
  public:
    explicit LockedRandom(uint32_t seed = 0x10c4) : gen_(seed) {}
    int Range(int a, int b) {
        std::lock_guard lock(mutex_);
        return gen_.Range(a, b);
    }
    float Range(float a, float b) {
        std::lock_guard lock(mutex_);
        return gen_.Range(a, b);
    }
    void Seed(uint32_t seed) {
        std::lock_guard lock(mutex_);
        gen_.Seed(seed);
    }

  private:
    std::mutex mutex_;
    RandomGenerator gen_;
};

}  // namespace engine
