/*
 * Moves a sprite by its velocity, shrinks that velocity by the friction factor each frame, and
 * after VanishDelay frames lowers its alpha by VanishStep until it dies. With the defaults, fading
 * starts at Frame 6 and after 15 steps of 17 the alpha reaches 0 at Frame 20.
 */
#include "bosses/VanishingObjectTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

VanishingObjectTask::VanishingObjectTask(int x, int y, double vx, double vy, double friction, int graphic, int srcX,
                                         int srcY, int w, int h, uint8_t flip, int layer)
    : Character(-1, x, y) {
    VelX = vx;
    VelY = vy;
    VanishFriction = friction;
    Graphic = graphic;
    SrcX = srcX;
    SrcY = srcY;
    Width = w;
    Height = h;
    Flip = flip;
    HitShape = ShapeNone;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void VanishingObjectTask::Update() {
    PosX += VelX;
    PosY += VelY;
    VelX *= VanishFriction;
    VelY *= VanishFriction;
    if (Frame > VanishDelay) {
        VanishAlpha -= VanishStep;
        if (VanishAlpha <= 0)
            DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void VanishingObjectTask::Draw() {
    if (VanishAlpha <= 0)
        return;
    int x = int(PosX), y = int(PosY);
    // Positions count as screen pixels unless VanishInWorld is set, in which case the scroll is
    // taken off.
    if (VanishInWorld) {
        x -= ScrollX;
        y -= ScrollY;
    }
    SetBlendMode(BlendAlpha, VanishAlpha);
    DrawImageRect(x, y, SrcX, SrcY, Width, Height, Graphic, 1, Flip);
    SetBlendMode(BlendNone, 0);
}
