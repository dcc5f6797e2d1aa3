#include "screens/MapSwitch.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Sound.h"

#include <cstring>

void RequestSwitchToMap(const char* path) {
    // A boss's defeat may have preloaded its next map into the other slot already; a second load on top of it
    // would leak it, or switch to that stale map.
    Other().Unload(false);
    if (path) {
        char copy[sizeof SubMapEntry::Path] = {};
        std::strncpy(copy, path, sizeof copy - 1);
        Other().Load(copy);
    }
    KeepTasks = 0;
    GameMode = Other().Valid ? ModeSwitchMap : ModeTitle;
}

void LeaveMenu(bool toTitle, const char* retryPath) {
    StopBGM();
    if (toTitle) {
        GameMode = ModeTitle;
        return;
    }
    Health = 4;
    GemCount = 0;
    TimeLeft = 181;
    RequestSwitchToMap(retryPath);
}
