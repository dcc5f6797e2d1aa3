#include "gimmicks/BeltConveyorTask.h"

#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/TaskTables.h"

namespace {
constexpr double BeltSpeed = 0.9;
// The player states the belt knows: standing on something, and hanging under it.
constexpr int PlayerStanding = 0;
constexpr int PlayerHanging = 3;
} // namespace

void BuildBeltConveyorTask(const MapObjectData& record) {
    new BeltConveyorTask(record.X, record.Y, record.W, record.H, record.P1 == 0);
}

BeltConveyorTask::BeltConveyorTask(int x, int y, int w, int h, uint8_t direction)
    : Character(MapObjectTypeId(78), x, y) {
    Width = w;
    Height = h;
    // Reaches past the belt's top and bottom, so that a player standing on it or hanging under it touches it.
    HitShape = ShapeBox;
    HitX = -4;
    HitY = -16;
    HitW = w + 8;
    HitH = h + 32;
    Direction = direction;
    CharRegist(TableTouchable);
    DrawLayer = 0;
}

void BeltConveyorTask::Update() {
    if (Hits[0].Kind == HitKindPlayer && Health > 0) {
        const double feet = PlayerY + PlayerHeight;
        if (PlayerState == PlayerStanding && PlayerOnGround && feet > PosY - 4 && feet < PosY + 4) {
            PushX += Direction ? BeltSpeed : -BeltSpeed;
        } else if (PlayerState == PlayerHanging && PlayerY > PosY + 4 && PlayerY < PosY + Height + 8) {
            // The underside runs the other way, like the return run of a real belt.
            PushX += Direction ? -BeltSpeed : BeltSpeed;
        }
    }
    Hits[0] = HitRecord{};
}
