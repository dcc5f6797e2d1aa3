#include "game/FrameLoop.h"

#include "core/Collision.h"
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/HitStopTask.h"
#include "platform/Platform.h"
#include "screens/TovikPauseMenuTask.h"

#include <cstdint>

namespace {
constexpr int64_t FramePeriodMicroseconds = 16666;
constexpr int FirstNonScoreAttackStage = 20;
int64_t PacingReference = 0;

// Step 3. Returns false when hit-stop requests are dropped this frame (paused, or the pause opens now).
bool HandlePause() {
    bool newPress = (Input & PauseMask) && !(PrevInput & PauseMask);
    if (Paused) {
        if (ResumeRequest) {
            ResumeRequest = 0;
            Paused = 0;
            // With the countdown run out on a score-attack map (stage value below 20, where it runs) the world stays
            // frozen for the way to the ending, on the first map as on any other.
            if (!(TimeLeft <= 0 && Current().StageValue < FirstNonScoreAttackStage))
                Frozen = 0;
            ResumeBGM();
        }
        return false;
    }
    if (newPress && PauseAllowed && Health > 0) {
        // Nothing but the menu can end a pause: without it the world would stay frozen for good, so a menu that a
        // full table refused leaves the press unanswered.
        auto* menu = new TovikPauseMenuTask();
        if (menu->TaskTable == 255) {
            DiscardRefusedTask(menu);
            return true;
        }
        Paused = 1;
        Frozen = 1;
        return false;
    }
    return true;
}

// Step 4.
void HandleHitStopRequest() {
    if (HitStopRequest <= 0)
        return;
    auto* hitStop = new HitStopTask(HitStopRequest);
    if (hitStop->TaskTable == 255) {
        DiscardRefusedTask(hitStop);
        CarryOutDeferredLoads();
        return;
    }
    Frozen = 1;
}

// Step 8: the second group of records, those spawned on sight.
bool NearView(const MapObjectData& record, int cameraX, int cameraY) {
    // In 64 bits: the record's numbers come from the map file.
    int64_t cx = cameraX, cy = cameraY;
    int64_t x = record.X, y = record.Y;
    return cx - 64 < x + record.W && cy - 64 < y + record.H && x < cx + 576 && y < cy + 352;
}

void SpawnObjectsInView() {
    MapData& map = Current();
    if (!map.Valid || !map.Objects)
        return;
    int first = map.StartObjectCount;
    int end = first + map.ViewObjectCount;
    for (int i = first; i < end; ++i) {
        MapObjectData& record = map.Objects[i];
        if (record.Kind >= 0 && !record.Spawned && NearView(record, map.CameraX, map.CameraY))
            SpawnMapObject(record);
    }
}

// Step 10. Counts are read anew at every step, so a task filed during the pass into this table or a later one
// runs in this same pass.
void UpdateTasks() {
    for (int table = 1; table < TaskTableCount; ++table)
        for (int slot = 0; slot < TaskCounts[table]; ++slot) {
            Character* task = TaskTables[table][slot];
            if (Frozen)
                task->FrozenUpdate();
            else
                task->Update();
        }
}

// Steps 13 and 14.
void DrawAndPresent() {
    ClearDrawTarget();
    DrawDrawLists();
    SetDrawTarget(BackBuffer);
    ClearDrawTarget();
    DrawImageStretched(ShakeX, ShakeY, ShakeX + WindowScale * 512, ShakeY + WindowScale * 288, Offscreen, 0);
    PresentFrame();
    SetDrawTarget(Offscreen);
}
} // namespace

void ResetFramePacing() {
    PacingReference = ReadMicrosecondClock();
}

void RunOneFrame() {
    if (ProcessWindowMessages() != 0) {
        GameMode = ModeQuit;
        return;
    }
    ClearDebugText();
    UpdateInput();

    if (HandlePause())
        HandleHitStopRequest();
    else if (HitStopRequest > 0)
        // The freeze itself is dropped while the pause opens or stands, but a boss's pending map and songs
        // must still load, or the switch at the end of its defeat would find the other slot empty.
        CarryOutDeferredLoads();

    HitStopRequest = 0;
    EmptyDrawLists();
    if (!Frozen)
        TileAnimFrame = SceneFrame;
    if (Current().Valid)
        Current().DrawRegistLayers();
    SweepDeadTasks();
    SpawnObjectsInView();
    if (!Frozen && !Paused)
        CollideTasks();
    UpdateTasks();
    ApplyMusicFade();
    if (UnfreezeRequest) {
        UnfreezeRequest = 0;
        Frozen = 0;
    }
    DrawAndPresent();

    if (HighScore < Score)
        HighScore = Score;
    if (SaveRequest) {
        WriteSettings();
        SaveRequest = 0;
    }
    SceneFrame = int32_t(uint32_t(SceneFrame) + 1); // wraps instead of overflowing after a year of frames
    WaitUntilMicroseconds(PacingReference + FramePeriodMicroseconds);
    PacingReference = ReadMicrosecondClock();
}

void RunFrameLoop() {
    do
        RunOneFrame();
    while (GameMode == ModePlay);
}
