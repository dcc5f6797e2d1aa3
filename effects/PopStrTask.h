// A short text that rises, slows and fades: points, damage numbers.
#pragma once

#include "core/Character.h"

#include <cstdint>

class PopStrTask : public Character {
public:
    static constexpr int MaxCharacters = 31;

    // The three nameless integers are accepted for the builders' sake and have no effect.
    PopStrTask(int x, int y, const char* text, int ignored, int layer, int alpha, int r, int g, int b, int edgeRed,
               int ignored2, int ignored3, double vy, uint8_t inWorld);
    void Update() override;
    void Draw() override;

    // UTF-8, cut after MaxCharacters characters (never inside a character).
    char PopText[MaxCharacters * 4 + 1] = {};
    int32_t PopFont = 0;
    int32_t PopEdgeFont = -1; // -1: no outline
    int32_t PopAlpha = 255;
    int32_t PopR = 255, PopG = 255, PopB = 255;
    int32_t PopEdgeR = 0;
    uint8_t PopInWorld = 0;
};
