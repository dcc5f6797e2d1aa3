// The run's progress: lives, health, gems, items, countdown and score.
#pragma once

#include <cstdint>

extern int32_t Lives;
extern int32_t Health;
extern int32_t GemCount;
extern int32_t ItemCount;
extern int32_t Gauge;
extern int32_t TimeLeft;
extern int32_t Score;
extern int32_t HighScore;
extern int32_t BossBurstDamage[2];
// Where a beaten boss wants its gems, in map pixels, per life-gauge slot.
extern int32_t BossDeathX[2], BossDeathY[2];
