/*
 * Spawns vine traps that rise out of a water current, drop onto a ledge, ride sideways, drop to
 * the floor and shrink away. The generator creates one VineTrapInWaterFlowTask at its own position
 * whenever Frame % Period equals Phase. Each trap runs a state machine of Rising, ToLedge, Swept,
 * ToFloor and Vanishing, with BurningUp entered on a fire hit once it is out of the water and
 * before it shrinks. Update runs the state step first, then applies the velocities that step set,
 * then the thorns and hit box.
 */
#include "gimmicks/VineTrapInWaterFlowGeneratorTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "gimmicks/VineTrapTask.h"
#include "platform/Platform.h"

#include <algorithm>

void BuildVineTrapInWaterFlowGeneratorTask(const MapObjectData& record) {
    // Only the two currents of the design have a timing; any other record stands idle.
    int phase = 0, period = 0;
    bool slidesRight = false;
    // The two currents are 90 frames apart within the same 180-frame cycle.
    if (record.P1 == 0) {
        phase = 10;
        period = 180;
    } else if (record.P1 == 1) {
        phase = 100;
        period = 180;
        slidesRight = true;
    }
    // The record's W, H and P2 are map positions on the block's way, not a size.
    new VineTrapInWaterFlowGeneratorTask(record.X, record.Y, phase, period, slidesRight, record.W, record.H - 8,
                                         record.P2);
}

VineTrapInWaterFlowGeneratorTask::VineTrapInWaterFlowGeneratorTask(int x, int y, int phase, int period,
                                                                   bool slidesRight, int slideToX, int ledgeY,
                                                                   int floorY)
    : Character(MapObjectTypeId(66), x, y), Phase(phase), Period(period), SlidesRight(slidesRight ? 1 : 0),
      SlideToX(slideToX), LedgeY(ledgeY), FloorY(floorY) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void VineTrapInWaterFlowGeneratorTask::Update() {
    // A Period of 0 never spawns, which also keeps the modulo off zero.
    if (Period > 0 && Frame % Period == Phase)
        new VineTrapInWaterFlowTask(TruncatePosition(PosX), TruncatePosition(PosY), SlidesRight, SlideToX, LedgeY,
                                    FloorY);
    ++Frame;
}

VineTrapInWaterFlowTask::VineTrapInWaterFlowTask(int x, int y, bool slidesRight, int slideToX, int ledgeY, int floorY)
    : Character(-1, x, y), WaterY(y), SlidesRight(slidesRight ? 1 : 0), SlideToX(slideToX), LedgeY(ledgeY),
      FloorY(floorY) {
    CharRegist(TableEnemy);
    DrawLayer = 15;
    Hp = 1;
    Power = 2;
    Graphic = Current().GetGraphic("vine");
    Width = 48;
    Height = 32;
    SrcX = 160;
    SrcY = 0;
    HitShape = ShapeBox;
    HitX = 4;
    HitY = ThornCycle::HitYAway;
    HitW = 40;
    HitH = 22;
    HurtX = 2;
    HurtY = 2;
    HurtW = 44;
    HurtH = 28;
}

void VineTrapInWaterFlowTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void VineTrapInWaterFlowTask::Rise() {
    // Rises 1 px per frame until 30 px above the water line, darkening the shadow by 4 per step.
    if (PosY > WaterY - 30) {
        PosY -= 1;
        ShadowAlpha = std::min(ShadowAlpha + 4, 255);
    }
    if (PosY <= WaterY - 30) {
        PosY = WaterY - 30;
        WaterY = Current().Height * 16; // out of the water: nothing clips it any more
        ShadowAlpha = 120;
        EnterState(ToLedge);
    }
}

void VineTrapInWaterFlowTask::Fall() {
    // Gravity is 0.2 per frame up to 5. ToLedge lands on the ledge and moves to Swept; ToFloor
    // lands on the floor and moves to Vanishing, each snapping to the landing y instead of passing
    // it.
    VelY = std::min(VelY + 0.2, 5.0);
    const int landing = State == ToLedge ? LedgeY : FloorY;
    if (PosY + VelY >= landing) {
        PosY = landing;
        VelY = 0.0;
        EnterState(State == ToLedge ? Swept : Vanishing);
    }
}

void VineTrapInWaterFlowTask::Sweep() {
    VelX = SlidesRight ? 1.0 : -1.0;
    // Arrival is tested one step ahead on the sprite's centre (PosX + 24 of its 48 px), then
    // snapped so the centre sits on SlideToX.
    const double centre = PosX + 24 + VelX;
    if (SlidesRight ? centre > SlideToX : centre < SlideToX) {
        PosX = SlideToX - 24;
        VelX = 0.0;
        EnterState(ToFloor);
    }
}

