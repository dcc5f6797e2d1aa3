/*
 * Moves one log or pillar down the waterfall face through three states. Rising lifts it over the
 * lip. Sliding moves it at the waterfall speed while KeepBoxInView keeps a solid box on it and
 * carries the player. FadingOut frees the box and dims the log until it dies. On its first Update
 * the log may spawn a vine that rides its own PosY. Splash throws spray from the log's top and
 * bottom edges while it is near the screen.
 */
#include "gimmicks/WaterfallPlatformTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "gimmicks/VineTrapTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int FrameHeight = 80; // the log lies at the bottom of this frame
constexpr int RiseFrames = 40;
constexpr int OffscreenGrace = 90;
} // namespace

WaterfallPlatformTask::WaterfallPlatformTask(int x, int, int, int pillar, int lengthCells, int vineOffset,
                                             int vineWidth, double startY, uint8_t fast, int)
    : Character(-1, x, 0) {
    Graphic = Current().GetGraphic("vine");
    Pillar = pillar;
    LengthCells = lengthCells;
    VineOffset = vineOffset;
    VineWidth = vineWidth;
    TopY = 424;
    BottomY = 2880;
    Fast = fast;
    Height = FrameHeight;
    // Both shapes are centred on x: a 5-cell log at x 256 spans 216 to 296, and a pillar is always
    // 48 px wide.
    if (Pillar) {
        Width = 48;
        PosX = x - 24;
    } else {
        Width = LengthCells * 16;
        PosX = x - LengthCells * 8;
    }
    if (startY > 0.0) {
        PosY = startY;
        VelY = Speed();
        State = Sliding;
    } else {
        // At -1.6 px a frame for 40 frames, the frame rises 64 px, so its bottom goes from 488 to
        // 424, the lip at TopY.
        PosY = 408;
        VelY = -1.6;
        State = Rising;
    }
    CharRegist(TableEffect);
    DrawLayer = 19;
}

WaterfallPlatformTask::~WaterfallPlatformTask() {
    FreeBox();
}

double WaterfallPlatformTask::Speed() const {
    return Fast ? 2.0 * WaterfallSpeed : WaterfallSpeed;
}

int WaterfallPlatformTask::SolidTop() const {
    // Example: a 3-cell pillar at PosY 100 blocks from 132 down to 180, while a lying log there
    // blocks only from 164.
    return int(PosY) + FrameHeight - (Pillar ? LengthCells : 1) * 16;
}

// Indexes outside 1..SolidBoxCount are left alone. Setting -1 makes a second call do nothing and
// lets KeepBoxInView take a new box.
void WaterfallPlatformTask::FreeBox() {
    if (BoxIndex >= 1 && BoxIndex <= SolidBoxCount)
        SolidBoxes[BoxIndex].Kind = BoxFree;
    BoxIndex = -1;
}

void WaterfallPlatformTask::Update() {
    switch (State) {
    case Rising:
        if (Frame >= RiseFrames) {
            VelY = Speed();
            State = Sliding;
        }
        break;
    case Sliding:
        if (PosY + FrameHeight > BottomY) {
            Fading = 1;
            VelY = 0.5;
            State = FadingOut;
        }
        break;
    case FadingOut:
        // The box is freed every frame, so a fading log stops blocking at once. Alpha, the slower
        // of the two fades, reaches 0 in 64 frames.
        FreeBox();
        Tint = std::max(Tint - 8, 0);
        Alpha = std::max(Alpha - 4, 0);
        if (Tint < 1 && Alpha < 1)
            DeadFlag = 1;
        break;
    default:
        break;
    }
    PosY += VelY;

    // This runs once, after the move, so the vine starts where the log now is. The vine is given
    // the lip and the foot as its clip and lower limit.
    if (VineOffset >= 0) {
        // For a lying log, y = PosY + 32 rests the vine's 48-px frame on the frame's bottom; a
        // pillar lifts it by all of its cells but one.
        const int vineY = int(PosY) + FrameHeight - 48 - (Pillar ? LengthCells * 16 - 16 : 0);
        new VineTrapTask(int(PosX) + 16 * VineOffset, vineY, 16 * VineWidth, !Pillar, false, &PosY, TopY, BottomY);
        VineOffset = -1;
    }
    if (State == Sliding)
        KeepBoxInView();
    if (State == Sliding || State == FadingOut)
        Splash();

    ++Frame;
    // While fading, the log skips drawing two frames in every four, so it blinks.
    if (!(Fading && (Frame / 2) % 2 == 1))
        DrawRegist();
}

