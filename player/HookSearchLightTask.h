// The search light above the player's head: collects the hook tiles and enemy hook points inside its cone and
// publishes the one farthest ahead in the facing direction as the hook target.
#pragma once

#include "core/Character.h"

#include <cstdint>

class HookSearchLightTask : public Character {
public:
    HookSearchLightTask(int x, int y, uint8_t* searchFlag);
    void Update() override;
    void Draw() override;

    // True when the map point lies inside the cone of a light whose 96 x 96 area starts at (areaX, areaY).
    static bool InCone(double areaX, double areaY, int x, int y);

    static constexpr int TileCandidates = 4;
    static constexpr int EnemyCandidates = 12;
    static constexpr int32_t None = -20000;

    int32_t Alpha = 0;
    uint8_t* SearchFlag;
    int32_t TileCandX[TileCandidates], TileCandY[TileCandidates];
    int32_t EnemyCandX[EnemyCandidates], EnemyCandY[EnemyCandidates], EnemyCandType[EnemyCandidates];
    int32_t BestEnemyType, BestTileX, BestTileY, LastTile, BestEnemyX, BestEnemyY;

private:
    void ResetChoices();
    void CollectTiles();
    void CollectEnemies();
    void Publish();
};
