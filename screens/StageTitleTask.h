// The card that announces a stage: a banner unfolds from the middle of the screen under "STAGE n" and the stage's
// name, both flash white, hold, and fade while the name's letters spread apart.
#pragma once

#include "core/Character.h"

#include <cstdint>

class StageTitleTask : public Character {
public:
    // Names the stage of the current map (its stage value / 10).
    StageTitleTask();
    void Update() override;
    void Draw() override;

    // The name of stage number 1 to 5; "" for any other.
    static const char* StageNameOf(int stageNumber);

    enum : int { Unfolding = 0, Flashing = 1, Showing = 2 };
    static constexpr int TextCapacity = 64;

    char TitleText[TextCapacity] = {};
    char StageName[TextCapacity] = {};
    double TitleZoom = 0.0;
    int32_t TitleAlpha = 0;
    int32_t NameAlpha = 0;
    int32_t TitleFlash = 0;
    int32_t BannerAlpha = 224;
    int32_t BannerShadow = 224;
    int32_t TitleTimer = 255;
    int32_t NameSpacing = 0;

private:
    void DrawBanner(int srcX) const;
};
