// A water current that carries thorn blocks: the generator releases a block on a fixed period; the block rises
// out of the water line, falls onto a ledge, is swept sideways by the current, drops to the floor and vanishes.
#pragma once

#include "core/Character.h"

#include <cstdint>

class VineTrapInWaterFlowGeneratorTask : public Character {
public:
    // A period of 0 or less releases nothing.
    VineTrapInWaterFlowGeneratorTask(int x, int y, int phase, int period, bool slidesRight, int slideToX, int ledgeY,
                                     int floorY);
    void Update() override;

    int32_t Phase;
    int32_t Period;
    uint8_t SlidesRight;
    int32_t SlideToX; // the map x the block's centre is swept to
    int32_t LedgeY;   // the map y of the ledge it first lands on
    int32_t FloorY;   // the map y where it lands again and vanishes
};

class VineTrapInWaterFlowTask : public Character {
public:
    // (x, y) is the generator's position, whose y is the water line.
    VineTrapInWaterFlowTask(int x, int y, bool slidesRight, int slideToX, int ledgeY, int floorY);
    void Update() override;
    void Draw() override;

    int32_t WaterY; // nothing is drawn below it; after rising, the map's height in pixels
    uint8_t SlidesRight;
    int32_t SlideToX, LedgeY, FloorY;
    int32_t Tint = 255;
    int32_t Alpha = 255;
    int32_t FlashAlpha = 0;
    int32_t ShadowAlpha = 0;
    int32_t ThornState = 0; // 1 while a thorn cycle runs
    int32_t ThornFrame = 0;

private:
    enum : int { Rising = 0, ToLedge = 1, ToFloor = 2, Swept = 3, Vanishing = 5, BurningUp = 10 };
    void EnterState(int next);
    void Rise();
    void Fall();
    void Sweep();
    void Vanish();
    void BurnUp();
    void RunThorns();
};
