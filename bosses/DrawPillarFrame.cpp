/*
 * Draws a flame border of smoke-sheet pieces around a rectangle measured in 16-pixel cells, then,
 * when the rectangle has an area, four nested glow rings inside it that grow fainter toward the
 * middle.
 */
#include "bosses/DrawPillarFrame.h"

#include "core/Sheets.h"
#include "platform/Platform.h"

namespace {
void Piece(int x, int y, int srcX, int srcY, int w, int h) {
    DrawImageRect(x, y, srcX, srcY, w, h, SmokeSheet, 1, 0, 0);
}
} // namespace

void DrawPillarFrame(int x, int y, int w, int h, int style, int param, int mode) {
    if (style < 0 || style > 1)
        style = 0;
    // Style 1 reads every piece 80 pixels further right on the sheet, which is the other flicker
    // frame.
    int o = style == 1 ? 80 : 0;
    SetBlendMode(mode, param);
    const int xr = x + 16 * w;
    const int yb = y + 16 * h;

    Piece(x - 16, y - 32, o + 16, 112, 16, 32);
    Piece(xr, y - 32, o + 48, 112, 16, 32);
    for (int j = 0; j < w; ++j)
        Piece(x + 16 * j, y - 32, o + 32, 112, 16, 32);

    Piece(x - 32, y, o, 144, 32, 16);
    Piece(xr, y, o + 48, 144, 32, 16);
    // Side pieces alternate down each edge at a 32-pixel pitch. For h = 5 the row-160 piece sits
    // at y+16 and y+48 and the row-176 piece at y+32, which closes the side down to the corner at
    // yb-16.
    if (h > 2)
        for (int i = 0; i < (h - 3) / 2 + 1; ++i) {
            Piece(x - 32, y + 16 + 32 * i, o, 160, 32, 16);
            Piece(xr, y + 16 + 32 * i, o + 48, 160, 32, 16);
        }
    if (h > 3)
        for (int i = 0; i < (h - 4) / 2 + 1; ++i) {
            Piece(x - 32, y + 32 + 32 * i, o, 176, 32, 16);
            Piece(xr, y + 32 + 32 * i, o + 48, 176, 32, 16);
        }

    // The bottom pieces alternate with the side rows above them, so an odd height starts them on the other frame.
    if (h % 2 != 0)
        o = style == 1 ? 0 : 80;
    Piece(x - 32, yb - 16, o, 192, 32, 32);
    Piece(xr, yb - 16, o + 48, 192, 32, 32);
    for (int j = 0; j < w; ++j)
        Piece(x + 16 * j, yb, o + 32, 208, 16, 16);

    if (w > 0 && h > 0) {
        const unsigned glow = MakeColor(189, 255, 255);
        for (int k = 0; k < 4; ++k) {
            // Ring k is inset 4k pixels and drawn at param times (1024 - 256k)/5/256: about 0.8 of
            // param for k = 0, down to about 0.2 for k = 3.
            SetBlendMode(mode, param * ((1024 - 256 * k) / 5) / 256);
            const int in = 4 * k;
            DrawRectangle(x + in, y + in, x + in + 4, yb - in, glow, 1);
            DrawRectangle(xr - in - 4, y + in, xr - in, yb - in, glow, 1);
            DrawRectangle(x + in + 4, y + in, xr - in - 4, y + in + 4, glow, 1);
            DrawRectangle(x + in + 4, yb - in - 4, xr - in - 4, yb - in, glow, 1);
        }
    }
    SetBlendMode(BlendNone, 0);
}
