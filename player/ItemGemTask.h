// The gem a broken stone block releases: it bobs and glints until touched, then adds gems, heals fully or adds
// 60 seconds, by its kind, and shrinks away.
#pragma once

#include "core/Character.h"

#include <cstdint>

class ItemGemTask : public Character {
public:
    ItemGemTask(int x, int y, int gemKind);
    void Update() override;
    void Draw() override;

    enum : int { Floating = 0, Collected = 1 };

    int32_t GemKind = 26;
    int32_t Alpha = 255;
    int32_t Glint = 0;
    double Scale = 1.0;

private:
    void Collect();
};