void VineTrapInWaterFlowTask::Vanish() {
    HitShape = ShapeNone;
    ShadowAlpha = std::max(ShadowAlpha - 12, 0);
    // Height shrinks 1 px per frame from 32, so vanishing takes 32 frames; Draw stretches the
    // sprite into that height, bottom-aligned.
    if (--Height <= 0)
        DeadFlag = 1;
}

void VineTrapInWaterFlowTask::BurnUp() {
    VelX = VelY = 0.0;
    // Darkens toward 40 and drops Alpha by 10 per frame; the vine dies once the next drop would go
    // below 1.
    Tint = std::max(Tint - 4, 40);
    ShadowAlpha = std::max(ShadowAlpha - 12, 0);
    if (Frame % 4 == 0)
        new FireEffectTask(TruncatePosition(PosX) + PickRandom(47), TruncatePosition(PosY) + PickRandom(31), 14, 0);
    if (Alpha - 10 < 1)
        DeadFlag = 1;
    else
        Alpha -= 10;
}

void VineTrapInWaterFlowTask::RunThorns() {
    // State 0 waits for a touch; once sprung, ThornFrame counts up and chooses the sprite row
    // until it passes CycleEnd, and the thorns then rearm.
    if (ThornState == 0) {
        if (ThornCycle::Touched(*this)) {
            ThornCycle::Spring(*this, FlashAlpha);
            ThornState = 1;
            ThornFrame = 0;
        }
    } else {
        SrcY = ThornCycle::RowAt(ThornFrame, SrcY);
        if (ThornFrame > ThornCycle::CycleEnd)
            ThornState = 0;
    }
    if (ThornState == 1)
        ++ThornFrame;
}

void VineTrapInWaterFlowTask::Update() {
    // Out of the water and not yet vanishing, fire burns it.
    if (Hp > 0 && Height == 32 && State > Rising && ThornCycle::FireAttackAmong(Hits)) {
        HitShape = ShapeNone;
        FlashAlpha = 0;
        Hp = 0;
        EnterState(BurningUp);
    }
    ThornCycle::ForgetHits(*this);

    switch (State) {
    case Rising:
        Rise();
        break;
    case ToLedge:
    case ToFloor:
        Fall();
        break;
    case Swept:
        Sweep();
        break;
    case Vanishing:
        Vanish();
        break;
    case BurningUp:
        BurnUp();
        break;
    default:
        break;
    }

    // From ToFloor on, the shadow fades by 10 per frame toward 60.
    if (State >= ToFloor && ShadowAlpha > 60)
        ShadowAlpha = std::max(ShadowAlpha - 10, 60);
    PosX += VelX;
    PosY += VelY;

    const bool thornsLive = State >= ToLedge && State <= Swept;
    if (thornsLive)
        RunThorns();
    else
        SrcY = 0;
    // Only the thorns-up row moves the hit box to its up offset; any other row, or a thornless
    // state, keeps it at the away offset.
    HitY = thornsLive && SrcY == ThornCycle::RowUp ? ThornCycle::HitYUp : ThornCycle::HitYAway;

    // The flash fades by 17 per frame.
    FlashAlpha = std::max(FlashAlpha - 17, 0);
    ++Frame;
    DrawRegist();
}

void VineTrapInWaterFlowTask::Draw() {
    const int x = TruncatePosition(PosX) - ScrollX;
    const int y = TruncatePosition(PosY) - ScrollY;
    // A shrinking vine is drawn squashed, without clip, shadow, tint or flash.
    if (Height != 32) {
        DrawImageRectStretched(x, y + 32 - Height, x + 48, y + 32, SrcX, SrcY, 48, 32, Graphic, 1);
        return;
    }
    // Clipping at the water line, in screen terms, hides the part still under water; after Rise,
    // WaterY is the map's bottom.
    SetClipRect(0, 0, 512, WaterY - ScrollY);
    if (ShadowAlpha > 0) {
        SetBlendMode(BlendSub, ShadowAlpha);
        DrawImageRect(x - 8, y - 8, 160, 192, 64, 48, Graphic, 1, 0, 0);
    }
    SetBrightness(Tint, Tint, Tint);
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRect(x, y, SrcX, SrcY, 48, 40, Graphic, 1, 0, 0);
    if (FlashAlpha > 0) {
        // The flash is scaled by the vine's own alpha, so a fading vine flashes less.
        SetBlendMode(BlendGlowSoft, FlashAlpha * Alpha / 255);
        DrawImageRect(x, y, SrcX, SrcY, 48, 40, Graphic, 1, 0, 0);
    }
    SetBlendMode(BlendNone, 0);
    // Brightness, blend and clip are reset for the draws that follow.
    SetBrightness(255, 255, 255);
    ResetClipRect();
}
