/*
 * Update runs the state's step, moves, then probes map layer 0 six pixels out from the centre for
 * tile code 16, which lands the bullet and snaps it to its row. On landing a non-grower bursts
 * into fire, while a grower enters the spike state, where GrowSpike lengthens the spike, makes its
 * collider and steers by layer 1's slide codes. The bullet keeps its collider task aligned and
 * ends it along with itself.
 */
#include "bosses/SpikeBulletTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
enum Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
constexpr int CornerDX[4] = {-6, 6, -6, 6};
constexpr int CornerDY[4] = {-6, -6, 6, 6};

bool SlidesLeftCode(int t) {
    return t == 74 || t == 90 || t == 106;
}
bool SlidesRightCode(int t) {
    return t == 77 || t == 93 || t == 109;
}
// Rounds toward zero to a multiple of 16.
int RowTop(int y) {
    return y - y % 16;
}
} // namespace

SpikeBulletTask::SpikeBulletTask(int x, int y, double vx, double vy, int number) : Character(-1, x, y) {
    Graphic = Current().GetGraphic("head");
    Grows = number == 2 || number == 5 || number == 9 || number == 12 ? 1 : 0;
    SpikeNumber = number;
    Hp = 1;
    Power = 2;
    Width = 16;
    Height = 16;
    SrcX = Grows ? 464 : 448;
    SrcY = 0;
    VelX = vx;
    VelY = vy;
    HitShape = ShapeCircle;
    HitX = HitY = 0;
    HitW = HitH = 4;
    GlowAlpha = 255;
    SpikeCollider = nullptr;
    CharRegist(TableEnemyShot);
    DrawLayer = 9;
}

SpikeBulletTask::~SpikeBulletTask() {
    // When everything is deleted at once the collider may already be gone.
    if (SpikeCollider && !DeletingAllTasks())
        SpikeCollider->DeadFlag = 1;
}

void SpikeBulletTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// The collider ends with the bullet, in the same sweep when it comes later in the table.
void SpikeBulletTask::Die() {
    DeadFlag = 1;
    if (SpikeCollider) {
        SpikeCollider->DeadFlag = 1;
        SpikeCollider = nullptr;
    }
}

// Reads the tile codes of a map layer at the four corners (6 pixels out) of the centre.
void SpikeBulletTask::ProbeCorners(int layer) {
    const LayerData* tiles = Current().LayerOrNull(layer);
    for (int c = 0; c < 4; ++c) {
        const int x = TruncatePosition(PosX) + CornerDX[c] - ScrollX;
        const int y = TruncatePosition(PosY) + CornerDY[c] - ScrollY;
        // A missing layer reads as 0, which matches neither the landing code 16 nor any slide
        // code.
        Probe[c] = tiles ? tiles->GetTile(x, y, false, false) : 0;
    }
}

void SpikeBulletTask::GrowSpike() {
    if (SpikeLength < 16) {
        // The sound plays only on the first step; at 2 per frame the spike takes 8 frames to reach
        // 16.
        if (SpikeLength == 0)
            PlaySE(38);
        SpikeLength = std::min(SpikeLength + 2, 16);
    }
    // The collider is made once, 2 wide and 32 tall, from 16 above the centre to 16 below,
    // matching the tips drawn at full length.
    if (SpikeLength == 16 && !SpikeCollider)
        SpikeCollider = new OnlyCollisionTask(int(PosX) - 1, int(PosY) - 16, 2, 32, ShapeBox, TableEnemyShot, 0, Power,
                                              0, nullptr, nullptr, 0);
    // Landed comes from the previous frame's probe; until it is set the spike falls straight down,
    // gaining 0.4 per frame up to 6.
    if (!Landed) {
        VelX = 0.0;
        VelY = std::min(VelY + 0.4, 6.0);
        return;
    }
    // A slide tile under a corner sets the direction: the upper corners first, then the lower ones.
    ProbeCorners(1);
    for (int c : {UpperLeft, UpperRight}) {
        if (SlidesLeftCode(Probe[c])) {
            VelX = -0.9;
            break;
        }
        if (SlidesRightCode(Probe[c])) {
            VelX = 0.9;
            break;
        }
    }
    // The lower corners are checked after the upper ones and override them, with the opposite
    // sign: code 74 under an upper corner gives -0.9, under a lower corner 0.9.
    for (int c : {LowerLeft, LowerRight}) {
        if (SlidesLeftCode(Probe[c])) {
            VelX = 0.9;
            break;
        }
        if (SlidesRightCode(Probe[c])) {
            VelX = -0.9;
            break;
        }
    }
    // VelX is not cleared here, so a spike that is already sliding keeps its speed over tiles
    // without a slide code; one that never got a speed bursts.
    if (std::fabs(VelX) <= 0.1)
        Burst = 1;
    VelY = 0.0;
}

void SpikeBulletTask::Update() {
    switch (State) {
    case Flight:
        GlowAlpha = std::max(GlowAlpha - 20, 0);
        if (Landed) {
            VelX = 0.0;
            if (Grows) {
                EnterState(Spike);
                DrawLayer = 22;
            } else {
                new FireEffectTask(int(PosX), int(PosY), 17, 0);
                Die();
                return;
            }
        }
        break;
    case Spike:
        GrowSpike();
        break;
    default:
        break;
    }
    // A clear ends a spike that is not yet full at once with a single fire; a full one bursts
    // below with three.
    if (ClearEnemyShots) {
        if (SpikeLength < 16) {
            new FireEffectTask(int(PosX), int(PosY), 17, 0);
            Die();
            return;
        }
        Burst = 1;
    }
    PosX += VelX;
    PosY += VelY;

    ProbeCorners(0);
    if (Probe[UpperLeft] == 16 || Probe[UpperRight] == 16) {
        VelY = 0.0;
        Landed = 1;
        // Snap to the row: for PosY 70 the row top is 64, so an upper-corner hit sets 69 and a
        // lower-corner hit 75.
        PosY = RowTop(int(PosY)) + 5;
    } else if (Probe[LowerLeft] == 16 || Probe[LowerRight] == 16) {
        VelY = 0.0;
        Landed = 1;
        PosY = RowTop(int(PosY)) + 11;
    } else {
        Landed = 0;
    }
    if (SpikeCollider)
        SpikeCollider->SetRect(int(PosX) - 1, int(PosY) - 16, 2, 32, -1);

    // The bullet dies 32 pixels past the left or top of the view, or past 544 across or 320 down.
    if (PosX < ScrollX - 32 || PosX > ScrollX + 544 || PosY < ScrollY - 32 || PosY > ScrollY + 320) {
        Die();
        return;
    }
    if (Burst) {
        for (int dy : {0, -13, 13})
            new FireEffectTask(int(PosX), int(PosY) + dy, 17, 0);
        Die();
        return;
    }
    ++Frame;
    DrawRegist();
}

void SpikeBulletTask::Draw() {
    if (DeadFlag)
        return;
    const int x = int(PosX) - ScrollX - 8, y = int(PosY) - ScrollY - 8;
    if (SpikeLength > 0) {
        DrawImageRect(x, y - SpikeLength, 496, 0, 16, 16, Graphic, 1, 0);
        DrawImageRect(x, y + SpikeLength, 496, 0, 16, 16, Graphic, 1, 0, 1);
    }
    DrawImageRect(x, y, SrcX, 0, 16, 16, Graphic, 1, 0);
    if (GlowAlpha >= 1) {
        SetBlendMode(BlendAdd, GlowAlpha);
        DrawImageRect(x, y, SrcX, 0, 16, 16, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
}
