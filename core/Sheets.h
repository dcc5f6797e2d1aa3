// Image handles shared by many tasks. The effect, smoke and gauge sheets are never loaded: what is drawn
// from them stays invisible.
#pragma once

#include <cstdint>

extern int32_t Offscreen;
extern int32_t CommonSheet;
extern int32_t EffectSheet;
extern int32_t SmokeSheet;
extern int32_t GaugeSheet;

// Loads "./graphics/common.png" into CommonSheet, releasing the old one first; at most 8 attempts.
void LoadCommonSheet();
