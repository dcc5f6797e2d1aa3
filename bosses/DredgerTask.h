// The boss of the waterfall stage: a machine that rises out of the waterfall at the right end of the stage,
// glides across its arena, commands a platform hand and a claw, sweeps the water with crossing bullet streams
// and fires big bullets at a player who stays above it. Beaten, it burns, loses its core and sinks.
#pragma once

#include "core/Character.h"

#include <cstdint>

class DredgerTask : public Character {
public:
    enum : int32_t {
        Intro = 0,
        Emerge = 1,
        StrikeState = 2,
        GlideRight = 3,
        Wait = 4,
        GlideBackLeft = 5,
        GlideLeft = 6,
        GlideBackRight = 7,
        Sweep = 8,
        Recover = 9,
        PressedDown = 20,
        Defeat = 30,
        Fade = 31,
        Sink = 32,
    };
    enum : int32_t { Silhouette = 1, Normal = 0, Sinking = 2 };
    static constexpr int SplashPointCount = 31;

    // Both arguments are accepted for the builders' sake and have no effect: it places itself in its arena.
    DredgerTask(int unused0, int unused1);
    ~DredgerTask() override;
    void Update() override;
    void Draw() override;

    int32_t GraphicStage = 0;
    uint8_t GaugeBuilt = 0;
    int32_t HomeY = 136;
    int32_t GuardMeter = 48;
    int32_t GuardFlash = 0;
    int32_t CoreSrcX = 224;
    int32_t BodyMode = Silhouette;
    int32_t BodyAlpha = 0;
    int32_t BodyBright = 255;
    int32_t CoreShadeGB = 255;
    int32_t CoreGlow = 0;
    int32_t LeftCommand = 0, RightCommand = 0;
    double LeftAnchorX = 0.0, LeftAnchorY = 0.0, RightAnchorX = 0.0, RightAnchorY = 0.0;
    double BodyVelX = 0.0, BodyVelY = 0.0;
    int32_t SplashPointX[SplashPointCount] = {};
    int32_t SplashPointY[SplashPointCount] = {};
    int32_t AfterState = 0;
    double SweepAngle = 0.0;
    uint8_t CannonCharge[2] = {};
    uint8_t ShotPending[2] = {};
    int32_t ShotCounter = 0;
    int32_t ShotChargeSrcX = 0;
    int32_t WentRight = 0;
    uint8_t CoreVisible = 1;
    int32_t ShakeOffX = 0, ShakeOffY = 0;
    double SinkAngle = 0.0;

private:
    void EnterState(int32_t next);
    void TakeDamage();
    void RunState();
    void StartGlide(double targetX, double direction);
    bool GlideStep(double direction);
    void SweepVolley(double step);
    void EmergeNow();
    void DefeatStep();
    void StartDefeat();
    void BigBullets();
    void Foam();
    void SprayDrops();
    void Drop(double x, double y, int layer, int speedPick);
    bool PlayerAbove() const;
    double Centre() const { return PosX + 112; }
};
