// A tall tree that falls over on the map of stage value 22 and lies there as a bridge the player walks across.
// Elsewhere it stands upright and follows the kept-task map switch into that map.
#pragma once

#include "core/Character.h"

#include <cstdint>

// Live trees: a new one adds 1, a deleted one takes it away again.
extern int32_t BridgeTreeCount;

class BridgeTreeTask : public Character {
public:
    BridgeTreeTask(int x, int y);
    ~BridgeTreeTask() override;
    void Update() override;
    void Draw() override;

    int32_t GraphicStage = 0; // the stage value of the map whose graphics list Graphic came from
    int32_t BoxIndex = -1;    // its solid box once it has (nearly) fallen
    int32_t Fallen = 0;
    double Angle = 0.0; // 0 upright .. pi/2 lying to the right

private:
    enum : int { Standing = 0, Falling = 1 };
    void EnterState(int next);
    void Land();
    void HoldBridgeBox();
    void DrawPiece(int srcY, double d) const;
};
