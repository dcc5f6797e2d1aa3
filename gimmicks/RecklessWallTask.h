// A solid wall column that rises out of its base line and sinks back on a fixed period, carrying whoever stands
// on it, and fires bullets sideways out of its nozzle rows a little after each rise.
#pragma once

#include "core/Character.h"

#include <cstdint>

class RecklessWallTask : public Character {
public:
    static constexpr int NozzleRows = 12;

    // A floor wall stands on its base line and rises upward; a ceiling wall hangs from it and extends downward.
    // It starts fully extended.
    RecklessWallTask(int x, int y, int width, int height, int period, int extendPhase, int retractPhase,
                     bool fromCeiling, int baseLineY, int nozzlePattern);
    void Update() override;
    void Draw() override;

    // The nozzle rows that exist on a wall of this height: 0 to min(height / 16 - 2, 11), at least row 0.
    int RowCount() const;

    int32_t Period;
    int32_t ExtendPhase;
    int32_t RetractPhase;
    int32_t TravelFrames = 40;
    uint8_t FromCeiling;
    uint8_t LeftNozzles[NozzleRows] = {};
    uint8_t RightNozzles[NozzleRows] = {};
    int32_t BaseLineY;
    int32_t GlowSize = 64;
    int32_t Charge = -1;
    uint8_t NoFire = 0;
    uint8_t Charging = 0;
    int32_t TriggerX = 2368;
    int32_t BoxIndex = -1;

private:
    // The state numbers; Frame is the clock of the cycle and runs on through every state but the first.
    enum : int { Waiting = -1, Rest = 0, Extending = 1, Retracting = 2 };
    void SetNozzles(int pattern);
    bool IsRetracted() const;
    bool IsExtended() const;
    void RestAndCharge(int phase);
    bool BoxOnScreen() const;
    void FireVolley();
    void StopAtLimits();
    bool HasBox() const;
};
