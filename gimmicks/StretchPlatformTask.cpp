/*
 * Drives a spiked platform that grows out of a fixed anchor cell at BaseX and shrinks back, its
 * moving end at TipX. Update runs the waiting and cycling states, derives TipX from Width, resizes
 * the solid box, carries a rider by the tip's shift since last frame and moves the spike collider.
 * Draw rebuilds the picture from BaseX, TipX and BlinkRow. PrevTipX is stored only after
 * CarryPlayer so the carry delta covers exactly one frame.
 */
#include "gimmicks/StretchPlatformTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int AnchorLength = 20; // the part at the anchor that carries nothing
} // namespace

// Width starts at one 16-px segment; MaxWidth is 16 px per segment.
StretchPlatformTask::StretchPlatformTask(int x, int y, int segments, bool flipped, bool startExtending, int triggerX)
    : Character(MapObjectTypeId(55), x, y) {
    Hp = 1;
    Power = 2;
    Extending = startExtending ? 1 : 0;
    Segments = segments;
    MaxWidth = 16 * segments;
    BaseX = x;
    TriggerX = triggerX;
    Flip = flipped ? 1 : 0;
    Graphic = Current().GetGraphic("urobone");
    SrcX = 192;
    SrcY = 32;
    Width = 16;
    Height = 16;
    HitY = -8;
    HitW = 16;
    HitH = 32;
    BoxIndex = AddSolidBox(x, y, x + 16, y + 16, BoxSolid, 0, 0);
    CharRegist(TableEnemyShot);
    DrawLayer = 18;
}

// P1 picks size and side: 0 short, 1 short flipped, 2 long, 3 long flipped (8 or 12 segments). P2
// == 1 starts extending, and W is the trigger x.
void BuildStretchPlatformTask(const MapObjectData& record) {
    int p1 = record.P1;
    new StretchPlatformTask(record.X, record.Y, p1 == 2 || p1 == 3 ? 12 : 8, p1 == 1 || p1 == 3, record.P2 == 1,
                            record.W);
}

void StretchPlatformTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// Turns every CyclePeriod frames, the warning lights blinking for the 39 frames before each turn.
void StretchPlatformTask::Cycle() {
    // EnterState zeroed Frame, so the first turn comes 60 frames after cycling starts; at each
    // turn the lights reset to row 4.
    int p = Frame % CyclePeriod;
    if (p == TogglePhase) {
        BlinkRow = 4;
        Extending = !Extending;
    } else if (p > 20 && p < 60) {
        BlinkRow = Frame % 6 < 3 ? 12 : 4;
    }
    // 3 px per frame, so a 128-px platform goes from 16 px to full in 38 frames.
    if (Extending)
        Width = std::min(Width + 3, MaxWidth);
    else
        Width = std::max(Width - 3, 16);
}

void StretchPlatformTask::Update() {
    switch (State) {
    case Waiting:
        if (PlayerX + PlayerWidth / 2 > TriggerX)
            EnterState(Cycling);
        break;
    case Cycling:
        Cycle();
        break;
    }
    // Unflipped, TipX is the right edge; flipped, the anchor cell stays at BaseX and TipX is the
    // left edge, the box spanning TipX to BaseX + 16.
    TipX = Flip ? BaseX - Width + 16 : BaseX + Width;

    // Only a box index within the registered count is moved.
    if (BoxIndex > 0 && BoxIndex <= SolidBoxCount) {
        if (Flip)
            MoveSolidBox(BoxIndex, TipX, int(PosY), BaseX + 16, int(PosY) + 16, true);
        else
            MoveSolidBox(BoxIndex, BaseX, int(PosY), TipX, int(PosY) + 16, true);
    }
    // A platform no longer than its anchor part has nothing to carry on.
    if (Width > AnchorLength) {
        int left = Flip ? TipX : BaseX;
        // The carried span skips the anchor part: unflipped it starts 20 px right of BaseX,
        // flipped it starts at the tip and ends 20 px short of the box's far end. The rider moves
        // by the tip's shift this frame.
        CarryPlayer(Flip ? left : left + AnchorLength, int(PosY), Width - AnchorLength, 16, TipX - PrevTipX, 0.0, 0.0);
    }
    PlaceTipCollider();
    PrevTipX = TipX;
    ++Frame;
    DrawRegist();
}

// The platform's own box covers the tip's head; a vertical segment through the tip covers the spikes above
// and below it. Both hurt the player as enemy shots.
void StretchPlatformTask::PlaceTipCollider() {
    // Created on first use, then only moved each frame.
    if (!TipCollider)
        TipCollider = new OnlyCollisionTask(0, int(PosY) - 15, 0, 46, ShapeSegment, TableEnemyShot, 0, Power, 0,
                                            nullptr, nullptr, 0);
    // HitX keeps the platform's own hit box 10 px inside the tip, relative to PosX.
    HitX = Flip ? 10 - Width : Width - 10;
    TipCollider->SetRect(Flip ? TipX + 10 : TipX - 10, int(PosY) - 15, 0, 46, ShapeSegment);
}

void StretchPlatformTask::Draw() {
    if (DeadFlag)
        return;
    const int sx = -ScrollX, y = int(PosY) - ScrollY;
    // Rail pieces run from the tip back toward the anchor and are clamped at BaseX, so at short
    // widths the surplus pieces stack on the anchor cell.
    for (int j = 0; j < Segments; ++j) {
        int x = Flip ? std::min(BaseX, TipX + 16 * j) : std::max(BaseX, TipX - 16 - 16 * j);
        DrawImageRect(sx + x, y, 192, 16, 16, 16, Graphic, 1, 0);
    }
    const int tipPieceX = Flip ? TipX : TipX - 16;
    // Piece 0, next to the tip, gets no lights; the tip pieces drawn below cover it.
    for (int i = Segments - 1; i >= 1; --i) {
        int x = Flip ? std::min(BaseX, TipX + 16 * i) : std::max(BaseX, TipX - 16 - 16 * i);
        DrawImageRect(sx + x, y, 192, 32, 16, 16, Graphic, 1, Flip);
        DrawImageRect(sx + x, y + 6, 192, BlinkRow, 16, 4, Graphic, 1, Flip);
    }
    DrawImageRect(sx + TipX - 16, y - 8, 224, 0, 32, 32, Graphic, 1, Flip);
    DrawImageRect(sx + tipPieceX, y + 4, 208, 2 * BlinkRow, 16, 8, Graphic, 1, Flip);
    DrawImageRect(sx + tipPieceX, y - 24, 224, 32, 16, 24, Graphic, 1, Flip);
    DrawImageRect(sx + tipPieceX, y + 16, 240, 32, 16, 24, Graphic, 1, Flip);
}
