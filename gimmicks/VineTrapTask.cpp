/*
 * Runs a thorn vine. Each Update first checks for fire, then empties the hit records, then steps
 * one of four states: Rest, Thorns, Burning or SinkingAway. A touch in Rest springs the thorns,
 * and RowAt moves the sprite row up and back down; HitY brings the hit box into reach only at the
 * top row. Fire fades the segments outward from the one under the player. A vine given a ride
 * surface follows it through Ride and sinks away once it is carried past LowerLimit.
 */
#include "gimmicks/VineTrapTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>

namespace ThornCycle {

// The comparisons are strict, so boxes that only share an edge do not count. The vine's strip
// spans HitX+4 to HitX+HitW-8 across and 14 to 20 down; the player's box is shrunk by 2 px at each
// side and by 8 px at the bottom.
bool Touched(const Character& vine) {
    const int x = TruncatePosition(vine.PosX), y = TruncatePosition(vine.PosY);
    const int px = TruncatePosition(PlayerX), py = TruncatePosition(PlayerY);
    return x + vine.HitX + 4 < px + PlayerWidth - 2 && y + 14 < py + PlayerHeight - 8 &&
           px + 2 < x + vine.HitX + vine.HitW - 8 && py < y + 22 - 2;
}

// Update fades the glow by 17 a frame, so 255 lasts 15 frames.
void Spring(Character& vine, int32_t& flashAlpha) {
    PlaySE(SeShot);
    vine.SrcY = 48;
    flashAlpha = 255;
}

// Each step is one 48-px row. Starting from row 48, the thorns are back at row 0 after frame 154;
// every other frame keeps the row it is given.
int RowAt(int cycleFrame, int row) {
    if (cycleFrame == 30 || cycleFrame == 38)
        return row + 48;
    if (cycleFrame == 142 || cycleFrame == 148 || cycleFrame == 154)
        return row - 48;
    return row;
}

bool FireAttackAmong(const HitRecord (&hits)[HitRecordCount]) {
    for (const HitRecord& hit : hits)
        if (hit.Kind == HitKindPlayerAttack && (hit.OtherType == 16 || hit.OtherType == 17))
            return true;
    return false;
}

// The records are copied before they are cleared, so each one survives one more frame in PrevHits.
void ForgetHits(Character& task) {
    for (int i = 0; i < HitRecordCount; ++i) {
        task.PrevHits[i] = task.Hits[i];
        task.Hits[i] = HitRecord{};
    }
}

} // namespace ThornCycle

// A map-built vine rides nothing, so its ClipY and LowerLimit are never used.
void BuildVineTrapTask(const MapObjectData& record) {
    new VineTrapTask(record.X, record.Y, record.W, record.P1 != 0, record.P2 != 0, nullptr, 288, 0);
}

VineTrapTask::VineTrapTask(int x, int y, int width, bool doubleRow, bool burnsAtBossEnd, const double* rideSurface,
                           int clipY, int lowerLimit)
    : Character(MapObjectTypeId(54), x, y),
      // A narrower record still gets one segment, so that both its end segments exist.
      Segments(std::max(width / 16, 1)), SegmentAlpha(new int32_t[size_t(Segments)]), DoubleRow(doubleRow ? 1 : 0),
      BurnsAtBossEnd(burnsAtBossEnd ? 1 : 0), PrevBossFight(BossFight), RideSurface(rideSurface),
      PrevY(Current().Height * 16.0), ClipY(clipY) {
    for (int j = 0; j < Segments; ++j)
        SegmentAlpha[j] = 255;
    // Ride adds this offset back to the surface each frame, plus 1 px.
    if (rideSurface)
        RideOffset = y - *rideSurface;
    // Example: a lowerLimit of 2880 with a RideOffset of 32 gives 2876, so Ride sinks the vine
    // once y + 48 passes 2876.
    LowerLimit = TruncatePosition(lowerLimit + RideOffset - 36);
    CharRegist(TableEnemy);
    DrawLayer = 18;
    Hp = 1;
    Power = 2;
    Graphic = Current().GetGraphic("vine");
    Width = width;
    Height = 48;
    SrcX = 0;
    SrcY = 0;
    HitShape = ShapeBox;
    HitX = 3;
    // The hit box stays out of reach until the thorns reach row 144.
    HitY = ThornCycle::HitYAway;
    HitW = width - 6;
    HitH = 22;
    HurtX = 0;
    HurtY = 0;
    HurtW = width;
    HurtH = 32;
}

