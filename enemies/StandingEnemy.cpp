/*
 * Moves a standing enemy's body against the map in two steps around the caller's own position
 * update. MoveStandingBody sets contact, onSurface and the velocity the frame may use, and
 * StandOrFall then zeroes vy on a surface or adds gravity.
 */
#include "enemies/StandingEnemy.h"

#include "core/MapData.h"
#include "enemies/EnemyReaction.h"

#include <algorithm>
#include <cmath>

void MoveStandingBody(Character& enemy, const StandingBody& body, int32_t& contact, uint8_t& onSurface, bool hardHit) {
    double boxX = enemy.PosX + body.BoxX;
    double boxY = enemy.PosY + body.BoxY;
    contact = Current().MoveBox(boxX, boxY, body.BoxW, body.BoxH, enemy.VelX, enemy.VelY, &enemy.AuxX, &enemy.AuxY,
                                nullptr, 0, true);
    // A wall only stops the body here; it never turns it round.
    if ((enemy.VelX > 0.0 && (contact & ContactRightWall)) || (enemy.VelX < 0.0 && (contact & ContactLeftWall)))
        enemy.VelX = 0.0;
    if (enemy.VelY > 0.0 && (contact & ContactFloor))
        onSurface = 1;
    // The feet are probed on the landing frame too, as the chrome beast does.
    if (onSurface) {
        int feetY = TruncatePosition(enemy.PosY) + body.FeetY;
        if (MapTileAt(0, TruncatePosition(enemy.PosX + body.LeftFootX + enemy.VelX), feetY, true) == 0 &&
            MapTileAt(0, TruncatePosition(enemy.PosX + body.RightFootX + enemy.VelX), feetY, true) == 0) {
            onSurface = 0;
            if (!hardHit)
                enemy.VelX = 0.0;
        }
    }
    // A knocked-down body with a speed of 0.1 or less keeps that speed instead of taking MoveBox's
    // result.
    if (enemy.Hp > 0 || std::fabs(enemy.VelX) > 0.1)
        enemy.VelX = enemy.AuxX - boxX;
    enemy.VelY = enemy.AuxY - boxY;
}

void StandOrFall(Character& enemy, bool onSurface, bool hardHit) {
    if (onSurface) {
        enemy.VelY = 0.0;
        if (enemy.Hp <= 0 && !hardHit)
            enemy.VelX = 0.0;
        return;
    }
    // 0.4 a frame, capped at 6 px.
    enemy.VelY = std::min(enemy.VelY + 0.4, 6.0);
}
