// One thunder line trap: a pair of emitters, one above the other, that appear, turn to face each other, spark,
// and sweep the electric beam between them across to the end of their run, then turn away and fade.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ThunderLineTrapTask : public Character {
public:
    // (x, y): the upper emitter's centre at the start of the run; the beam is `cells` 16-px cells long.
    ThunderLineTrapTask(int x, int y, int targetX, int cells, uint8_t movingLeft);
    void Update() override;
    void Draw() override;

    int32_t TargetX = 0;
    int32_t Cells = 0;
    uint8_t MovingLeft = 0;
    int32_t Alpha = 0;
    double TopScale = 0.0, BottomScale = 0.0;
    double TopAngle = 0.0, BottomAngle = 0.0;
    uint8_t Sparking = 0;
    int32_t BeamAge = 0; // 0 while the beam is off

private:
    enum : int { Appear = 0, TurnIn = 1, Run = 2, TurnOut = 3, Fade = 4 };
    void EnterState(int next);
    void Turn();
    void UpdateBeam();
};