// Update increments Frame after the state's step. A state entered inside the switch therefore
// first runs with Frame 1, but Burning, which is entered before the switch, runs once with Frame
// 0.
void VineTrapTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// The boss-end case holds only on the one frame the fight ends, because PrevBossFight still has
// the previous frame's value.
bool VineTrapTask::CaughtFire() const {
    return ThornCycle::FireAttackAmong(Hits) || (BurnsAtBossEnd && PrevBossFight && !BossFight);
}

// Setting Hp to 0 keeps Update from calling this again, and ShapeNone stops the vine from hurting.
void VineTrapTask::StartBurning() {
    DrawLayer = 17;
    HitShape = ShapeNone;
    FlashAlpha = 0;
    Hp = 0;
    EnterState(Burning);
    // The fire starts in the segment under the player and spreads both ways from there.
    const double cx = PlayerX + PlayerWidth / 2;
    BurnStart = Segments - 1;
    // Example: with PosX 100 and cx 140, segment 2 is the first for which cx < PosX + 16j + 16
    // (148), so the fire starts there. A centre left of the vine gives segment 0.
    if (!(cx > PosX + Width - 16)) {
        for (int j = 0; j < Segments; ++j) {
            if (cx < PosX + 16 * j + 16) {
                BurnStart = j;
                break;
            }
        }
    }
}

void VineTrapTask::Burn() {
    Tint = std::max(Tint - 4, 40);
    // After StartBurning, DrawLayer is 17, so the fire draws at layer 16.
    const int fireLayer = DrawLayer - 1 < 0 ? 18 : DrawLayer - 1;
    for (int j = 0; j < Segments; ++j) {
        // A segment k places from the start waits 8k frames, then loses 10 alpha a frame. For
        // example, k = 3 starts fading at frame 25 and is empty at frame 50. Fire on that segment
        // appears every 10 frames, offset by 3k.
        const int k = std::abs(j - BurnStart);
        if (Frame <= 8 * k || SegmentAlpha[j] <= 0)
            continue;
        SegmentAlpha[j] = std::max(SegmentAlpha[j] - 10, 0);
        if ((Frame + 3 * k) % 10 == 0) {
            int fx = TruncatePosition(PosX) + 16 * j + PickRandom(15);
            int fy = TruncatePosition(PosY) + PickRandom(31);
            new FireEffectTask(fx, fy, fireLayer, 0);
        }
    }
    // Thorns that were up pull back one row every 5 frames.
    if (SrcY > 0 && Frame % 5 == 0)
        SrcY -= 48;
    // Both ends gone is enough, even while a middle segment still burns.
    if (SegmentAlpha[0] == 0 && SegmentAlpha[Segments - 1] == 0)
        DeadFlag = 1;
}

void VineTrapTask::SinkAway() {
    Tint = std::max(Tint - 8, 0);
    for (int j = 0; j < Segments; ++j)
        SegmentAlpha[j] = std::max(SegmentAlpha[j] - 4, 0);
    if (Tint > 0 || SegmentAlpha[0] > 0)
        PosY += 0.5;
    else
        DeadFlag = 1;
}

// PrevY starts at Current().Height * 16, so on the first frame Waiting is cleared only by a y
// beyond that.
void VineTrapTask::Ride() {
    const double y = RideOffset + *RideSurface + 1;
    PosY = y;
    if (y > PrevY)
        Waiting = 0;
    PrevY = y;
    if (y + 48 > LowerLimit) {
        HitShape = ShapeNone;
        FlashAlpha = 0;
        Hp = 0;
        Sinking = 1;
        EnterState(SinkingAway);
    }
}