// A log holds a solid box only while it is in view and for a while after; one that comes back takes a new box.
void WaterfallPlatformTask::KeepBoxInView() {
    const bool inView =
        PosX + Width > ScrollX && PosX < ScrollX + 512 && PosY + FrameHeight > ScrollY && PosY < ScrollY + 288;
    if (!inView) {
        // The box is freed only after more than 90 frames out of view.
        if (OffscreenTime > OffscreenGrace)
            FreeBox();
        ++OffscreenTime;
        return;
    }
    OffscreenTime = 0;
    const int left = int(PosX), top = SolidTop(), right = left + Width, bottom = int(PosY) + FrameHeight;
    // A newly taken box carries nobody on its first frame.
    if (BoxIndex < 1) {
        BoxIndex = AddSolidBox(left, top, right, bottom, BoxSolid, 0, 1);
        return;
    }
    MoveSolidBox(BoxIndex, left, top, right, bottom, true);
    const SolidBox& box = SolidBoxes[BoxIndex];
    // A box that jumped (taken anew far away) hands the player no motion.
    if (std::fabs(box.Dx) <= 20 && std::fabs(box.Dy) <= 20)
        CarryPlayer(left, top, Width, bottom - top, box.Dx, box.Dy, 0.0);
}

void WaterfallPlatformTask::Splash() {
    const int bottom = int(PosY) + FrameHeight;
    // Spray is made only within 32 px above the screen and 496 px across, and only on every fourth
    // frame.
    if (!(bottom > ScrollY - 32 && PosY < ScrollY + 288 && PosX + Width > ScrollX && PosX < ScrollX + 496))
        return;
    if (Frame % 4 != 0)
        return;
    const int sheet = Current().GetGraphic("splash");
    const int top = SolidTop();
    // There is one spray per 16-px cell, at the cell's centre. Top spray needs the solid top below
    // the lip; bottom spray needs the bottom above the foot.
    for (int k = 0; k < Width; k += 16) {
        const int x = int(PosX) + k + 8;
        if (PosY < BottomY && top > TopY) {
            const int srcY = PickRandom(1) * 8;
            const int y = top - 2 + PickRandom(4);
            const double vy = VelY - 0.05 * PickRandom(5);
            new FallingObjectTask(x, y, sheet, 112, srcY, 16, 8, 0, 18, 0.0, vy, 0.0, 0.0, 0, 0.2, 0, 0, 0, 0, 0, 4.0,
                                  0, 0, 32, 4, -1);
        }
        if (bottom < BottomY) {
            const int srcY = PickRandom(1) * 8;
            const int y = bottom + PickRandom(4);
            const double vy = VelY / 2 - 0.05 * PickRandom(5);
            new FallingObjectTask(x, y, sheet, 112, srcY, 16, 8, 0, 20, 0.0, vy, 0.0, 0.0, 0, 0.2, 0, 0, 0, 0, 0, 4.0,
                                  0, 0, 32, 4, -1);
        }
    }
}

// Pieces are 16-px rows from source row 240, counted up from the frame's bottom. A 3-cell pillar
// gets its bottom cap at y+64, its middle at y+48 and its top at y+32.
void WaterfallPlatformTask::DrawBody(int x, int y) const {
    if (Pillar) {
        DrawImageRect(x, y + 64, 144, 240, 48, 16, Graphic, 1, 0);
        DrawImageRect(x, y + 80 - 16 * LengthCells, 48, 240, 48, 16, Graphic, 1, 0);
        for (int j = 2; j <= LengthCells - 1; ++j)
            DrawImageRect(x, y + 80 - 16 * j, 96, 240, 48, 16, Graphic, 1, 0);
        return;
    }
    // A lying log uses column 0 for its left end, 32 for its right end and 16 between.
    DrawImageRect(x, y + 64, 0, 240, 16, 16, Graphic, 1, 0);
    DrawImageRect(x + 16 * LengthCells - 16, y + 64, 32, 240, 16, 16, Graphic, 1, 0);
    for (int j = 1; j <= LengthCells - 2; ++j)
        DrawImageRect(x + 16 * j, y + 64, 16, 240, 16, 16, Graphic, 1, 0);
}

void WaterfallPlatformTask::Draw() {
    if (DeadFlag)
        return;
    SetBlendMode(BlendAlpha, Alpha);
    SetBrightness(Tint, Tint, Tint);
    // Rising over the lip, only the part above it shows.
    if (State == Rising)
        SetClipRect(0, 0, 512, TopY - ScrollY);
    DrawBody(int(PosX) - ScrollX, int(PosY) - ScrollY);
    // Blend, brightness and clip are restored, so later draws are not affected.
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
    ResetClipRect();
}
