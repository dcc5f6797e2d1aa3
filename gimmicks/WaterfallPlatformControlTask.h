// Fills the face of the stage-2 waterfall with logs and then sends a new row over the lip at a fixed interval,
// choosing for each of the three columns a lying log, a short pillar or nothing, so that no column stays empty
// for long.
#pragma once

#include "core/Character.h"

#include <cstdint>

class WaterfallPlatformControlTask : public Character {
public:
    WaterfallPlatformControlTask();
    void Update() override;

    // Picks the next row: exactly one empty column, never one that was empty in either of the two rows before.
    void ChooseColumnPattern();
    // Builds the logs of RowPattern at the given start y (-1: rising over the lip).
    void SpawnRow(double y);

    int32_t ColumnX[3] = {128, 256, 384};
    int32_t RowPattern[3] = {-1, -1, -1}; // -1 nothing, 0 lying log, 1 pillar
    int32_t PrevPattern[3] = {};
    int32_t PrevPattern2[3] = {};
    uint8_t PatternOk = 0;

private:
    void SpawnLyingLog(int column, double y, bool mayCarryVine);
};
