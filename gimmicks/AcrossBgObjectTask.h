// A strip of background scenery that drifts sideways in screen space and wraps around the screen; vertically it
// stays on the screen or follows the camera's y. Clouds are built from it.
#pragma once

#include "core/Character.h"

#include <cstdint>

// Live strips: a new one adds 1, a deleted one takes it away again.
extern int32_t BgObjectCount;

class AcrossBgObjectTask : public Character {
public:
    // x is a screen x; y a screen y, or a map y when the strip follows the vertical scroll. The strip wraps once
    // it has passed wrapBound; with a y jitter it is placed, and placed again at every wrap, up to that many
    // pixels above or below y.
    AcrossBgObjectTask(int x, int y, int srcX, int srcY, int width, int height, uint8_t flip, int drawLayer,
                       double speed, int wrapBound, const char* graphicName, int yJitter, int ignored,
                       uint8_t followsScrollY, uint8_t persistent);
    ~AcrossBgObjectTask() override;
    void Update() override;
    void Draw() override;
    // Carried into a new map: only a strip that follows the vertical scroll moves, and only up or down.
    void Shift(int dx, int dy) override;

    static constexpr int GraphicNameLength = 24;

    double BaseY = 0.0;
    char GraphicName[GraphicNameLength] = {};
    int32_t GraphicStage = 0;
    int32_t WrapBound = 0;
    int32_t YJitter = 0;
    uint8_t FollowsScrollY = 0;

private:
    double JitteredY() const;
};
