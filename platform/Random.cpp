// MT19937 with the seeding published alongside it in 1998 (mt[0] = seed, mt[i] = 69069 * mt[i-1]). Later
// seedings, std::mt19937's included, give other sequences, and the score attack's spawns repeat only with this one.
#include "platform/Platform.h"

#include <cstdint>

namespace {

constexpr int StateSize = 624;
constexpr int Shift = 397;
constexpr uint32_t MatrixA = 0x9908b0dfu;
constexpr uint32_t UpperMask = 0x80000000u;
constexpr uint32_t LowerMask = 0x7fffffffu;
// The reference code's default seed, used until the game seeds for itself, so runs are repeatable.
constexpr uint32_t DefaultSeed = 4357;

struct Twister {
    uint32_t State[StateSize];
    int Index = StateSize + 1;

    void Seed(uint32_t seed) {
        State[0] = seed;
        for (int i = 1; i < StateSize; ++i)
            State[i] = 69069u * State[i - 1];
        Index = StateSize;
    }

    uint32_t Next() {
        if (Index >= StateSize) {
            if (Index > StateSize)
                Seed(DefaultSeed);
            for (int i = 0; i < StateSize; ++i) {
                const uint32_t y = (State[i] & UpperMask) | (State[(i + 1) % StateSize] & LowerMask);
                State[i] = State[(i + Shift) % StateSize] ^ (y >> 1) ^ ((y & 1u) ? MatrixA : 0u);
            }
            Index = 0;
        }
        uint32_t y = State[Index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }
};

Twister twister;

} // namespace

int PickRandom(int max) {
    if (max < 0)
        return 0;
    return int((uint64_t(twister.Next()) * (uint64_t(max) + 1)) >> 32);
}

void SeedRandom(int seed) {
    twister.Seed(uint32_t(seed));
}
