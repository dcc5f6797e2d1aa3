/*
 * EnemyReaction carries an enemy through being hit, stunned, knocked down and burnt out, holding a
 * solid box while the enemy is down. React runs first each frame and ends the enemy at once if
 * that box was taken away. The state steps (KnockedDownStep into burn-out, BurnOutStep,
 * StunnedStep) follow, and FinishUpdate closes the frame by moving the box, counting timers and
 * filing the enemy for drawing. The free functions cover live counts, falling and flying motion,
 * tile lookups and sprite blending.
 */
#include "enemies/EnemyReaction.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/SpawnRandomEffect.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int FlashFrames = 6;
constexpr int StunShapeDelay = 8; // a freshly stunned enemy cannot be touched for its first 8 frames
constexpr int BurnStart = 16;     // the burn-out blinks before it catches fire
constexpr int BoxFreedAfter = 26;
constexpr int AlphaStep = 8;
constexpr int FlameAlpha = 120;
constexpr int FlameSpacingPx = 16;
constexpr double MaxStep = 24.0; // a move result further away than this is a glitch, not a motion

int BoxX(const Character& enemy) {
    return TruncatePosition(enemy.PosX);
}
int BoxY(const Character& enemy) {
    return TruncatePosition(enemy.PosY);
}

bool HoldsBox(int32_t index) {
    return index >= 1 && index <= SolidBoxCount && SolidBoxes[index].Kind == BoxSetAside;
}
} // namespace

EnemyHit EnemyReaction::React(const EnemyHitRules& rules) {
    // A lost box is checked before any hit, so that frame's damage is never processed.
    if (LoseTakenBox())
        return EnemyHit::BoxTaken;
    EnemyHit hit = TakeHits(rules);
    if (Enemy.FlashTimer > 0)
        --Enemy.FlashTimer;
    return hit;
}

bool EnemyReaction::BoxWasTaken() const {
    int32_t state = Enemy.State;
    bool holding = state == EnemyKnockedDown || state == EnemyBurnOut || state == EnemyStunned;
    // Only the knocked-down, burnt-out and stunned states hold a box. It counts as taken when its
    // slot no longer has the set-aside kind.
    return holding && BoxIndex > 0 && BoxIndex <= SolidBoxMax && SolidBoxes[BoxIndex].Kind != BoxSetAside;
}

bool EnemyReaction::LoseTakenBox() {
    if (!BoxWasTaken())
        return false;
    Enemy.State = EnemyBoxLost;
    BoxIndex = -1;
    Enemy.Hp = 0;
    Enemy.DeadFlag = 1;
    // Each enemy raises Gauge at most once (GaugeCounted may already be set by the knock-down),
    // and never past 10.
    if (!GaugeCounted && Gauge < 10) {
        GaugeCounted = 1;
        Gauge += 1;
    }
    return true;
}

EnemyHit EnemyReaction::TakeHits(const EnemyHitRules& rules) {
    if (Enemy.Hp <= 0)
        return EnemyHit::None;
    uint8_t knockback = Enemy.ProcessDamage(0, &HardHit, 0, nullptr, 0, 0, rules.CentreAtPosition ? 1 : 0);
    // A fresh stun wins over damage taken in the same frame, and the enemy keeps its Hp.
    if (Enemy.StunTimer > 0 && Enemy.State != EnemyStunned) {
        AddStunBox(rules.StunBox);
        if (rules.StopWhenStunned) {
            Enemy.VelX = 0.0;
            Enemy.VelY = 0.0;
        }
        Enemy.Frame = 0;
        Enemy.State = EnemyStunned;
        return EnemyHit::Stunned;
    }
    if (Enemy.Damage <= 0)
        return EnemyHit::None;
    Enemy.FlashTimer = FlashFrames;
    Enemy.Hp = 0;
    Enemy.Frame = 0;
    Enemy.State = EnemyKnockedDown;
    PlaySE(SeSwing2);
    Enemy.HitShape = ShapeNone;
    Enemy.DrawLayer = rules.KnockDownLayer;
    // The knock-down itself may raise the gauge, which keeps LoseTakenBox from counting it a
    // second time.
    GaugeCounted = Enemy.CountGaugeHit() ? 1 : 0;
    Alpha = 255;
    // A player holding on to a stunned enemy keeps it where it is.
    if (!(Enemy.StunTimer > 0 && PlayerState == 9)) {
        Enemy.VelX = Enemy.KnockX;
        Enemy.VelY = Enemy.KnockY;
    }
    // A knockback from ProcessDamage also leaves a box, unless the enemy holds one already.
    if (knockback)
        AddStunBox(rules.StunBox);
    return EnemyHit::KnockedDown;
}

void EnemyReaction::AddStunBox(const BoxOffsets& box) {
    // An enemy holds at most one box, and BoxIndex -1 means none.
    if (BoxIndex >= 0)
        return;
    int x = BoxX(Enemy);
    int y = BoxY(Enemy);
    BoxIndex = AddSolidBox(x + box.Left, y + box.Top, x + box.Right, y + box.Bottom, BoxSetAside, 0, 1);
}

