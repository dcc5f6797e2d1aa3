#include "game/GameMain.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "game/FrameLoop.h"
#include "game/GameLoop.h"
#include "game/HitSpawnsSetup.h"
#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
constexpr const char* DataFolder = "./Data_b/";

void SetWindowAndScreen() {
    SetWindowCaption("MORVA");
    SetScreenMode(WindowScale * 512, WindowScale * 288, 32, 60);
    if (FullScreen) {
        SetScreenScalingFilter(1, 0);
        WindowScale = 2;
        ChangeWindowMode(0);
    } else {
        SetScreenScalingFilter(0, 0);
        ChangeWindowMode(1);
    }
}

void ReportMissingDataFolder() {
    std::error_code error;
    std::filesystem::path where = std::filesystem::current_path(error);
    std::fprintf(stderr,
                 "MORVA: the data folder %s was not found in %s; start the game from the folder that holds it.\n",
                 DataFolder, error ? "the current folder" : where.c_str());
}
} // namespace

int GameMain() {
    InstallHitSpawns();
    EnableLogFile(0);
    if (ChangeDirectory(DataFolder) != 0) {
        ReportMissingDataFolder();
        return 1;
    }
    SetNarrowCodePage(65001);
    ReadSettings();
    EnableLogFile(0);
    SetWindowAndScreen();
    if (InitLibrary() == -1) {
        std::fprintf(stderr, "MORVA: %s; this copy does not start.\n", LibraryStartProblem());
        return -1;
    }
    // Only now that no other copy can be writing the settings file is what cut-short writes left beside it stale.
    RemoveInterruptedWrites(SettingsFileName);
    // A stored scale the display cannot hold opened the default window instead; keep what we got, so that the
    // surface is stretched to the real window and the next save stores a size that works.
    if (int scale = GetActualWindowScale(); !FullScreen && scale >= 1 && scale <= 3)
        WindowScale = scale;
    Offscreen = CreateOffscreenImage(512, 288, 0);
    SetDrawTarget(Offscreen);
    SetClipRect(0, 0, 512, 288);
    StartSound();
    LoadCommonSheet();
    LoadFonts();
    StartInput();
    ResetFramePacing();
    GameMode = ModeTitle;
    RunGameModeLoop();
    ShutdownLibrary();
    return 0;
}
