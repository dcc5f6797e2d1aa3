/*
 * Runs the 80-wide door in its variants. The variant picks the doorway tests, the enemy, the
 * height, the margins and the starting state. Variant 3 opens through WaitForTrigger instead of
 * the period. Variants outside 0 to 3 become DoorInert, which Update's switch skips apart from
 * FinishDoorUpdate. While opening, OpenX slides the bars out and OpenY the corner pieces; Release
 * runs when OpenY reaches 32, and closing reverses both at 3 per frame. Draw clips DrawPieces to
 * the door box and adds the lights.
 */
#include "enemies/EnemyDoor3Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/CeilingWalkerTask.h"
#include "enemies/GyrobitTask.h"
#include "enemies/LightSwordManTask.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int32_t LightSwordManTag = 32;
constexpr int32_t CeilingWalkerTag = 47;
constexpr int32_t GyrobitTag = 77;

// Maps a variant to the enemy tag Release expects: 1 to the ceiling walker, 2 to the gyro, and
// every other value to the light-sword man.
int32_t TagOfVariant(int variant) {
    switch (variant) {
    case 1:
        return CeilingWalkerTag;
    case 2:
        return GyrobitTag;
    default:
        return LightSwordManTag;
    }
}
} // namespace

EnemyDoor3Task::EnemyDoor3Task(int x, int y, int variant, int phase, int32_t* trigger)
    : Character(MapObjectTypeId(72), x, y) {
    Graphic = Current().GetGraphic("door2");
    Variant = variant;
    Phase = phase;
    Trigger = trigger;
    SpawnTag = TagOfVariant(variant);
    Width = 80;
    // A ceiling door (variant 1) is 64 tall, so its doorway boxes and bottom lights sit 16 pixels
    // higher.
    Height = variant == 1 ? 64 : 80;
    if (variant == 2) {
        // The gyro door works in a margin of 88 on both axes and lets out one gyro at a time.
        MarginX = MarginY = 88;
        LiveLimit = 1;
    }
    if (variant == 3)
        State = DoorWaitTrigger;
    else if (variant < 0 || variant > 2)
        State = DoorInert; // variant 4, and the variants no door has
    CharRegist(TableGeneral);
    DrawLayer = 19;
}

bool EnemyDoor3Task::DoorwayBeforeOpening() const {
    int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    if (Variant == 1)
        return DoorwayFree(x + 24, y + 3, Width - 48, Height - 19);
    if (Variant == 2)
        return DoorwayFree(x + 24, y + 16, Width - 48, 48);
    // For an 80-tall door this box is 32 x 61.
    return DoorwayFree(x + 24, y + 16, Width - 48, Height - 19);
}

bool EnemyDoor3Task::DoorwayAtRelease() const {
    if (Variant == 0 || Variant == 3) {
        int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
        // The light-sword man's doors are checked again at release, in a narrower 14 x 53 strip.
        return DoorwayFree(x + 33, y + 24, 14, 53);
    }
    return DoorwayBeforeOpening();
}

EnemyDoor3Task::~EnemyDoor3Task() {
    DetachReleasedEnemies<LightSwordManTask, CeilingWalkerTask, GyrobitTask>(&LiveCount);
}

void EnemyDoor3Task::Release() {
    if (DoorBelowScreen(*this))
        return;
    // A door that is in sight stays open its full time, whether its doorway let the enemy out or not.
    Spawned = 1;
    // Nothing is let out unless SpawnTag still holds the tag the constructor gave this variant.
    if (!DoorwayAtRelease() || SpawnTag != TagOfVariant(Variant))
        return;
    int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    switch (Variant) {
    case 0:
    case 3:
        new LightSwordManTask(x + 16, y + 16, &LiveCount);
        break;
    case 1:
        new CeilingWalkerTask(x + 16, y, 1, &LiveCount);
        break;
    case 2:
        new GyrobitTask(x + 16, y + 12, &LiveCount);
        break;
    default:
        break;
    }
}

void EnemyDoor3Task::WaitForTrigger() {
    // A request is only looked at while no opening is pending and the door is below its live
    // limit. Until then it stays in *Trigger.
    if (Trigger && *Trigger == 1 && !SpotClear && LiveCount < LiveLimit) {
        // A request made while the generators are off stays pending until they are on again.
        if (GeneratorsEnabled) {
            // The request is consumed even when the doorway is blocked, and then no opening is
            // scheduled.
            if (DoorwayBeforeOpening()) {
                SpotClear = 1;
                Frame = 0;
            }
            *Trigger = 0;
        } else {
            SpotClear = 0;
        }
    } else if (!GeneratorsEnabled) {
        SpotClear = 0;
    }
    // Frame was reset when the request was taken, so the door opens Phase frames later. SpotClear
    // is cleared first, so a door outside its margins drops the opening and waits for a new
    // request.
    if (SpotClear && Frame >= Phase) {
        SpotClear = 0;
        Rhythm().StartOpening();
    }
}

