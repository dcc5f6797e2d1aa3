/*
 * Keeps the score attack populated. A first wave adds a butterfly every 4 frames up to the cap;
 * Steady then adds one every 30 frames and replaces the pick-up whenever none is live. Each spawn
 * draws random points, rejects those whose probes touch a solid tile or that lie near a recent
 * spawn, and records the chosen point. The spawned tasks lower the live counts through the
 * pointers they are given.
 */
#include "player/TovikEnemyGenerateTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"
#include "player/TovikEnemyButterflyTask.h"
#include "player/TovikItemTask.h"

#include <algorithm>

namespace {
constexpr int SolidTile = 16;
constexpr int StageWithFewButterflies = 10;
constexpr int Tries = 128;
// A map too small for the pick-up's distance rule has no point that satisfies it: the redraws stop here and the
// farthest point found is used.
constexpr int MaxPickUpDraws = 10000;
constexpr double HistorySpacing = 64.0;
} // namespace

TovikEnemyGenerateTask::TovikEnemyGenerateTask() : Character(-1, 0, 0) {
    const MapData& map = Current();
    MaxButterflies = map.StageValue == StageWithFewButterflies ? 20 : 90;
    // The margins leave 64 pixels at the left and top, 4 tiles at the right and 7 at the bottom.
    AreaRight = (map.Width - 4) * 16;
    AreaBottom = (map.Height - 7) * 16;
    for (int32_t& used : HistoryUsed)
        used = -1;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void TovikEnemyGenerateTask::Update() {
    switch (State) {
    case FirstWave:
        if (Frame == 1) {
            // Each seed is the frame number, so the random sequence a butterfly spawn draws from
            // depends only on the frame it happens on.
            SeedRandom(1);
            SpawnOne(true);
        }
        if (Frame > 0 && Frame % 4 == 0) {
            SeedRandom(Frame);
            SpawnOne(false);
            if (LiveButterflies >= MaxButterflies)
                State = Steady;
        }
        break;
    case Steady:
        if (Frame % 30 == 0 && LiveButterflies < MaxButterflies) {
            SeedRandom(Frame);
            SpawnOne(false);
        }
        if (LiveItems < 1)
            SpawnOne(true);
        break;
    }
    ++Frame;
}

void TovikEnemyGenerateTask::SpawnOne(bool item) {
    int x = AreaLeft, y = AreaTop;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        DrawCandidate(item, x, y);
        // After 128 rejected draws the last point is used anyway, solid or crowded.
        if (!TouchesSolidTile(x, y) && !NearEarlierSpawn(x, y))
            break;
    }
    if (item) {
        new TovikItemTask(x, y, &LiveItems);
        ++LiveItems;
    } else {
        // Each butterfly gets its own type id, counting up from 11. It compares this id with the
        // hook target type to learn it was hooked.
        new TovikEnemyButterflyTask(x, y, NextTypeId, &LiveButterflies);
        ++LiveButterflies;
        ++NextTypeId;
    }
    Remember(x, y);
}

void TovikEnemyGenerateTask::DrawCandidate(bool item, int& x, int& y) const {
    // A map narrower or lower than the margins has an empty area: every point falls on its top-left corner.
    int rangeX = std::max(0, AreaRight - AreaLeft);
    int rangeY = std::max(0, AreaBottom - AreaTop);
    x = AreaLeft + PickRandom(rangeX);
    y = AreaTop + PickRandom(rangeY);
    if (!item)
        return;
    // A pick-up appears away from the player: half the smaller map dimension from its body centre.
    const MapData& map = Current();
    // A map of 100 by 60 tiles needs 8 × 60 = 480 pixels. Draws go on, keeping the farthest, until
    // one reaches that distance.
    double needed = 8.0 * std::min(map.Width, map.Height);
    double centreX = PlayerX + 16, centreY = PlayerY + 16;
    double best = Distance(x, y, centreX, centreY);
    int bestX = x, bestY = y;
    for (int draws = 1; best < needed && draws < MaxPickUpDraws; ++draws) {
        int cx = AreaLeft + PickRandom(rangeX);
        int cy = AreaTop + PickRandom(rangeY);
        double d = Distance(cx, cy, centreX, centreY);
        if (d > best) {
            best = d;
            bestX = cx;
            bestY = cy;
        }
    }
    x = bestX;
    y = bestY;
}

bool TovikEnemyGenerateTask::TouchesSolidTile(int x, int y) const {
    const MapData& map = Current();
    const LayerData* ground = map.LayerOrNull(0);
    if (!ground)
        return false;
    for (int k = 0; k < ProbeCount; ++k)
        if (ground->GetTile(x + ProbeDX[k] - map.CameraX, y + ProbeDY[k] - map.CameraY, false, true) == SolidTile)
            return true;
    return false;
}

bool TovikEnemyGenerateTask::NearEarlierSpawn(int x, int y) const {
    for (int k = 0; k < HistoryLength; ++k) {
        // Used entries sit together from index 0, because Remember always fills entry 0 and shifts
        // the rest down, so the first unused entry ends the scan.
        if (HistoryUsed[k] != 1)
            break;
        if (Distance(x, y, HistoryX[k], HistoryY[k]) < HistorySpacing)
            return true;
    }
    return false;
}

void TovikEnemyGenerateTask::Remember(int x, int y) {
    // The oldest entry, 119, is overwritten, so only the last 120 spawns are kept.
    for (int k = HistoryLength - 1; k > 0; --k) {
        HistoryX[k] = HistoryX[k - 1];
        HistoryY[k] = HistoryY[k - 1];
        HistoryUsed[k] = HistoryUsed[k - 1];
    }
    HistoryX[0] = x;
    HistoryY[0] = y;
    HistoryUsed[0] = 1;
}
