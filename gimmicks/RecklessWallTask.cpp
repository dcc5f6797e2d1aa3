/*
 * A wall waits until the player's centre passes TriggerX, then runs Rest, Extending and Retracting
 * on a clock of Frame modulo Period. At ExtendPhase a retracted wall moves out, and at
 * RetractPhase an extended one moves back. Each move covers Height - 16 pixels in TravelFrames
 * frames until StopAtLimits parks the wall and returns it to Rest. Extending holds Charge at
 * ChargeStart + 2, so on the third rest frame a visible wall starts charging, and it fires its
 * nozzles 38 frames later. Its solid box always spans from the base line to the wall's far end.
 */
#include "gimmicks/RecklessWallTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The volley's own sound; no effect has this id, so it is silent.
constexpr int VolleySound = 28;
constexpr int ChargeStart = 38;
constexpr int LampOff = 64, LampFull = 96;
} // namespace

void BuildRecklessWallTask(const MapObjectData& record) {
    // Only P2 values of 1, 2, -1 and -2 build a wall. A positive value is a floor wall whose base
    // line is the record's bottom; otherwise it is a ceiling wall whose base line is the record's
    // top.
    bool one = record.P2 == 1 || record.P2 == -1;
    bool two = record.P2 == 2 || record.P2 == -2;
    if (!one && !two)
        return;
    // P1 also picks the nozzle pattern. For example, P1 9 with P2 2 gives period 300, extending at
    // phase 160 and retracting at phase 10; P2 1 swaps the two phases.
    int late = record.P1 == 9 ? 160 : 120;
    int period = record.P1 == 9 ? 300 : 220;
    int baseLineY = record.P2 > 0 ? record.Y + record.H : record.Y;
    new RecklessWallTask(record.X, record.Y, record.W, record.H, period, one ? 10 : late, one ? late : 10,
                         record.P2 < 1, baseLineY, record.P1);
}

RecklessWallTask::RecklessWallTask(int x, int y, int width, int height, int period, int extendPhase, int retractPhase,
                                   bool fromCeiling, int baseLineY, int nozzlePattern)
    : Character(MapObjectTypeId(79), x, y), Period(period), ExtendPhase(extendPhase), RetractPhase(retractPhase),
      FromCeiling(fromCeiling ? 1 : 0), BaseLineY(baseLineY) {
    CharRegist(TableGeneral);
    DrawLayer = 18;
    Graphic = Current().GetGraphic("traps");
    HitShape = ShapeNone; // it harms only by its bullets
    Width = width;
    Height = height;
    SetNozzles(nozzlePattern);
    // The box first covers the whole rectangle; the first Update replaces it with the part between
    // the wall's end and the base line.
    BoxIndex = AddSolidBox(x, y, x + width, y + height, BoxSolid, 0, 1);
    State = Waiting;
}

void RecklessWallTask::SetNozzles(int pattern) {
    auto left = [this](std::initializer_list<int> rows) {
        for (int r : rows)
            LeftNozzles[r] = 1;
    };
    auto right = [this](std::initializer_list<int> rows) {
        for (int r : rows)
            RightNozzles[r] = 1;
    };
    // Pattern 0 only sets NoFire, and patterns 7 and 8 share their nozzles. A nozzle past RowCount
    // is never drawn or fired; for instance, pattern 3's left row 4 needs a height of at least 96.
    switch (pattern) {
    case 0:
        NoFire = 1;
        break;
    case 1:
        left({2});
        right({2});
        break;
    case 2:
        right({2});
        break;
    case 3:
        left({2, 4});
        right({2});
        break;
    case 4:
        left({0});
        break;
    case 5:
        left({2});
        break;
    case 6:
        right({1});
        break;
    case 7:
    case 8:
        left({1});
        right({3});
        break;
    case 9:
        left({3});
        right({3});
        break;
    default: // charges like the others but has no nozzle to fire from
        break;
    }
}

int RecklessWallTask::RowCount() const {
    // For example, height 64 gives 64 / 16 - 2 = 2, so rows 0 to 2 (3 rows). Height 16 gives -1,
    // which is clamped to 0, so 1 row. Height 400 is capped at 12 rows.
    return std::max(0, std::min(Height / 16 - 2, NozzleRows - 1)) + 1;
}

bool RecklessWallTask::HasBox() const {
    return BoxIndex >= 1 && BoxIndex <= SolidBoxCount;
}

