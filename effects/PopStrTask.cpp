/*
 * Copies the text once, then eases its vertical motion to a stop (State 0) and fades out (State
 * 1); Draw centres it in a 256-px span, in world or screen coordinates.
 */
#include "effects/PopStrTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
// The outlined font drawn over a plain one, or -1.
int EdgeFontOf(int font) {
    switch (font) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 4:
        return 5;
    default:
        return -1;
    }
}

// Copies at most maxCharacters characters, and never more than capacity - 1 bytes whatever the text holds.
void CopyCharacters(char* to, int capacity, const char* from, int maxCharacters) {
    int characters = 0;
    int i = 0;
    for (; from && from[i] && i < capacity - 1; ++i) {
        // A byte outside the pattern 10xxxxxx starts a UTF-8 character. The continuation bytes of
        // the last kept character are still copied, and stopping at capacity - 1 leaves room for
        // the terminator.
        bool startsCharacter = (static_cast<unsigned char>(from[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > maxCharacters)
            break;
        to[i] = from[i];
    }
    to[i] = '\0';
}
} // namespace

PopStrTask::PopStrTask(int x, int y, const char* text, int, int layer, int alpha, int r, int g, int b, int edgeRed, int,
                       int, double vy, uint8_t inWorld)
    : Character(-1, x, y) {
    CopyCharacters(PopText, sizeof PopText, text, MaxCharacters);
    PopFont = 0;
    // PopFont is always 0 here, so the outline is always the font EdgeFontOf gives for 0.
    PopEdgeFont = EdgeFontOf(PopFont);
    PopAlpha = alpha;
    PopR = r;
    PopG = g;
    PopB = b;
    PopEdgeR = edgeRed;
    PopInWorld = inWorld;
    VelY = vy;
    State = 0;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void PopStrTask::Update() {
    switch (State) {
    case 0: // rising and slowing
        // E.g. VelY -2 falls inside ±0.2 on the 30th update (2 × 0.925^30 ≈ 0.19); a speed already
        // that small goes to fading on the first update.
        VelY *= 0.925;
        if (VelY > -0.2 && VelY < 0.2) {
            VelY = 0.0;
            Frame = 0;
            State = 1;
        }
        break;
    case 1: // fading
        // From 255 the text is gone after 51 updates.
        PopAlpha -= 5;
        if (PopAlpha <= 0) {
            PopAlpha = 0;
            DeadFlag = 1;
        }
        break;
    default:
        break;
    }
    ++Frame;
    PosY += VelY;
    DrawRegist();
}

void PopStrTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX), y = int(PosY);
    if (PopInWorld) {
        x -= ScrollX;
        y -= ScrollY;
    }
    SetBlendMode(BlendAlpha, std::min(PopAlpha, 255));
    SetBrightness(PopR, PopG, PopB);
    DrawStringCentered(PopText, x - 128, x + 128, y, PopFont, 0);
    if (PopEdgeFont >= 0) {
        // The outline is tinted with red only.
        SetBrightness(PopEdgeR, 0, 0);
        DrawStringCentered(PopText, x - 128, x + 128, y, PopEdgeFont, 0);
    }
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}
