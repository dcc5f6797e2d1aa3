// The large boss shot: a glowing ball that flies straight while it grows to its target scale, spinning, with a
// fading beam shadow behind it. It passes through tiles and solid boxes.
#pragma once

#include "core/Character.h"
#include "core/Geometry.h"

#include <cstdint>

class LineShadowTask;

class EnemyBigBulletTask : public Character {
public:
    // Aimed at a point; straight down when the point is the start point. The integer after the speed is not used.
    EnemyBigBulletTask(int x, int y, int targetX, int targetY, double speed, int unused, double startScale,
                       double targetScale);
    // By angle: 0 straight up, positive turning clockwise. Kind 0 is blue, kind 1 green.
    EnemyBigBulletTask(int x, int y, double speed, int kind, double startScale, double targetScale, double angle);
    ~EnemyBigBulletTask() override;
    void Update() override;
    void Draw() override;

    int32_t Kind = 0;
    double HaloScale = 1.25;
    int32_t TrailLength = 0;
    LineShadowTask* Shadow = nullptr;
    double ShadowAngle = 0.0;
    double Scale = 1.0;
    double TargetScale = 1.0;
    double DrawAngle = 0.0;
    int32_t Contact = 0;
    Vec2 BeamA, BeamB;

private:
    EnemyBigBulletTask(int x, int y, int kind, double startScale, double targetScale, int trailLength);
    void FirstFrame();
    void MoveBeam();
};
