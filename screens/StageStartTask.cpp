#include "screens/StageStartTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/TovikEndingDoorTask.h"
#include "screens/TovikStatusDispTask.h"

namespace {
constexpr int EndingStage = 22;
constexpr int FirstNonScoreAttackStage = 20;
constexpr int HiddenEndingLayer = 2; // shown behind the door once it has opened
} // namespace

StageStartTask::StageStartTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void StageStartTask::Update() {
    int stage = Current().StageValue;
    if (stage < FirstNonScoreAttackStage) {
        if (Frame == 0)
            StartScoreAttack();
        // The frame loop tests the pause before the updates, so the first press that opens the menu is the one
        // in the map's 32nd frame.
        if (Frame == 30)
            PauseAllowed = 1;
    } else if (stage == EndingStage && Frame == 0) {
        StartEnding();
    }
    ++Frame;
    DrawRegist();
}

void StageStartTask::StartScoreAttack() {
    ItemCount = 0;
    Score = 0;
    PlayBGM(Current().MusicId);
    new TovikPlayerTask(nullptr, nullptr);
    new TovikEnemyGenerateTask();
}

void StageStartTask::StartEnding() {
    new TovikStatusDispTask(0, 0);
    new TovikEndingDoorTask();
    MapData& map = Current();
    // The stone layers follow the file's layers; a map with fewer layers has no third layer to hide, and its
    // stones stay in sight.
    if (LayerData* hidden = map.LayerOrNull(HiddenEndingLayer))
        hidden->Alpha = 0;
    StopAllSE();
}
