// Sends one sword-tail silhouette down its waterfall at a time, on a period and phase of its type, while it is
// near the view.
#pragma once

#include "core/Character.h"

#include <cstdint>

class SwordTailGeneratorTask : public Character {
public:
    // The fish slide down the strip topY..bottomY in the given draw layer; type 0..5 sets period and phase.
    SwordTailGeneratorTask(int x, int topY, int bottomY, int layer, int type);
    void Update() override;

    int32_t Phase = 0, Period = 0;
    int32_t TopY = 0, BottomY = 0;
    int32_t LiveCount = 0;
};
