// Bitmap fonts and the text routines drawn from them. Text is UTF-8; only the codes 33 ('!') to 96 ('`') have
// glyphs, every other character leaves a blank cell. Glyphs are drawn under whatever blend mode and brightness
// the caller has set.
#pragma once

#include <cstdint>

constexpr int FontCount = 6;
// 0 font8 (8x8), 1 font16, 2 font16_edge (16x16), 3 font8_edge (8x16 from two halves), 4 font24, 5 font24_edge.
extern int32_t FontSheets[FontCount];

// 0 when all six sheets loaded, else the code of the first that failed (-1 font 0, -4 font 3, -2 font 1, ...).
int LoadFonts();

void DrawString8(const char* text, int x, int y); // font 0, one 8x8 cell per byte
// Font 3 stands 16 pixels tall with its top at y - 8.
void DrawStringW(const char* text, int x, int y, int font, int spacing);
// Centred between x1 and x2; a text of 160 or more characters is not drawn (false).
bool DrawStringCentered(const char* text, int x1, int x2, int y, int font, int spacing);
// Exactly `digits` characters of font 0; leading zeros show `pad`, the last position is always a digit.
void DrawNumber(int value, int digits, int x, int y, char pad);
void DrawNumberCentered(int value, int x1, int x2, int y); // 0..999 in 1 to 3 digits
