// The part of taking hits that every boss shares.
#pragma once

#include "core/Character.h"

#include <cstdint>

// Takes this frame's Damage (already worked out by ProcessDamage): the flash and the hit sound. True when the
// hit beat the boss, which then no longer touches anything, has an empty guard meter and leaves its death point
// for the gems and the explosion.
bool BossTakesDamage(Character& boss, int32_t& guardMeter, int sound, int deathX, int deathY);
