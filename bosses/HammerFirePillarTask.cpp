/*
 * A fire column waits FireDelay frames, then turns on its box hit, sounds and rises 12 pixels per
 * frame until it stands 16 times PillarCells above FloorY. While Burning it keeps its sound
 * looping until the shared stop flag reads 1, then sinks 18 pixels per frame and dies 16 below the
 * floor. ClearEnemyShots and LoseStopFlag also start the sinking. LoseStopFlag drops the pointer,
 * so the flag is never read again.
 */
#include "bosses/HammerFirePillarTask.h"

#include "bosses/DrawPillarFrame.h"
#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int RiseStep = 12;
constexpr int SinkStep = 18;
constexpr int BurnSe = 36;

// An id outside the table counts as not playing.
bool SePlaying(int id) {
    return id >= 0 && id < SeCount && IsSoundPlaying(SeHandles[id]) == 1;
}
} // namespace

HammerFirePillarTask::HammerFirePillarTask(int x, int, int, int delay, int32_t* stopFlag)
    : Character(-1, x, 256), FireDelay(delay), StopFlag(stopFlag) {
    Graphic = SmokeSheet;
    Hp = 1;
    Power = 2;
    Width = 48;
    Height = 0;
    HitShape = ShapeNone;
    HitX = -10;
    HitY = 8;
    HitW = 20;
    HitH = 191;
    CharRegist(TableEnemyShot);
    DrawLayer = 15;
}

void HammerFirePillarTask::Update() {
    if (ClearEnemyShots) {
        // The hit goes off at once, so a sinking column does no harm.
        HitShape = ShapeNone;
        State = Sinking;
    }

    const int fullHeight = 16 * PillarCells;
    switch (State) {
    case Rising:
        if (Frame < FireDelay)
            break;
        if (Frame == FireDelay) {
            HitShape = ShapeBox;
            PlaySE(19);
        }
        if (fullHeight > FloorY - PosY) {
            PosY -= RiseStep;
            // A step that lands exactly on the full height stands too, instead of waiting forever.
            if (fullHeight <= FloorY - PosY) {
                PosY = FloorY - fullHeight;
                Frame = 0;
                State = Burning;
            }
        }
        break;
    case Burning:
        if (StopFlag && *StopFlag == 1)
            State = Sinking;
        else if (!SePlaying(BurnSe))
            PlaySE(BurnSe);
        break;
    case Sinking:
        PosY += SinkStep;
        if (PosY > FloorY + 16)
            DeadFlag = 1;
        break;
    default:
        break;
    }
    ++Frame;
    DrawRegist();
}

void HammerFirePillarTask::LoseStopFlag() {
    StopFlag = nullptr;
    State = Sinking;
}

void HammerFirePillarTask::Draw() {
    if (DeadFlag)
        return;
    // The column rises out of the floor: nothing of it shows below the floor line.
    SetClipRect(0, 0, 512, FloorY - ScrollY);
    // Two drawing frames swap every 3 updates.
    DrawPillarFrame(int(PosX) - ScrollX, int(PosY) - ScrollY, 0, PillarCells, (Frame / 3) % 2, 255, BlendAlpha);
    ResetClipRect();
}
