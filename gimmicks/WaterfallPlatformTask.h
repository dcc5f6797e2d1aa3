// A log sliding down the face of the stage-2 waterfall: it rises over the lip, carries the player as a solid
// box while it is in view, splashes water at its edges, may carry a thorn vine and fades away at the foot.
#pragma once

#include "core/Character.h"

#include <cstdint>

class WaterfallPlatformTask : public Character {
public:
    // x is the column's centre. A start y above 0 places the log there already sliding; otherwise it rises over
    // the lip. A lying log carries a vine of vineWidth cells from cell vineOffset (-1: none). The two nameless
    // integers and the previous column value are accepted for the builder's sake and have no effect.
    WaterfallPlatformTask(int x, int, int, int pillar, int lengthCells, int vineOffset, int vineWidth, double startY,
                          uint8_t fast, int previousColumnValue);
    ~WaterfallPlatformTask() override;
    void Update() override;
    void Draw() override;

    int32_t Pillar = 0;
    int32_t LengthCells = 0;
    int32_t VineOffset = -1;
    int32_t VineWidth = 0;
    int32_t TopY = 424;
    int32_t BottomY = 2880;
    uint8_t Fast = 0;
    uint8_t Fading = 0;
    int32_t BoxIndex = -1;
    int32_t OffscreenTime = 0;
    int32_t Tint = 255;
    int32_t Alpha = 255;

    // The rectangle that blocks movement: the bottom cell of a lying log, the whole height of a pillar.
    int SolidTop() const;

private:
    enum : int { Rising = 0, Sliding = 1, FadingOut = 2 };
    double Speed() const;
    void FreeBox();
    void KeepBoxInView();
    void Splash();
    void DrawBody(int x, int y) const;
};
