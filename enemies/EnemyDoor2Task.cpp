/*
 * Runs a hatch set in a floor or a ceiling that lets out a ceiling walker on the doors' shared
 * rhythm. In the closed state, Update hands the timing to DoorRhythm::ClosedStep with Doorway as
 * the check. While opening, Opening grows until the hatch is fully open, then Release spawns the
 * walker. The open state waits DoorOpenFrames and then narrows Opening back to 0. Draw slides four
 * panels apart by Opening inside a clipped 40 x 40 window, and the destructor detaches any walker
 * still counted in LiveCount.
 */
#include "enemies/EnemyDoor2Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/CeilingWalkerTask.h"
#include "platform/Platform.h"

namespace {
constexpr int HatchW = 64, HatchH = 48; // drawn at this size; the task itself has none
constexpr int OpenWidth = 24;
} // namespace

EnemyDoor2Task::EnemyDoor2Task(int x, int y, int variant, int phase, int liveLimit)
    : Character(MapObjectTypeId(48), x, y) {
    Graphic = Current().GetGraphic("door");
    Variant = variant;
    Phase = phase;
    LiveLimit = liveLimit;
    CharRegist(TableGeneral);
    DrawLayer = 21;
}

bool EnemyDoor2Task::Doorway() const {
    int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    // The doorway box starts 17 pixels in and is 30 x 37. It sits 3 pixels down for a ceiling
    // hatch and 8 for a floor hatch, matching the panel offset d in Draw.
    return DoorwayFree(x + 17, y + (InCeiling() ? 3 : 8), 30, 37);
}

EnemyDoor2Task::~EnemyDoor2Task() {
    DetachReleasedEnemies<CeilingWalkerTask>(&LiveCount);
}

void EnemyDoor2Task::Release() {
    if (DoorBelowScreen(*this) || !Doorway())
        return;
    int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    // A ceiling walker is passed 1 and placed at the hatch's top. A floor walker is passed 0 and
    // placed 16 pixels higher.
    if (InCeiling())
        new CeilingWalkerTask(x + 8, y, 1, &LiveCount);
    else
        new CeilingWalkerTask(x + 8, y - 16, 0, &LiveCount);
    Spawned = 1;
}

void EnemyDoor2Task::Update() {
    switch (State) {
    case DoorClosed:
        Rhythm().ClosedStep([this] { return Doorway(); });
        break;
    case DoorOpening:
        if (Frame == 1 && DoorNearScreen(*this))
            PlaySE(SeSwing);
        // Opening grows 2 per frame, so it reaches OpenWidth 24 on the 12th frame of this state.
        Opening += 2;
        if (Opening >= OpenWidth) {
            Release();
            Frame = 0;
            // Spawned stays 0 only when Release returned early. If the hatch is also far from the
            // view, it skips its open time and is shut at once.
            if (!Spawned && DoorFarFromScreen(*this, HatchW, HatchH)) {
                Opening = 0;
                State = DoorClosed;
            } else {
                State = DoorOpen;
            }
        }
        break;
    case DoorOpen:
        if (Frame > DoorOpenFrames) {
            // After DoorOpenFrames the hatch narrows 2 per frame. From 24 it takes 12 frames to
            // reach 0, and the next frame, finding 0 - 2 < 0, closes it.
            if (Opening - 2 < 0) {
                Opening = 0;
                Frame = 0;
                State = DoorClosed;
            } else {
                Opening -= 2;
            }
        }
        break;
    default:
        break;
    }
    FinishDoorUpdate(*this, Tick);
}

void EnemyDoor2Task::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    int d = InCeiling() ? 0 : 8;
    DrawImageRect(sx, sy, 0, 64, HatchW, HatchH, Graphic, 1, 0, InCeiling() ? 1 : 0);
    if (Opening <= 0) {
        DrawImageRect(sx + 12, sy + d, 64, 64, 40, 40, Graphic, 1, 0);
    } else {
        // Clipping to the 40 x 40 doorway hides the parts of each panel that slide past its edges.
        SetClipRect(sx + 12, sy + d, sx + 52, sy + d + 40);
        DrawImageRect(sx + 12 - Opening, sy + d, 144, 64, 40, 40, Graphic, 1, 1, 1);
        DrawImageRect(sx + 12 + Opening, sy + d, 144, 64, 40, 40, Graphic, 1, 0);
        DrawImageRect(sx + 12, sy + d - Opening, 104, 64, 40, 40, Graphic, 1, 1, 1);
        DrawImageRect(sx + 12, sy + d + Opening, 104, 64, 40, 40, Graphic, 1, 0);
        ResetClipRect();
    }
    // While SpotClear is set, the side lights blink 2 frames on and 2 off. They stay lit whenever
    // the hatch is not shut.
    if ((SpotClear && Tick % 4 < 2) || Opening > 0) {
        DrawImageRect(sx + 6, sy + 18, 240, 4, 4, 12, Graphic, 1, 0);
        DrawImageRect(sx + 54, sy + 18, 240, 4, 4, 12, Graphic, 1, 0);
    }
}

void BuildEnemyDoor2Task(const MapObjectData& record) {
    // A record of kind 49 lets at most one walker live at a time; any other kind lets two.
    new EnemyDoor2Task(record.X, record.Y, record.P1, record.P2, record.Kind == 49 ? 1 : 2);
}
