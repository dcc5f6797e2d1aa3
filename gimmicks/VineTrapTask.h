// A horizontal thorn vine on the ground or on a moving log: its thorns spring up when the player touches it,
// fire burns it away segment by segment, and a vine riding a surface sinks away when carried too low.
#pragma once

#include "core/Character.h"

#include <cstdint>
#include <memory>

class VineTrapTask : public Character {
public:
    // rideSurface, when given, is the y of the surface the vine rides; it must stay valid for as long as the vine
    // rides (until it sinks away or burns).
    VineTrapTask(int x, int y, int width, bool doubleRow, bool burnsAtBossEnd, const double* rideSurface, int clipY,
                 int lowerLimit);
    void Update() override;
    void Draw() override;

    int32_t Segments;
    std::unique_ptr<int32_t[]> SegmentAlpha; // of each 16-px segment
    uint8_t DoubleRow;
    uint8_t BurnsAtBossEnd;
    uint8_t PrevBossFight;
    int32_t FlashAlpha = 0;
    int32_t BurnStart = -1;
    int32_t Tint = 255;
    uint8_t Sinking = 0;
    const double* RideSurface;
    double RideOffset = 0.0;
    double PrevY;
    int32_t ClipY;
    int32_t LowerLimit = 0;
    uint8_t Waiting = 1; // riding: until the surface first moves down, touches are ignored

private:
    enum : int { Rest = 0, Thorns = 1, Burning = 2, SinkingAway = 5 };
    void EnterState(int next);
    bool CaughtFire() const;
    void StartBurning();
    void Burn();
    void SinkAway();
    void Ride();
    void DrawSegment(int j, int r, int x0, int y0) const;
};

// The thorn cycle both vines share. A touch springs the thorns (row 48); they rise to rows 96 and 144 at cycle
// frames 30 and 38, fall back at 142, 148 and 154, and the cycle ends after frame 202. They hurt only at row 144.
namespace ThornCycle {
constexpr int RowUp = 144;
constexpr int CycleEnd = 202;
constexpr int HitYUp = 6;
constexpr int HitYAway = -80000; // out of anybody's reach

// The player's published box overlaps the vine's thorn strip (integer positions).
bool Touched(const Character& vine);
// Plays the sound and shows the first thorn row and the glow.
void Spring(Character& vine, int32_t& flashAlpha);
// The row after the given frame of the cycle.
int RowAt(int cycleFrame, int row);
// Attack ids 16 and 17 are the fire attacks, the only ones that harm a vine.
bool FireAttackAmong(const HitRecord (&hits)[HitRecordCount]);
// Moves this frame's records to the previous frame's and empties them.
void ForgetHits(Character& task);
} // namespace ThornCycle
