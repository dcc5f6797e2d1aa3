#include "effects/HitStopTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
// Frames spent since t0. The millisecond clock may wrap; the unsigned difference stays right across it.
int FramesSince(int t0) {
    uint32_t elapsed = uint32_t(ReadMillisecondClock()) - uint32_t(t0);
    return int(elapsed / 16);
}
} // namespace

int CarryOutDeferredLoads() {
    int spent = 0;
    if (PendingSubMap >= 0) {
        int t0 = ReadMillisecondClock();
        Other().Unload(false);
        // An index past the current map's list loads nothing: the slot stays empty, which a later switch
        // handles like any failed load.
        if (const char* path = Current().SubMapPath(PendingSubMap))
            Other().Load(path);
        PendingSubMap = -1;
        spent += FramesSince(t0);
    }
    for (int32_t& song : PendingMusicLoads) {
        if (song < 0)
            continue;
        int t0 = ReadMillisecondClock();
        LoadBGM(song);
        song = -1;
        spent += FramesSince(t0);
    }
    return spent;
}

HitStopTask::HitStopTask(int frames) : Character(-1, 0, 0) {
    SavedPrevInput = 0;
    Frames = frames;
    CharRegist(TableHitStop);
    DrawLayer = 0;
}

void HitStopTask::Update() {
    Frames -= CarryOutDeferredLoads();
    if (!Paused) {
        if (Frame == 0)
            SavedPrevInput = PrevInput;
        if (Frame >= Frames) {
            // Handing back the word of the freeze's first frame makes a button pressed during the freeze, and
            // still held, count as a new press when the world runs again.
            if (Frozen) {
                Input = SavedPrevInput;
                SavedPrevInput = 0;
                UnfreezeRequest = 1;
            }
            DeadFlag = 1;
            ++Frame;
            return;
        }
    }
    if (!Frozen || UnfreezeRequest)
        DeadFlag = 1;
    ++Frame;
}
