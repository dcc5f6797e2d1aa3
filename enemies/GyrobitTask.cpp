/*
 * Runs a flying robot that fades in, then repeats 80-frame cycles. It hovers until frame 40, takes
 * one of three velocities aimed near the player, and stops at frame 80. Update applies hits, runs
 * the state step, sets the rotor frame, then moves: free flight while alive, or falling once
 * knocked down. It then removes the robot when off screen and calls FinishUpdate. A knocked-down
 * body falls without wall collision until a probe first finds it clear of walls.
 */
#include "enemies/GyrobitTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The speed along the diagonal is therefore about 2.47 a frame.
constexpr double FlySpeed = 1.75;     // per axis along the diagonal
constexpr int HoverFrames = 40;       // the flight starts here
constexpr int CycleFrames = 80;       // and ends here
constexpr int UntouchableY = 1000000; // the body's hit box is lifted this far while it materialises
constexpr int BodyHitY = 10;
constexpr BoxOffsets StunBox = {0, 4, 48, 52};
} // namespace

GyrobitTask::GyrobitTask(int x, int y, int32_t* liveCounter) : Character(77, x, y) {
    Graphic = Current().GetGraphic("enemy9");
    Hp = 1;
    Power = 2;
    SrcX = 0;
    SrcY = 192;
    Width = 48;
    Height = 64;
    HitShape = ShapeNone;
    HitX = 12;
    HitY = BodyHitY;
    HitW = 24;
    HitH = 38;
    HurtX = 2;
    HurtY = 4;
    HurtW = 44;
    HurtH = 50;
    HookX = x;
    HookY = y + 4;
    HookSize = 48;
    FileReleasedEnemy(*this, LiveCounter, liveCounter);
    DrawLayer = 14;
}

GyrobitTask::~GyrobitTask() {
    ReleaseLiveCountOnDestroy(LiveCounter);
    Reaction().FreeBox();
}

// With {5, 5, 7}, neither 0 nor 1 is strictly smallest, so 2 is returned even though it is the
// farthest.
int GyrobitTask::NearestCandidate(const double distances[3]) {
    if (distances[0] < distances[1] && distances[0] < distances[2])
        return 0;
    if (distances[1] < distances[0] && distances[1] < distances[2])
        return 1;
    return 2;
}

// The base step is the diagonal toward the player's centre by sign alone. The other two are that
// step turned by ±15°. For a player down and to the right they are (1.75, 1.75), (1.24, 2.14) and
// (2.14, 1.24). The step whose end point lies nearest the player becomes the velocity.
void GyrobitTask::ChooseDirection() {
    const int px = TruncatePosition(PlayerX) + PlayerWidth / 2;
    const int py = TruncatePosition(PlayerY) + PlayerHeight / 2;
    const int cx = TruncatePosition(PosX) + 24;
    const int cy = TruncatePosition(PosY) + 32;
    const double dx = px < cx ? -FlySpeed : FlySpeed;
    const double dy = py < cy ? -FlySpeed : FlySpeed;
    const double c = std::cos(std::numbers::pi / 12);
    const double s = std::sin(std::numbers::pi / 12);
    const double steps[3][2] = {
        {dx, dy},
        {dx * c - dy * s, dy * c + dx * s},
        {dx * c + dy * s, dy * c - dx * s},
    };
    for (int i = 0; i < 3; ++i) {
        double ex = cx + steps[i][0] - px;
        double ey = cy + steps[i][1] - py;
        Distances[i] = std::sqrt(ex * ex + ey * ey);
    }
    int pick = NearestCandidate(Distances);
    VelX = steps[pick][0];
    VelY = steps[pick][1];
}

// This is true when the body is more than 64 pixels left of ScrollX, more than 576 right of it,
// more than 96 above ScrollY, or more than 336 below it.
bool GyrobitTask::FarOffScreen() const {
    return PosX + 48 - ScrollX < -64 || PosX - ScrollX > 576 || PosY + 64 - ScrollY < -96 || PosY - ScrollY > 336;
}

