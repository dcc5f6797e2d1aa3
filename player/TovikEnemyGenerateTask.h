// Scatters the score attack's butterflies over the map at random free points and keeps one pick-up on it.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikEnemyGenerateTask : public Character {
public:
    TovikEnemyGenerateTask();
    void Update() override;
    // A pick-up (true) or a butterfly (false) at a random free point.
    void SpawnOne(bool item);

    enum : int { FirstWave = 0, Steady = 1 };
    static constexpr int HistorySize = 128;
    static constexpr int HistoryLength = 120; // entries 120..127 are never used
    static constexpr int ProbeCount = 17;

    int32_t LiveButterflies = 0;
    int32_t LiveItems = 0;
    int32_t MaxButterflies = 90;
    int32_t NextTypeId = 11;
    int32_t AreaLeft = 64, AreaRight = 0, AreaTop = 64, AreaBottom = 0;
    int32_t HistoryX[HistorySize] = {};
    int32_t HistoryY[HistorySize] = {};
    int32_t HistoryUsed[HistorySize] = {};
    // The centre, a ring of eight points about 24 pixels out and a ring of eight about 40 out.
    int32_t ProbeDX[ProbeCount] = {0, -24, -16, 0, 16, 24, 16, 0, -16, -40, -28, 0, 28, 40, 28, 0, -28};
    int32_t ProbeDY[ProbeCount] = {0, 0, -16, -24, -16, 0, 16, 24, 16, 0, -28, -40, -28, 0, 28, 40, 28};

private:
    void DrawCandidate(bool item, int& x, int& y) const;
    bool TouchesSolidTile(int x, int y) const;
    bool NearEarlierSpawn(int x, int y) const;
    void Remember(int x, int y);
};
