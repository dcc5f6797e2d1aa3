/*
 * Subtracts the pending Damage from Hp with a six-frame flash and the given sound; a lethal hit
 * stops collision, empties the guard meter and stores slot 0's death point.
 */
#include "bosses/BossDamage.h"

#include "core/Progress.h"
#include "core/Sound.h"

bool BossTakesDamage(Character& boss, int32_t& guardMeter, int sound, int deathX, int deathY) {
    if (boss.Damage <= 0)
        return false;
    boss.Hp -= boss.Damage;
    boss.FlashTimer = 6;
    PlaySE(sound);
    if (boss.Hp > 0)
        return false;
    boss.HitShape = ShapeNone;
    guardMeter = 0;
    BossDeathX[0] = deathX;
    BossDeathY[0] = deathY;
    return true;
}