void EnemyDoor3Task::Update() {
    switch (State) {
    case DoorWaitTrigger:
        WaitForTrigger();
        break;
    case DoorClosed:
        Rhythm().ClosedStep([this] { return DoorwayBeforeOpening(); });
        break;
    case DoorOpening:
        if (Frame == 1 && DoorNearScreen(*this))
            PlaySE(SeSwing);
        // OpenX reaches 20 on the fifth frame, the first in which OpenY grows. OpenY reaches 32 on
        // the twelfth frame, when OpenX stands at 48.
        OpenX += 4;
        if (OpenX > 16)
            OpenY += 4;
        if (OpenY >= 32) {
            Release();
            Frame = 0;
            // Spawned stays 0 only when Release found the door below the view. DoorFarFromScreen
            // also counts that as far, so such a door goes straight back to idle.
            if (!Spawned && DoorFarFromScreen(*this, Width, Height)) {
                OpenX = OpenY = 0;
                State = IdleState();
            } else {
                // Resets OpenX from its overshoot to the fully open 24, where the closing steps
                // start.
                OpenX = 24;
                OpenY = 32;
                State = DoorOpen;
            }
        }
        break;
    case DoorOpen:
        if (Frame > DoorOpenFrames) {
            // The corners come together first, then the bars.
            OpenY = std::max(OpenY - 3, 0);
            if (OpenY <= 0)
                OpenX = std::max(OpenX - 3, 0);
            if (OpenX == 0) {
                Frame = 0;
                State = IdleState();
            }
        }
        break;
    default:
        break;
    }
    FinishDoorUpdate(*this, Tick);
}

void EnemyDoor3Task::DrawPieces(int sx, int sy) const {
    const int oX = OpenX, oY = OpenY, g = Graphic;
    // The bars move straight out by OpenX, and each corner piece moves diagonally by OpenY. The
    // frame is drawn last, over the pieces.
    if (Variant == 1) {
        DrawImageRect(sx + 8 - oX, sy + 8, 112, 0, 16, 32, g, 1, 0);
        DrawImageRect(sx + 56 + oX, sy + 8, 128, 0, 16, 32, g, 1, 0);
        DrawImageRect(sx + 24, sy + 40 + oX, 80, 16, 32, 16, g, 1, 0);
        DrawImageRect(sx + 8 - oY, sy - oY, 144, 72, 32, 24, g, 1, 0);
        DrawImageRect(sx + 40 + oY, sy - oY, 176, 72, 32, 24, g, 1, 0);
        DrawImageRect(sx + 8 - oY, sy + 24 + oY, 80, 64, 32, 32, g, 1, 0);
        DrawImageRect(sx + 40 + oY, sy + 24 + oY, 112, 64, 32, 32, g, 1, 0);
        DrawImageRect(sx, sy, 0, 80, 80, 16, g, 1, 0);
        DrawImageRect(sx, sy + 16, 0, 32, 80, 48, g, 1, 0);
        return;
    }
    DrawImageRect(sx + 8 - oX, sy + 24, 112, 0, 16, 32, g, 1, 0);
    DrawImageRect(sx + 56 + oX, sy + 24, 128, 0, 16, 32, g, 1, 0);
    DrawImageRect(sx + 24, sy + 8 - oX, 80, 0, 32, 16, g, 1, 0);
    if (Variant == 2)
        DrawImageRect(sx + 24, sy + 56 + oX, 80, 16, 32, 16, g, 1, 0);
    else
        DrawImageRect(sx + 24, sy + 56 + oX, 144, 0, 32, 24, g, 1, 0);
    DrawImageRect(sx + 8 - oY, sy + 8 - oY, 80, 32, 32, 32, g, 1, 0);
    DrawImageRect(sx + 40 + oY, sy + 8 - oY, 112, 32, 32, 32, g, 1, 0);
    if (Variant == 2) {
        DrawImageRect(sx + 8 - oY, sy + 40 + oY, 80, 64, 32, 32, g, 1, 0);
        DrawImageRect(sx + 40 + oY, sy + 40 + oY, 112, 64, 32, 32, g, 1, 0);
        // The gyro door's frame is one 80 x 80 image. The others' frame is built from strips 48,
        // 16 and 16 tall.
        DrawImageRect(sx, sy, 0, 0, 80, 80, g, 1, 0);
        return;
    }
    DrawImageRect(sx + 8 - oY, sy + 40 + oY, 144, 32, 32, 40, g, 1, 0);
    DrawImageRect(sx + 40 + oY, sy + 40 + oY, 176, 32, 32, 40, g, 1, 0);
    DrawImageRect(sx, sy, 0, 0, 80, 48, g, 1, 0);
    DrawImageRect(sx, sy + 48, 0, 32, 80, 16, g, 1, 0);
    DrawImageRect(sx, sy + 64, 0, 96, 80, 16, g, 1, 0);
}

void EnemyDoor3Task::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    int h = Height;
    // The clip keeps the sliding pieces inside the door box, and a 16 x 16 backing tile is
    // stretched across it.
    SetClipRect(sx, sy, sx + 80, sy + h);
    DrawImageRectStretched(sx, sy, sx + 80, sy + h, 176, 16, 16, 16, Graphic, 1);
    DrawPieces(sx, sy);
    ResetClipRect();
    // The lights blink 3 frames on and 3 off while SpotClear is set. They stay on while any piece
    // is out of place, but never on an inert door.
    bool lit = (SpotClear && Tick % 6 < 3) || OpenX > 0 || OpenY > 0;
    if (!lit || State == DoorInert)
        return;
    // Top lights go on variants 0, 2 and 3, bottom lights on 1 and 2. The gyro door has both.
    if (Variant == 0 || Variant == 2 || Variant == 3) {
        DrawImageRect(sx + 8, sy + 8, 176, 0, 9, 9, Graphic, 1, 0);
        DrawImageRect(sx + 63, sy + 8, 176, 0, 9, 9, Graphic, 1, 1);
    }
    if (Variant == 1 || Variant == 2) {
        DrawImageRect(sx + 8, sy + h - 17, 192, 0, 9, 9, Graphic, 1, 0);
        DrawImageRect(sx + 63, sy + h - 17, 192, 0, 9, 9, Graphic, 1, 1);
    }
}

void BuildEnemyDoor3Task(const MapObjectData& record) {
    // A door built from a map record has no trigger, so a variant 3 built this way never opens.
    new EnemyDoor3Task(record.X, record.Y, record.P1, record.P2, nullptr);
}
