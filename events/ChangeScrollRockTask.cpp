/*
 * Writes Current().ScrollLock from the post's two lock values according to which side of PosX the
 * player stands on, within 128 px, while the post overlaps the view's 288 px height.
 */
#include "events/ChangeScrollRockTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"

void BuildChangeScrollRockTask(const MapObjectData& record) {
    new ChangeScrollRockTask(record.X, record.Y, record.W, record.H, uint8_t(record.P1), uint8_t(record.P2));
}

ChangeScrollRockTask::ChangeScrollRockTask(int x, int y, int w, int h, uint8_t leftLock, uint8_t rightLock)
    : Character(MapObjectTypeId(33), x, y) {
    Width = w;
    Height = h;
    LeftLock = leftLock;
    RightLock = rightLock;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void ChangeScrollRockTask::Update() {
    if (!(PosY + Height > ScrollY && PosY < ScrollY + 288))
        return;
    double cx = PlayerX + PlayerWidth / 2;
    // The left zone tests the player's centre, while the right zone tests the centre and the
    // player's right edge; outside both zones the last value written stays.
    if (PosX - 128 < cx && cx < PosX)
        Current().ScrollLock = LeftLock;
    else if (PosX < cx && PlayerX + PlayerWidth < PosX + 128)
        Current().ScrollLock = RightLock;
}