void VineTrapTask::Update() {
    if (Hp > 0 && State < SinkingAway && CaughtFire())
        StartBurning();
    // Emptied every frame, so that stale contacts never fill the records a later fire attack needs.
    ThornCycle::ForgetHits(*this);

    switch (State) {
    case Rest:
        if (!(RideSurface && Waiting) && ThornCycle::Touched(*this)) {
            ThornCycle::Spring(*this, FlashAlpha);
            EnterState(Thorns);
        }
        break;
    case Thorns:
        // Feeding SrcY back in changes the row only on RowAt's frames. The cycle returns to Rest
        // on frame 203.
        SrcY = ThornCycle::RowAt(Frame, SrcY);
        if (Frame > ThornCycle::CycleEnd)
            EnterState(Rest);
        break;
    case Burning:
        Burn();
        break;
    case SinkingAway:
        SinkAway();
        break;
    default:
        break;
    }

    FlashAlpha = std::max(FlashAlpha - 17, 0);
    PrevBossFight = BossFight;
    // A burning or sinking vine no longer follows the surface.
    if (RideSurface && (State == Rest || State == Thorns))
        Ride();
    HitY = SrcY == ThornCycle::RowUp ? ThornCycle::HitYUp : ThornCycle::HitYAway;

    ++Frame;
    // While sinking, the vine skips drawing two frames in every four, so it blinks.
    if (!(Sinking && (Frame / 2) % 2 == 1))
        DrawRegist();
}

void VineTrapTask::Draw() {
    if (RideSurface && Waiting)
        SetClipRect(0, 0, 512, ClipY - ScrollY);
    SetBrightness(Tint, Tint, Tint);
    const int x0 = TruncatePosition(PosX) - ScrollX;
    const int y0 = TruncatePosition(PosY) - ScrollY;
    const int last = Segments - 1;
    // Only the segments that can reach the surface, so that a vine many screens wide costs no more than a
    // screenful; the last segment, placed flush with the right end, comes last as always.
    const int first = std::clamp(-x0 / 16 - 1, 0, last);
    const int end = std::clamp((512 - x0) / 16 + 1, 0, last);
    for (int r = 0; r < (DoubleRow ? 2 : 1); ++r) {
        for (int j = first; j < end; ++j)
            DrawSegment(j, r, x0, y0);
        DrawSegment(last, r, x0, y0);
    }
    ResetClipRect();
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}

void VineTrapTask::DrawSegment(int j, int r, int x0, int y0) const {
    const int last = Segments - 1;
    const bool odd = j % 2 == 1;
    // Segment 0 always takes column 0, even when it is also the last. The last segment takes 48 or
    // 128 depending on parity, and the segments between alternate 16 and 32.
    const int sx = j == 0 ? 0 : j == last ? (odd ? 48 : 128) : (odd ? 16 : 32);
    // Placing the last segment at Width-16 makes it end at the vine's right edge even when Width
    // is not a multiple of 16.
    const int x = x0 + (j == last ? Width - 16 : 16 * j);
    const int y = y0 + 32 * r;
    // The second row is drawn 32 px lower from the fixed source row 192, so it never shows the
    // thorns.
    const int row = r == 0 ? SrcY : 192;
    const int alpha = SegmentAlpha[j];
    SetBlendMode(BlendAlpha, alpha);
    DrawImageRect(x, y, sx, row, 16, 48, Graphic, 1, 0, 0);
    if (FlashAlpha >= 1) {
        // The second row's repeat keeps the segment's alpha blend: the glow only ever shows on a whole vine
        // (every segment at 255), where that looks the same as a plain draw.
        if (r == 0)
            SetBlendMode(BlendGlowSoft, FlashAlpha * alpha / 255);
        DrawImageRect(x, y, sx, row, 16, 48, Graphic, 1, 0, 0);
    }
}