void EnemyReaction::FreeBox() {
    // Clears BoxIndex even when the slot no longer holds this box, so a taken box is never touched
    // again.
    if (HoldsBox(BoxIndex))
        SolidBoxes[BoxIndex].Kind = BoxFree;
    BoxIndex = -1;
}

void EnemyReaction::FollowBody(const BoxOffsets& box) {
    if (!HoldsBox(BoxIndex))
        return;
    int x = BoxX(Enemy);
    int y = BoxY(Enemy);
    MoveSolidBox(BoxIndex, x + box.Left, y + box.Top, x + box.Right, y + box.Bottom, false);
}

void EnemyReaction::FinishUpdate(const BoxOffsets& box, const HookOffsets& hook) {
    FollowBody(box);
    // A hook of size 0 leaves the enemy's previous hook values as they were.
    if (hook.Size > 0) {
        Enemy.HookX = BoxX(Enemy) + hook.X;
        Enemy.HookY = BoxY(Enemy) + hook.Y;
        Enemy.HookSize = hook.Size;
    }
    if (Enemy.StunTimer > 0)
        --Enemy.StunTimer;
    ++Enemy.Frame;
    Enemy.DrawRegist();
}

bool EnemyReaction::KnockedDownStep(bool landed, double slideAboveVy, bool slideAfterCheck) {
    auto slide = [&] {
        // Each slide call keeps 95% of VelX, so 4.0 becomes 3.8.
        if (Enemy.VelY > slideAboveVy || HardHit)
            Enemy.VelX *= 0.95;
    };
    if (!slideAfterCheck)
        slide();
    bool next = false;
    // After a light hit the enemy burns out once it has landed and Frame passes 10. After a hard
    // hit it waits until |VelX| < 1 and clears HardHit.
    if (landed && !HardHit)
        next = Enemy.Frame > 10;
    else if (landed && HardHit && Enemy.VelX > -1.0 && Enemy.VelX < 1.0) {
        HardHit = 0;
        next = true;
    }
    if (next) {
        Enemy.Frame = 0;
        Enemy.State = EnemyBurnOut;
    } else if (slideAfterCheck) {
        slide();
    }
    return next;
}

bool EnemyReaction::BurnOutStep(FlameSpacing& flames, const AreaOffsets& flameArea, int flameLayer, int visibleLayer) {
    // Alpha falls 8 per frame from 255 starting at Frame 16. It reaches 0 on frame 47, and this
    // check removes the enemy on frame 48.
    if (Alpha < 1) {
        Enemy.DeadFlag = 1;
        return true;
    }
    if (Enemy.Frame < BurnStart) {
        Enemy.DrawLayer = BlinkLayer(Enemy.Frame, visibleLayer);
        return false;
    }
    Enemy.DrawLayer = visibleLayer;
    if (Enemy.Frame > BoxFreedAfter)
        FreeBox();
    // Alpha is 255 only on the first burning frame, so the sound plays once.
    if (Alpha >= 255)
        PlaySE(SeDragon);
    Alpha = std::max(Alpha - AlphaStep, 0);
    // Flames come every third frame while Alpha is above 120, spaced through the LastDx and LastDy
    // kept in flames.
    if (Enemy.Frame % 3 == 0 && Alpha > FlameAlpha)
        SpawnRandomEffect(BoxX(Enemy) + flameArea.X, BoxY(Enemy) + flameArea.Y, flameArea.W, flameArea.H, 0, flameLayer,
                          &flames.LastDx, &flames.LastDy, FlameSpacingPx);
    return false;
}

bool EnemyReaction::StunnedStep(int shape, int power) {
    if (Enemy.StunTimer > 0) {
        Enemy.Power = 0;
        Alpha = 255;
        // While stunned, the enemy deals no damage and cannot be touched for its first
        // StunShapeDelay frames.
        Enemy.HitShape = Enemy.Frame < StunShapeDelay ? ShapeNone : shape;
        return false;
    }
    FreeBox();
    Enemy.Power = power;
    Enemy.HitShape = shape;
    return true;
}

int BlinkLayer(int frame, int visibleLayer) {
    // Shows 2 frames on the visible layer, then 2 on layer 0, repeating.
    return frame % 4 < 2 ? visibleLayer : 0;
}

void ReleaseLiveCount(int32_t*& liveCounter) {
    // Nulling after the decrement lowers the count at most once per enemy.
    if (!liveCounter)
        return;
    --*liveCounter;
    liveCounter = nullptr;
}

void ReleaseLiveCountOnDestroy(int32_t*& liveCounter) {
    // While all tasks are deleted at once, the counter is dropped without a decrement.
    if (DeletingAllTasks()) {
        liveCounter = nullptr;
        return;
    }
    ReleaseLiveCount(liveCounter);
}

