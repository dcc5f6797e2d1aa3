#include "game/GameLoop.h"

#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "game/FrameLoop.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
constexpr const char* FirstMapPath = "./map/map2.txt";

// Values from a map file are not bounded; keep what is derived from them inside 32 bits.
int32_t ClampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void ResetFrameRequests() {
    HitStopRequest = 0;
    ResumeRequest = 0;
    UnfreezeRequest = 0;
    Frozen = 0;
    ClearEnemyShots = 0;
    GeneratorsEnabled = 1;
    // A stale index would be applied to the next map's sub-map list at its first hit-stop.
    PendingSubMap = -1;
    ResetPlayerPublishedState();
    GemCount = 0;
}

void ResetRun() {
    Lives = 3;
    ItemCount = 0;
    BossBurstDamage[0] = BossBurstDamage[1] = 0;
    Health = 4;
    Gauge = 0;
    TimeLeft = 181;
}

void SwitchMapSlots(bool keep) {
    MapData& oldMap = Current();
    MapData& newMap = Other();
    std::swap(CurrentMap, OtherMap);
    if (keep) {
        int dx = ClampToInt32(int64_t(newMap.CameraX) - oldMap.CameraX);
        int dy = ClampToInt32(int64_t(newMap.CameraY) - oldMap.CameraY);
        for (int table = 0; table < TaskTableCount; ++table)
            for (int slot = 0; slot < TaskCounts[table]; ++slot)
                TaskTables[table][slot]->Shift(dx, dy);
    }
    oldMap.Unload(true);
}

// Steps 6 to 8 for a map scene.
void PrepareMapScene(bool keep) {
    MapData& map = Current();
    ScrollX = map.CameraX;
    ScrollY = map.CameraY;
    if (keep) {
        PauseAllowed = 1;
    } else {
        new StageStartTask();
        new BlackOutOffTask();
    }
    CameraMode = 0;
    ScrollMinX = 0;
    ScrollMinY = 0;
    ScrollMaxX = ClampToInt32(int64_t(map.Width) * 16);
    ScrollMaxY = ClampToInt32(int64_t(map.Height) * 16);
    new CameraTask();
    for (int i = 0; i < map.StartObjectCount && map.Objects; ++i)
        SpawnMapObject(map.Objects[i]);
    KeepTasks = 0;
}

// Prepares the scene GameMode asks for. GameMode is 0 afterwards, unless the scene cannot run (or a start
// object asked for another mode at once).
void PrepareScene(bool keep) {
    switch (GameMode) {
    case ModeTitle:
        new TitleScreenTask();
        // START GAME loads the first map: its pictures are decoded while the title shows.
        PrefetchMapImages(FirstMapPath);
        GameMode = ModePlay;
        KeepTasks = 0;
        return;
    case ModeSwitchMap:
        if (Other().Valid)
            SwitchMapSlots(keep);
        GameMode = ModePlay;
        break;
    case ModeNewGame:
        Current().Load(FirstMapPath);
        GameMode = ModePlay;
        break;
    default:
        return;
    }
    // Without keep the current slot was emptied at the start of the pass; with nothing to switch to, or a first
    // map that did not load, play would run on an unloaded map. Go back to the title instead.
    if (!Current().Valid) {
        KeepTasks = 0;
        GameMode = ModeTitle;
        return;
    }
    PrepareMapScene(keep);
}

// Leaving the frame loop, up to the choice of the next pass.
void LeaveScene() {
    WriteSettings();
    Paused = 0;
    PauseAllowed = 0;
    SaveRequest = 0;
    ShakeX = 0;
    ShakeY = 0;
    if (GameMode == ModeSwitchMap && KeepTasks)
        DeleteNonPersistentTasks();
    else
        DeleteAllTasks();
    Frozen = 0;
    ResumeRequest = 0;
    ApplySEVolume();
}
} // namespace

void RunGameModeLoop() {
    for (;;) {
        bool keep = GameMode == ModeSwitchMap && KeepTasks;
        if (!keep) {
            // The tables are already empty after leaving a scene; this also covers the first pass.
            DeleteAllTasks();
            Current().Unload(true);
        }
        ResetFrameRequests();
        if (GameMode == ModeTitle || GameMode == ModeNewGame) {
            ResetRun();
            // A map left in the other slot (a boss's preloaded next map, a retry's reload) must not be switched
            // to later from a scene that never loaded it.
            Other().Unload(false);
        }
        SceneFrame = 0;
        PrepareScene(keep);
        if (GameMode == ModePlay)
            RunFrameLoop();
        LeaveScene();
        if (GameMode != ModeTitle && GameMode != ModeNewGame && GameMode != ModeSwitchMap)
            break;
    }
    // Unloaded here, while the library is still up, rather than at program exit.
    Maps[0].Unload(true);
    Maps[1].Unload(true);
}
