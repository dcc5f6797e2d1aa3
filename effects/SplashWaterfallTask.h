// A splash of water that drops and plays out (waterfalls, things falling into water).
#pragma once

#include "core/Character.h"

class SplashWaterfallTask : public Character {
public:
    SplashWaterfallTask(int x, int y, int layer);
    void Update() override;
    void Draw() override;
};
