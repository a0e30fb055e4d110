/*
 * Produces pseudo-random numbers from four 32-bit state words and maps each raw draw onto an int
 * or float range. Seeding fills the state through a mixer, and equal seeds then give equal
 * sequences. The static functions forward to one generator per thread, so seeding on one thread
 * leaves the others untouched.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// One-to-one in x, which moves by an odd step, so successive words differ and Seed cannot leave
// the state all zero, where NextU32 would return only 0.
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}
uint32_t Rotl(uint32_t x, int k) {
    // k must be 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    for (uint32_t& s : s_) s = SplitMix(seed);
}

uint32_t RandomGenerator::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::MapRange(int a, int b, uint32_t draw) {
    if (a == b) return a;
    // Takes the high half of a 64-bit product: draw 0x80000000 with span 10 gives 5. The 64-bit
    // span also holds ranges wider than an int.
    auto scale = [draw](int64_t span) {
        return static_cast<int64_t>((static_cast<uint64_t>(draw) * static_cast<uint64_t>(span)) >>
                                    32);
    };
    if (b > a) return static_cast<int>(a + scale(static_cast<int64_t>(b) - a));
    // Mirrored: from b (excluded) to a (included).
    return static_cast<int>(b + 1 + scale(static_cast<int64_t>(a) - b));
}

float RandomGenerator::MapRange(float a, float b, uint32_t draw) {
    // 24 bits fit a float exactly.
    const uint32_t bits = draw >> 8;
    if (bits == 0xFFFFFFu) return b;  // exactly the upper end, free of rounding
    return a + (b - a) * (static_cast<float>(bits) / 16777215.0f);
}

int RandomGenerator::Range(int a, int b) {
    // A draw is used up even when a equals b.
    return MapRange(a, b, NextU32());
}
float RandomGenerator::Range(float a, float b) {
    return MapRange(a, b, NextU32());
}

namespace {
RandomGenerator& Gen() {
    // Each thread's run draws its own stream, seeded by that run.
    static thread_local RandomGenerator gen;
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Gen().Seed(seed);
}
int Random::Range(int a, int b) {
    return Gen().Range(a, b);
}
float Random::Range(float a, float b) {
    return Gen().Range(a, b);
}
float Random::value() {
    return Gen().value();
}
RandomGenerator& Random::Default() {
    return Gen();
}

}  // namespace engine