// The centre is compared with the base line: a wall is out while most of it stands on its side of the line.
bool RecklessWallTask::IsRetracted() const {
    double c = PosY + Height / 2;
    // A centre exactly on the base line is neither retracted nor extended, so no phase starts a
    // move from there.
    return FromCeiling ? c < BaseLineY : c > BaseLineY;
}

bool RecklessWallTask::IsExtended() const {
    double c = PosY + Height / 2;
    return FromCeiling ? c > BaseLineY : c < BaseLineY;
}

bool RecklessWallTask::BoxOnScreen() const {
    const SolidBox& box = SolidBoxes[BoxIndex];
    // The test window is the 512 x 288 view widened by 32 pixels at the left and right and by 16
    // at the top and bottom. It uses the box's vertical extent rather than the wall's.
    return PosX < ScrollX + 544 && PosX + Width > ScrollX - 32 && box.Top < ScrollY + 304 && box.Bottom > ScrollY - 16;
}

void RecklessWallTask::FireVolley() {
    const double pi = std::numbers::pi;
    for (int r = 0; r < RowCount(); ++r) {
        // Row r fires from 16 * (r + 1) below the wall's top. Left bullets go at -pi/2 and right
        // ones at pi/2.
        int y = int(PosY) + 16 * (r + 1);
        if (LeftNozzles[r])
            new EnemyBulletTask(int(PosX), y, 3.0, 1, 1, -pi / 2);
        if (RightNozzles[r])
            new EnemyBulletTask(int(PosX) + Width, y, 3.0, 1, 0, pi / 2);
    }
}

void RecklessWallTask::RestAndCharge(int phase) {
    // Resting never moves the wall. A state chosen here starts moving it only on the next Update,
    // because this frame's switch has already run.
    VelY = 0.0;
    if (phase == ExtendPhase) {
        if (IsRetracted())
            State = Extending;
    } else if (phase == RetractPhase) {
        if (IsExtended())
            State = Retracting;
    }
    // A wall without a box neither charges nor fires.
    if (!HasBox())
        return;
    if (Charge == ChargeStart && !NoFire) {
        if (BoxOnScreen()) {
            PlaySE(SeCharge);
            Charging = 1;
            Charge = ChargeStart - 1;
        } else {
            Charge = -2; // a wall out of sight skips this volley altogether
        }
    } else if (Charging && Charge == 0) {
        PlaySE(VolleySound);
        Charging = 0;
        FireVolley();
        // Charge then keeps counting down through negative values, so it can reach ChargeStart
        // again only after the next extension resets it.
        Charge = -2;
    } else {
        --Charge;
    }
}

void RecklessWallTask::StopAtLimits() {
    double low, high; // the smallest and the largest y the wall may take
    if (FromCeiling) {
        low = BaseLineY + 16 - Height;
        high = BaseLineY;
    } else {
        low = BaseLineY - Height;
        high = BaseLineY - 16; // its head always shows above the line
    }
    double limit;
    if (PosY < low)
        limit = low;
    else if (PosY > high)
        limit = high;
    else
        return;
    // The clamp also applies at rest, but only a moving wall turns back to Rest here.
    double overshoot = PosY;
    PosY = limit;
    if (State == Extending || State == Retracting) {
        // VelY becomes the pull-back from the overshoot to the limit, and this frame's box Dy and
        // carrying use that value.
        VelY = limit - overshoot;
        State = Rest;
    }
}

void RecklessWallTask::Update() {
    // A Period of 0 or less pins the phase at 0.
    int phase = Period > 0 ? Frame % Period : 0;
    double step = double(Height - 16) / TravelFrames;
    double outward = FromCeiling ? 1.0 : -1.0;

    switch (State) {
    case Waiting:
        if (PlayerX + PlayerWidth / 2 > TriggerX) {
            Frame = 0;
            State = Rest;
        }
        break;
    case Rest:
        RestAndCharge(phase);
        break;
    case Extending:
        VelY = step * outward;
        // The state changes on a phase-ExtendPhase frame, so the first extending phase is one
        // later. The lamp then reaches 80 on the 8th frame and 96 on the 16th.
        if ((phase - ExtendPhase) % 8 == 0)
            GlowSize = std::min(GlowSize + 16, LampFull);
        // Held here so that the rest countdown always starts from the same value after each rise.
        Charge = ChargeStart + 2;
        break;
    case Retracting:
        VelY = -step * outward;
        if ((phase - RetractPhase) % 8 == 0)
            GlowSize = std::max(GlowSize - 16, LampOff);
        break;
    default:
        break;
    }

    PosY += VelY;
    StopAtLimits();

    if (HasBox()) {
        int left = TruncatePosition(PosX);
        // Only the part between the wall's end and the base line is solid. What lies beyond the
        // line stays out of the box, just as it is clipped out of the drawing.
        if (FromCeiling)
            MoveSolidBox(BoxIndex, left, BaseLineY, left + Width, TruncatePosition(PosY + Height), false);
        else
            MoveSolidBox(BoxIndex, left, TruncatePosition(PosY), left + Width, BaseLineY, false);
        SolidBoxes[BoxIndex].Dy = VelY;

        // Besides the moving states, a positive VelY, as on a pull-back frame, also triggers
        // carrying.
        if ((State == Extending || State == Retracting || VelY > 0.0) && Health > 0) {
            const SolidBox& box = SolidBoxes[BoxIndex];
            CarryPlayer(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top, 0.0, VelY,
                        std::fabs(VelY) + 1.0);
        }
    }

    // Frame stays put while waiting, so the cycle's phase starts from 0 at the trigger.
    if (State != Waiting)
        ++Frame;
    DrawRegist();
}