// This is true when the body lies wholly outside the area from ScrollX to ScrollX+512 and from
// ScrollY to ScrollY+288.
bool GyrobitTask::OffScreen() const {
    return ScrollX > PosX + 48 || PosX > ScrollX + 512 || ScrollY > PosY + 64 || PosY > ScrollY + 288;
}

void GyrobitTask::Update() {
    EnemyHitRules rules;
    rules.StunBox = StunBox;
    Reaction().React(rules);

    switch (State) {
    case Materialise:
        // Starting from alpha 0, the hit box turns on (lifted away) after 6 frames, and the fade
        // ends after 26 frames. At that point Frame 24 leaves 16 hover frames before the first
        // flight.
        Alpha += 10;
        if (Alpha > 50) {
            HitShape = ShapeBox;
            HitY = BodyHitY - UntouchableY;
        }
        if (Alpha > 255) {
            Alpha = 255;
            HitY = BodyHitY;
            Frame = 24;
            State = HoverAndFly;
        }
        break;
    case HoverAndFly:
        // A flyer that has drifted far away is let go just before it would set off again.
        if (FlownOnce && Frame == HoverFrames - 1 && FarOffScreen())
            DeadFlag = 1;
        if (Frame == HoverFrames)
            ChooseDirection();
        // At frame 80 the robot stops and the cycle restarts from 0.
        if (Frame >= CycleFrames) {
            VelX = 0.0;
            VelY = 0.0;
            FlownOnce = 1;
            Frame = 0;
        }
        break;
    case EnemyKnockedDown:
        // The rotor frame is fixed at row 100, since it animates only in the states before
        // knock-down.
        RotorY = 100;
        ReleaseLiveCount(LiveCounter);
        DrawLayer = BlinkLayer(Frame, 16);
        ProbeClearOfWalls(Contact, ClearOfWalls, PosX + 8, PosY + 8, 32, 44);
        Reaction().KnockedDownStep(Landed, 5.9, true);
        break;
    case EnemyBurnOut:
        if (Reaction().BurnOutStep(Flames, {8, 8, 32, 40}, 15, 16))
            break;
        if (Frame >= 16)
            SrcX = 48;
        break;
    case EnemyStunned:
        RotorY = 100;
        // After a stun, Frame 37 makes the robot set off 3 frames later.
        if (Reaction().StunnedStep(ShapeBox, 2)) {
            Frame = 37;
            State = HoverAndFly;
        }
        break;
    default:
        break;
    }

    if (State < EnemyKnockedDown)
        RotorY = (Frame % 7) * 4 + 96;

    if (State >= 0 && State != EnemyStunned) {
        // While it lives it flies through everything; knocked down, it falls through walls until its body has
        // once been clear of them, so that it never snaps out of the rock it was hit in.
        if (Hp <= 0 && ClearOfWalls)
            MoveFallingBody(*this, Contact, Landed, 8, 8, 32, 44);
        PosX += VelX;
        PosY += VelY;
        if (Hp <= 0) {
            SettleOrFall(*this, Landed, HardHit, 0.4, 6.0);
            if (OutOfPlayArea(*this, 48))
                DeadFlag = 1;
        }
    }

    // In a boss fight, a living robot that leaves the view is removed at once.
    if (Hp > 0 && BossFight && OffScreen())
        DeadFlag = 1;

    Reaction().FinishUpdate(StunBox, {0, 4, 48});
}

void GyrobitTask::Draw() {
    if (DeadFlag)
        return;
    SetEnemyBlend(*this, Alpha);
    const int sx = TruncatePosition(PosX) - ScrollX;
    const int sy = TruncatePosition(PosY) - ScrollY;
    // The 48x4 rotor strip is drawn only with the upright sprite. The burned sprite at column 48
    // has none.
    if (SrcX == 0)
        DrawImageRect(sx, sy + 4, 192, RotorY, 48, 4, Graphic, 1, 0);
    DrawImageRect(sx, sy, SrcX, SrcY, 48, 64, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}
