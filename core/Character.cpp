/*
 * Gives every task its default behaviour. Draw places the image rect at the task's position less
 * the scroll and skips dead tasks. FrozenUpdate keeps a registered task in the draw list while the
 * world stands still. Shift moves the task by whole pixels. DrawHitShape outlines the hit shape as
 * the collision pass places it. The destructor hands each task to TaskGoneHook, when one is set,
 * before its fields are gone.
 */
#include "core/Character.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

void (*TaskGoneHook)(const Character* task) = nullptr;

Character::Character(int typeId, int x, int y) : TypeId(typeId), PosX(x), PosY(y) {}

Character::~Character() {
    if (TaskGoneHook)
        TaskGoneHook(this);
}

void Character::Draw() {
    if (DeadFlag)
        return;
    DrawImageRect(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, Graphic, 1, Flip, 0);
}

void Character::FrozenUpdate() {
    if (DrawRegistered)
        DrawRegist();
}

void Character::Shift(int dx, int dy) {
    PosX += dx;
    PosY += dy;
}

void Character::DrawHitShape(unsigned colour) {
    if (colour == 0)
        colour = MakeColor(255, 0, 0);
    int x = int(PosX) + HitX - ScrollX;
    int y = int(PosY) + HitY - ScrollY;
    switch (HitShape) {
    case ShapeCircle:
        // HitW is the radius here, as in the collision pass; HitH plays no part for a circle.
        DrawCircleShape(x, y, HitW, colour, 0, 1);
        break;
    case ShapeBox:
        DrawRectangleOutline(x, y, x + HitW, y + HitH, colour);
        break;
    case ShapeSegment:
        // A segment starts at the offset point and runs along the vector (HitW, HitH).
        DrawLineSegment(x, y, x + HitW, y + HitH, colour, 1);
        break;
    default:
        break;
    }
}