void MoveFallingBody(Character& enemy, int32_t& contact, uint8_t& landed, double boxX, double boxY, int boxW, int boxH,
                     bool checkSolidBoxes) {
    double x = enemy.PosX + boxX;
    double y = enemy.PosY + boxY;
    // MoveBox writes the resolved box position into AuxX and AuxY, and the velocity is then
    // recomputed from how far the box really moved.
    contact = Current().MoveBox(x, y, boxW, boxH, enemy.VelX, enemy.VelY, &enemy.AuxX, &enemy.AuxY, nullptr, 0,
                                checkSolidBoxes);
    if ((enemy.VelX > 0.0 && (contact & ContactRightWall)) || (enemy.VelX < 0.0 && (contact & ContactLeftWall)))
        enemy.VelX = 0.0;
    if ((contact & ContactFloor) && enemy.VelY > 0.0)
        landed = 1;
    // A horizontal speed of 0.1 or less is kept as it is, not recomputed.
    if (std::fabs(enemy.VelX) > 0.1)
        enemy.VelX = enemy.AuxX - x;
    enemy.VelY = enemy.AuxY - y;
    if (std::fabs(enemy.VelX) > MaxStep)
        enemy.VelX = 0.0;
    if (std::fabs(enemy.VelY) > MaxStep)
        enemy.VelY = 0.0;
}

void SettleOrFall(Character& enemy, bool landed, bool hardHit, double gravity, double maxFall) {
    if (landed) {
        enemy.VelY = 0.0;
        if (!hardHit)
            enemy.VelX = 0.0;
        return;
    }
    // With gravity 0.4 and maxFall 6.0, a body falling from rest reaches full speed after 15
    // frames.
    enemy.VelY = std::min(enemy.VelY + gravity, maxFall);
}

void ProbeClearOfWalls(int32_t& contact, uint8_t& clearOfWalls, double x, double y, int w, int h) {
    contact = Current().BoxHitsSolid(x, y, w, h, false, 0);
    // The flag is only ever set here, so a body that has once been clear of walls stays marked
    // clear.
    if (contact == 0)
        clearOfWalls = 1;
}

void MoveFlyingBody(Character& enemy, int32_t& contact, uint8_t& landed, bool clearOfWalls, bool hardHit, double boxX,
                    double boxY, int boxW, int boxH) {
    bool knockedDown = enemy.Hp <= 0;
    // A knocked-down flyer collides only once it has been clear of walls. Before that it passes
    // through them.
    if (knockedDown && clearOfWalls)
        MoveFallingBody(enemy, contact, landed, boxX, boxY, boxW, boxH);
    enemy.PosX += enemy.VelX;
    enemy.PosY += enemy.VelY;
    if (!knockedDown)
        return;
    SettleOrFall(enemy, landed, hardHit, 0.4, 6.0);
    if (OutOfPlayArea(enemy, 0))
        enemy.DeadFlag = 1;
}

bool OutOfPlayArea(const Character& enemy, int width) {
    // width is added only to the left-edge test, and there is no upper bound.
    return enemy.PosX + width - ScrollX < -128 || enemy.PosX - ScrollX > 640 || enemy.PosY - ScrollY > 416;
}

void FileReleasedEnemy(Character& enemy, int32_t*& liveCounter, int32_t* releaserCount) {
    liveCounter = nullptr;
    // The enemy counts toward the releaser only when it was filed in the enemy table.
    if (enemy.CharRegist(TableEnemy) && releaserCount) {
        liveCounter = releaserCount;
        ++*liveCounter;
    }
}

int MapTileAt(int layer, int x, int y, bool checkSolidBoxes, bool extendEdges) {
    const MapData& map = Current();
    const LayerData* tiles = map.LayerOrNull(layer);
    // A missing layer reads as tile 0.
    if (!tiles)
        return 0;
    // Map coordinates are shifted by the camera, and extendEdges is handed over inverted.
    return tiles->GetTile(x - map.CameraX, y - map.CameraY, checkSolidBoxes, !extendEdges);
}

int ConveyorDirection(int leftTile, int rightTile) {
    auto pushesRight = [](int t) { return t == 74 || t == 90 || t == 106; };
    auto pushesLeft = [](int t) { return t == 77 || t == 93 || t == 109; };
    // When one tile pushes right and the other left, right wins.
    if (pushesRight(leftTile) || pushesRight(rightTile))
        return 1;
    if (pushesLeft(leftTile) || pushesLeft(rightTile))
        return -1;
    return 0;
}

void SetEnemyBlend(const Character& enemy, int alpha) {
    // A flashing enemy ignores alpha. Otherwise alpha is capped at 255.
    if (enemy.FlashTimer > 0)
        SetBlendMode(BlendFlash, 255);
    else
        SetBlendMode(BlendAlpha, std::min(alpha, 255));
}

void DrawEnemySprite(const Character& enemy, int alpha) {
    SetEnemyBlend(enemy, alpha);
    DrawImageRect(TruncatePosition(enemy.PosX) - ScrollX, TruncatePosition(enemy.PosY) - ScrollY, enemy.SrcX,
                  enemy.SrcY, enemy.Width, enemy.Height, enemy.Graphic, 1, enemy.Flip);
}