void RecklessWallTask::Draw() {
    const int x = TruncatePosition(PosX) - ScrollX;
    const int y = TruncatePosition(PosY) - ScrollY;
    const int base = BaseLineY - ScrollY;
    if (FromCeiling)
        SetClipRect(0, base, 512, 288);
    else
        SetClipRect(0, 0, 512, base);

    const int tipY = FromCeiling ? Height - 16 : 0;
    const int footY = FromCeiling ? 0 : Height - 16;
    DrawImageRect(x, y + tipY, 0, 0, 48, 16, Graphic, 1, 0, FromCeiling);
    DrawImageRect(x, y + footY, 0, 32, 48, 16, Graphic, 1, 0, FromCeiling);

    // Once the lamp is full, it blinks between off and full every 2 frames.
    int lamp = GlowSize == LampFull && Frame % 4 < 2 ? LampOff : GlowSize;
    DrawImageRect(x + 16, y + tipY, lamp, 0, 16, 16, Graphic, 1, 0, 0);

    // Only the body pieces that can reach the surface, so that a wall many screens high costs no more than a
    // screenful.
    const int firstBody = std::max(16, (-y - 16) / 16 * 16);
    // For example, at y = -500 the first piece is at 480, drawn at screen y -20 across the top
    // edge. The last piece stops before screen y 288, or at the foot.
    const int64_t bodyEnd = std::min<int64_t>(Height - 16, int64_t(288) - y);
    for (int k = firstBody; k < bodyEnd; k += 16)
        DrawImageRect(x, y + k, 0, 16, 48, 16, Graphic, 1, 0, 0);

    const int rows = RowCount();
    for (int r = 0; r < rows; ++r) {
        // Each row's nozzle pair is drawn 8 pixels lower than the row's 16-pixel band; source row
        // 16 is an open nozzle and 0 is none.
        DrawImageRect(x, y + 16 * r + 8, 48, LeftNozzles[r] ? 16 : 0, 16, 16, Graphic, 1, 1, 0);
        DrawImageRect(x + 32, y + 16 * r + 8, 48, RightNozzles[r] ? 16 : 0, 16, 16, Graphic, 1, 0, 0);
    }
    if (Charging) {
        SetBlendMode(BlendAdd, 80);
        // While charging, each nozzle's glow radius alternates between 5 and 7 every 3 frames,
        // with a second ring at twice that radius.
        const int q = Frame % 6 < 3 ? 5 : 7;
        const unsigned white = MakeColor(255, 255, 255);
        for (int r = 0; r < rows; ++r) {
            int cy = y + 16 * r + 16;
            if (LeftNozzles[r]) {
                DrawCircleShape(x, cy, q, white, 1);
                DrawCircleShape(x, cy, 2 * q, white, 1);
            }
            if (RightNozzles[r]) {
                DrawCircleShape(x + Width - 1, cy, q, white, 1);
                DrawCircleShape(x + Width - 1, cy, 2 * q, white, 1);
            }
        }
        SetBlendMode(BlendNone, 0);
    }

    SetBlendMode(BlendSub, 128);
    // A darkening strip is subtracted at the base line: from the line downward for a ceiling wall,
    // or in the 8 pixels above it for a floor wall.
    DrawImageRect(x, FromCeiling ? base : base - 8, 0, 64, 48, 8, Graphic, 1, 0, FromCeiling);
    SetBlendMode(BlendNone, 0);
    // The clip is lifted so that later draws can use the whole screen.
    ResetClipRect();
}
