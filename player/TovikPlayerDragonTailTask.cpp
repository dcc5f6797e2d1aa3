/*
 * Draws one tail segment that sits wherever its trail slot says, reading that slot through
 * TrailXPtr and TrailYPtr on each update and turning to face the step it just made. In state 0
 * only the extra glow fades. Once the shared flight-over flag is non-zero, state 1 fades Alpha
 * until the segment marks itself dead. Draw lays an additive pass at Alpha, then a second pass
 * scaled by Glow.
 */
#include "player/TovikPlayerDragonTailTask.h"

#include "core/Geometry.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

TovikPlayerDragonTailTask::TovikPlayerDragonTailTask(int index, double* trailX, double* trailY, double angle,
                                                     int32_t* flightOver)
    : Character(-1, 0, 0), Index(index), TrailXPtr(trailX), TrailYPtr(trailY), Angle(angle),
      FlightOverFlag(flightOver) {
    PosX = *trailX;
    PosY = *trailY;
    Graphic = CommonSheet;
    Width = 32;
    Height = 32;
    // Each index takes the next 32-pixel cell to the right, so index 2 reads from x 112.
    SrcX = 48 + 32 * index;
    SrcY = 64;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = 8;
    HitH = 8;
    HurtX = 0;
    HurtY = 0;
    HurtW = 8;
    HurtH = 8;
    Power = 0;
    CharRegist(TablePlayerAttack);
    DrawLayer = 12 + index;
}

void TovikPlayerDragonTailTask::Update() {
    switch (State) {
    case 0:
        // Glow loses 8 per frame and clamps at 0 instead of going negative, so from 255 it is gone
        // after 32 frames.
        Glow = Glow > 8 ? Glow - 8 : 0;
        if (*FlightOverFlag != 0) {
            Frame = 0;
            State = 1;
        }
        break;
    case 1:
        // At 12 per frame, Alpha falls from 255 to 3 after 21 frames; the 22nd frame would go
        // below zero, so it is clamped to 0 and the segment dies.
        Alpha -= 12;
        if (Alpha <= 0) {
            Alpha = 0;
            DeadFlag = 1;
        }
        break;
    default:
        break;
    }
    // The body centre of the player Index + 2 frames ago.
    double x = *TrailXPtr + 16, y = *TrailYPtr + 16;
    // The step from the previous position is taken before PosX and PosY are overwritten, so the
    // angle follows the direction of motion.
    double dx = x - PosX, dy = y - PosY;
    PosX = x;
    PosY = y;
    Angle = AngleBetween(0.0, -100.0, dx, dy);
    Flip = PlayerFlip;
    ++Frame;
    DrawRegist();
}

void TovikPlayerDragonTailTask::DrawPass() const {
    // While PlayerState is 2, the first three frames of every six use the cells 256 pixels to the
    // right.
    int s = (PlayerState == 2 && Frame % 6 < 3) ? 256 : 0;
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX + s, 64, 32, 32, 1.0, Angle, Graphic, 1, Flip);
}

void TovikPlayerDragonTailTask::Draw() {
    if (DeadFlag)
        return;
    SetBlendMode(BlendAdd, Alpha);
    DrawPass();
    if (Glow > 0) {
        // The second pass is scaled by both fades, for example Glow 128 and Alpha 200 give 25600 /
        // 255 = 100.
        SetBlendMode(BlendAdd, Glow * Alpha / 255);
        DrawPass();
    }
    SetBlendMode(BlendNone, 0);
}
