/*
 * Runs the hatch's cycle as a three-state machine (Closed, Opening, Open) keyed to Tick modulo
 * Period. SignalLead frames before the Phase moment it sends its light pulses down the pipe. At
 * the moment itself it starts opening, but only if it is near the view and fewer than LiveLimit
 * beasts are live. Opening removes one shutter strip per frame and then drops a ChromeBeastTask
 * that holds a pointer to LiveCount. Open waits OpenFrames, then restores the strips. After the
 * state step, each Update picks the lamp picture in LampX; Draw paints from ShutterCount and
 * LampX.
 */
#include "enemies/ChromeBeastGeneratorTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/ChromeBeastGeneratorLightSignTask.h"
#include "enemies/ChromeBeastTask.h"
#include "enemies/EnemyDoorRules.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
// Tick % Period runs 0 to Period - 1, so the hatch can only ever open when Phase lies between
// SignalLead and Period - 1.
constexpr int SignalLead = 40; // the lights start this many frames before the opening moment
constexpr int ShutterStrips = 10;
constexpr int OpenFrames = 60;
} // namespace

ChromeBeastGeneratorTask::ChromeBeastGeneratorTask(int x, int y, int phase) : Character(MapObjectTypeId(74), x, y) {
    Graphic = Current().GetGraphic("enemy9");
    SrcX = 192;
    SrcY = 0;
    Width = 64;
    Height = 16;
    Phase = phase;
    CharRegist(TableGeneral);
    DrawLayer = 19;
}

ChromeBeastGeneratorTask::~ChromeBeastGeneratorTask() {
    // The live beasts keep a pointer to LiveCount, so that link is cut here before the counter
    // goes away.
    DetachReleasedEnemies<ChromeBeastTask>(&LiveCount);
}

// Sends 16 pulses, four for each of the hatch's four 16-pixel columns, each started at the
// column's centre 56 pixels below the hatch's top.
void ChromeBeastGeneratorTask::SendLights() {
    const int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    // Per pipe column a band two shades deep: two pulses light each cell, two darken it again.
    for (int c = 0; c < 64; c += 16) {
        // With delays of 20 to 38 frames after signalling, and signalling 40 frames early, every
        // pulse has started before the opening moment.
        new ChromeBeastGeneratorLightSignTask(x + c + 8, y + 56, 1, 0, 20);
        new ChromeBeastGeneratorLightSignTask(x + c + 8, y + 56, 1, 0, 26);
        new ChromeBeastGeneratorLightSignTask(x + c + 8, y + 56, 0, 0, 32);
        new ChromeBeastGeneratorLightSignTask(x + c + 8, y + 56, 0, 0, 38);
    }
}

// True when the hatch lies within MarginX of the 512-wide view on either side; with MarginX 480
// its left edge must be under ScrollX + 992 and its right edge past ScrollX - 480.
bool ChromeBeastGeneratorTask::NearViewInX() const {
    double x = PosX - ScrollX;
    return x + Width > -MarginX && x < MarginX + 512;
}

// The view widened by 96 above, 48 below and 32 on each side; it only gates the opening sound.
bool ChromeBeastGeneratorTask::OnScreen() const {
    double x = PosX - ScrollX, y = PosY - ScrollY;
    return -48 < y + 48 && y < 336 && -32 < x + Width && x < 544;
}

void ChromeBeastGeneratorTask::Update() {
    switch (State) {
    case Closed:
        if (LiveCount < LiveLimit && GeneratorsEnabled) {
            int m = Tick % Period;
            // Signalling stays set after a missed moment, so the next period sends no fresh lights
            // before its retry.
            if (!Signalling && m == Phase - SignalLead) {
                Signalling = 1;
                SendLights();
            } else if (Signalling && m == Phase && NearViewInX()) {
                // Too far away, the moment passes with the lights already spent; it tries again a period later.
                Frame = 0;
                State = Opening;
            }
        }
        break;
    case Opening:
        if (Frame == 1 && OnScreen())
            PlaySE(SeSwing);
        // ShutterCount starts at 10, so the beast drops on the tenth frame of opening.
        if (--ShutterCount <= 0) {
            ShutterCount = 0;
            // The hatch's centre is 32 pixels in and 24 down.
            new ChromeBeastTask(TruncatePosition(PosX) + Width / 2, TruncatePosition(PosY) + 24, &LiveCount);
            Frame = 0;
            State = Open;
        }
        break;
    case Open:
        if (Frame > OpenFrames) {
            Signalling = 0;
            // It restores one strip every other frame past OpenFrames, so closing takes about 20
            // frames. Clearing Signalling here lets the next period send lights again.
            if (Frame % 2 == 0 && ++ShutterCount >= ShutterStrips) {
                ShutterCount = ShutterStrips;
                Frame = 0;
                State = Closed;
            }
        }
        break;
    default:
        break;
    }
    // Lamp picture: 192 while the hatch is fully open, a cycle of 192, 208 and 224 changing every
    // 2 ticks while signalling, 240 otherwise.
    if (ShutterCount < 1) {
        LampX = 192;
    } else if (Signalling) {
        static constexpr int32_t blink[3] = {192, 208, 224};
        LampX = blink[(Tick % 6) / 2];
    } else {
        LampX = 240;
    }
    ++Frame;
    ++Tick;
    DrawRegist();
}

void ChromeBeastGeneratorTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    // The base, then the shutter strips still closed, each 4 pixels tall from 8 pixels down; the
    // lamps go over them.
    DrawImageRect(sx, sy, 192, 0, 64, 16, Graphic, 1, 0);
    for (int i = 0; i < std::min(ShutterCount, ShutterStrips); ++i)
        DrawImageRect(sx, sy + 8 + 4 * i, 192, 16 + 4 * i, 64, 4, Graphic, 1, 0);
    for (int mirror = 0; mirror < 2; ++mirror) {
        // The two lamp columns, at the left edge and 48 pixels in, the right one mirrored; the top
        // piece comes from row 64, the two below it from row 80.
        int lx = sx + 48 * mirror;
        DrawImageRect(lx, sy, LampX, 64, 16, 16, Graphic, 1, mirror);
        DrawImageRect(lx, sy + 16, LampX, 80, 16, 16, Graphic, 1, mirror);
        DrawImageRect(lx, sy + 32, LampX, 80, 16, 16, Graphic, 1, mirror);
    }
}

void BuildChromeBeastGeneratorTask(const MapObjectData& record) {
    // The record's first parameter is the phase within the 120-frame period.
    new ChromeBeastGeneratorTask(record.X, record.Y, record.P1);
}
