#include "gimmicks/MovingBlockTask.h"

#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

MovingBlockTask::MovingBlockTask(int x, int y, int w, int h, int path) : Character(MapObjectTypeId(34), x, y) {
    switch (path) {
    case 0:
        MoveFrames = 80;
        SpeedY = 1.5;
        break;
    case 1:
        MoveFrames = 100;
        SpeedX = 1.5;
        break;
    case 2:
        MoveFrames = 160;
        SpeedX = 1.0;
        SpeedY = 1.0;
        break;
    default:
        break;
    }
    Width = w;
    Height = h;
    // In the touchables' table the collision pass marks the block whenever the player comes within 24 pixels.
    HitX = -24;
    HitY = -24;
    HitW = w + 48;
    HitH = h + 48;
    BoxIndex = AddSolidBox(x, y, x + w, y + h, BoxSolid, 0, 1);
    CharRegist(TableTouchable);
    DrawLayer = 18;
}

void BuildMovingBlockTask(const MapObjectData& record) {
    new MovingBlockTask(record.X, record.Y, record.W, record.H, record.P1);
}

// The new state's Frame is 0 on the next frame, after this frame's count.
void MovingBlockTask::EnterState(int next) {
    State = next;
    Frame = -1;
}

void MovingBlockTask::Update() {
    switch (State) {
    case Running:
        if (Frame < MoveFrames) {
            VelX = SpeedX;
            VelY = SpeedY;
        } else {
            VelX = VelY = 0.0;
            EnterState(Waiting);
        }
        break;
    case Waiting:
        if (Frame == WaitFrames) {
            SpeedX = -SpeedX;
            SpeedY = -SpeedY;
            EnterState(Running);
        }
        break;
    }
    PosX += VelX;
    PosY += VelY;

    if (Hits[0].Kind == HitKindPlayer) {
        PushRider();
        Hits[0].Kind = HitKindNone;
    }
    if (BoxIndex > 0 && BoxIndex <= SolidBoxCount)
        MoveSolidBox(BoxIndex, int(PosX), int(PosY), int(PosX) + Width, int(PosY) + Height, true);
    ++Frame;
    DrawRegist();
}

// The block's own form of the carrying rule: standing on top, hanging under, clinging to a side or holding it.
// The extra pixel keeps the rider pressed against a block that moves away from it.
void MovingBlockTask::PushRider() const {
    const double l = PosX, t = PosY, r = l + Width, b = t + Height;
    const double vx = VelX, vy = VelY;
    const double x = PlayerX, y = PlayerY;
    const int w = PlayerWidth, h = PlayerHeight, s = PlayerState;
    const double cx = x + w / 2, cy = y + h / 2;

    if (PlayerOnGround && (s == 0 || s == 5 || s == 6 || s == 12) && l < x + w && x < r &&
        t + 2 > y + h - (s == 0 ? 0 : 16) && y + h > t - 3) {
        PushX += vx;
        PushY += vy + (vy > 0 ? 1 : 0);
        return;
    }
    if (s == 3 && l < cx && cx < r && b - 10 < y && y < b) {
        PushX += vx;
        PushY += vy - (vy < 0 ? 1 : 0);
        return;
    }
    if (s == 1 && t < cy && cy < b) {
        if (l - 18 < cx && cx < l) {
            PushX += vx + (vx > 0 ? 1 : 0);
            PushY += vy;
            return;
        }
        if (r < cx && cx < r + 18) {
            PushX += vx - (vx < 0 ? 1 : 0);
            PushY += vy;
            return;
        }
    }
    if (s >= 9 && s <= 14 && l - 8 < PlayerHandX && PlayerHandX < r + 8 && t - 8 < PlayerHandY && PlayerHandY < b + 8) {
        PushX += vx;
        PushY += vy;
    }
}

void MovingBlockTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawRectangle(x, y, x + Width, y + Height, MakeColor(128, 128, 0), 1);
}
