#include "bosses/RollingHeadTask.h"

#include "bosses/BossDamage.h"
#include "bosses/BossLifeGaugeTask.h"
#include "bosses/PlatformMissileTask.h"
#include "bosses/SpawnBigExplosion.h"
#include "bosses/SpikeBulletTask.h"
#include "bosses/SplitBigBulletTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "effects/QuakeTask.h"
#include "effects/SpawnRandomEffect.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr int RightTurnX = 6368; // the pit's turning points
constexpr int LeftTurnX = 6048;
constexpr int LowTrackY = 424;
constexpr int HighTrackY = 312;
constexpr int ClosedRow = 0, JawRow = 112, CrownRow = 336;

// The roll tilt that goes with a horizontal speed.
double TiltFor(double velX) {
    return velX * 10.0 * Pi / 200.0;
}

// Moves a value toward 0 by a step without passing it.
double TowardZero(double value, double step) {
    return value > 0.0 ? std::max(value - step, 0.0) : std::min(value + step, 0.0);
}
} // namespace

RollingHeadTask::RollingHeadTask() : Character(-1, 6208, 144) {
    Graphic = Current().GetGraphic("head");
    SheetStage = Current().StageValue;
    Width = 112;
    Height = 112;
    SrcX = 0;
    SrcY = 0;
    Hp = 52;
    Power = 2;
    GuardMeter = 48;
    HitShape = ShapeCircle;
    HitX = HitY = 0;
    HitW = HitH = 36;
    HurtX = HurtY = 0;
    HurtW = HurtH = 45;
    Persistent = 1;
    Whole = 1;
    BreakBoxes = 1;
    HomeY = 344;
    RollDir = 1;
    TurnsLeft = 1;
    SpikeIndex = -1;
    LaunchDue = 1;
    CharRegist(TableEnemy);
    DrawLayer = 19;
}

// The head shuts every enemy shot off while it is knocked down or dying; nothing else would let them fly again
// on a map the head does not leave.
RollingHeadTask::~RollingHeadTask() {
    ClearEnemyShots = 0;
}

void RollingHeadTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

bool RollingHeadTask::LeftOfCentre() const {
    return ScrollX + 256 > PosX;
}

void RollingHeadTask::SetTilt() {
    Angle = TiltFor(VelX);
}

void RollingHeadTask::Update() {
    if (Hp > 0)
        TakeDamage();
    if (FlashTimer > 0)
        --FlashTimer;

    switch (State) {
    case Settle:
    case Resettle:
        RunSettle();
        break;
    case Roll:
    case FastRoll:
        RunRoll();
        break;
    case Choose:
        RunChoose();
        break;
    case SplitShot:
        RunSplitShot();
        break;
    case Missiles:
        RunMissiles();
        break;
    case CloseCrown:
        RunCloseCrown();
        break;
    case Dash:
        RunDash();
        break;
    case Drop:
        RunDrop();
        break;
    case BrakeAtCentre:
        RunBrakeAtCentre();
        break;
    case SpikeSpin:
        RunSpikeSpin();
        break;
    case Recover:
        if (Frame == 24) {
            Whole = 1;
            RollDir = LeftOfCentre() ? 1 : 0;
            EnterState(Resettle);
        }
        break;
    case Knocked:
        RunKnocked();
        break;
    case Slide:
        RunSlide();
        break;
    case Dying:
        RunDying();
        break;
    default:
        break;
    }

    PosX += VelX;
    PosY += VelY;
    if (BreakBoxes)
        BreakSolidBoxes();
    for (int k = 0; k < 2; ++k)
        SplitGlow[k] = SplitDue[k] ? std::min(SplitGlow[k] + 0.1, 1.0) : 0.0;
    LeaveSpikes();
    UpdateLooks();
    ++Frame;
    DrawRegist();
}

void RollingHeadTask::TakeDamage() {
    ProcessDamage(0, nullptr, 1, &GuardMeter, State == Knocked ? 1 : 0, 0, 0);
    // The knock-down reads the blow's knock, not its damage: a downward attack still pressing on the head from
    // the frame before knocks it down as the other bosses are.
    if (BossTakesDamage(*this, GuardMeter, 7, int(PosX), int(PosY))) {
        VelX = VelY = 0.0;
        EnterState(Dying);
    } else if (State < Knocked && KnockY > 6.0) {
        EnterState(Knocked);
    }
}

// States 0 and 7: a throw toward the resting height that loses 0.1 of speed a frame and just reaches it.
void RollingHeadTask::RunSettle() {
    if (Frame < 2)
        return;
    if (Frame == 2) {
        if (!GaugeBuilt) {
            new BossLifeGaugeTask(&Hp, Hp, &GuardMeter);
            GaugeBuilt = 1;
        }
        const double speed = JumpSpeedForHeight(HomeY - PosY, -0.1);
        DownFlag = PosY < HomeY ? 1 : 0;
        VelY = DownFlag ? speed : -speed;
        BreakBoxes = 1;
    } else {
        VelY += DownFlag ? -0.1 : 0.1;
    }
    // Reaching the height counts as passing it: a head that already rests there settles at once.
    const bool arrived = DownFlag ? PosY + VelY >= HomeY : PosY + VelY <= HomeY;
    if (arrived) {
        VelY = 0.0;
        PosY = HomeY;
        EnterState(Roll);
    }
}

// States 1 and 9: rolls toward RollDir, turning at the ends of the pit; the fast roll goes on to brake at the
// centre once it passes 4 pixels a frame.
void RollingHeadTask::RunRoll() {
    if (Frame < 2)
        return;
    BreakBoxes = 1;
    Whole = 1;
    SrcY = ClosedRow;
    VelX += RollDir == 1 ? 0.2 : -0.2;
    if (std::fabs(VelX) > 4.0) {
        if (State == FastRoll) {
            SetTilt();
            EnterState(BrakeAtCentre);
            return;
        }
        VelX = std::clamp(VelX, -4.0, 4.0);
    }
    if (RollDir == 1 && PosX + VelX > RightTurnX) {
        RollDir = 0;
        --TurnsLeft;
    } else if (RollDir == 0 && PosX + VelX < LeftTurnX) {
        RollDir = 1;
        --TurnsLeft;
    }
    SetTilt();
    if (Frame == 2 || std::fabs(VelX) < 0.1)
        RollSoundClock = 0;
    else if (++RollSoundClock == 10)
        PlaySE(47);
    if (TurnsLeft <= 0 && std::fabs(Angle) <= Pi / 100.0) {
        Angle = 0.0;
        VelX = 0.0;
        TurnsLeft = 1;
        RollDir = LeftOfCentre() ? 1 : 0;
        EnterState(Choose);
    }
}

// Every fourth choice is a fast roll that takes no entry of the attack table.
void RollingHeadTask::RunChoose() {
    if (AttackCount % 4 == 1) {
        ++AttackCount;
        RollDir = LeftOfCentre() ? 1 : 0;
        EnterState(FastRoll);
        return;
    }
    const int attack = AttackTable[TableIndex];
    TableIndex = (TableIndex + 1) % 13;
    ++AttackCount;
    if (attack == 0) {
        SplitDue[LeftOfCentre() ? 1 : 0] = 1;
        PlaySE(4);
        EnterState(SplitShot);
    } else {
        EnterState(Missiles);
    }
}

void RollingHeadTask::RunSplitShot() {
    if (Frame == 40) {
        for (int k = 0; k < 2; ++k) {
            if (!SplitDue[k])
                continue;
            const int x = int(PosX) + SplitOffX[k], y = int(PosY) + SplitOffY[k];
            new SplitBigBulletTask(x, y, x + (k == 0 ? -10 : 10), y + 10, 7.0, k == 0 ? 4 : 3);
            SplitDue[k] = 0;
            PlaySE(33);
        }
    }
    if (Frame == 120)
        EnterState(Roll);
}

// The crown opens, the head sinks to the low track tilting its crown toward the far side, launches one missile
// there and a second one back at its resting height.
void RollingHeadTask::RunMissiles() {
    if (Frame == 2) {
        Whole = 0;
        CrownOpen = 0;
        PlaySE(2);
    } else if (Frame >= 3 && Frame <= 21) {
        if (Frame % 3 == 0)
            CrownOpen = std::min(CrownOpen + 24, 120);
    } else if (Frame >= 22 && Frame <= 56) {
        Whole = 1;
        SrcY = CrownRow;
        if (LeftOfCentre())
            Angle = std::min(Angle + Pi / 60.0, Pi / 2.0);
        else
            Angle = std::max(Angle - Pi / 60.0, -Pi / 2.0);
        if (Frame == 22)
            VelY = (LowTrackY - PosY) / 30.0;
    }
    if (Frame > 22 && VelY > 0.0 && PosY + VelY >= LowTrackY) {
        VelY = 0.0;
        PosY = LowTrackY;
    }
    if (Frame == 57)
        LaunchDue = 1;
    if (Frame == 97)
        VelY = (344 - PosY) / 20.0;
    bool done = false;
    if (Frame > 57 && VelY < -0.1 && PosY + VelY < 344) {
        VelY = 0.0;
        PosY = 344;
        LaunchDue = 1;
        done = true;
    }
    if (LaunchDue && (Frame >= 57 || done))
        LaunchMissile();
    if (done)
        EnterState(CloseCrown);
}

void RollingHeadTask::LaunchMissile() {
    if (Angle > Pi / 4.0)
        new PlatformMissileTask(int(PosX) + 28, int(PosY) - 8, 4.0, 3.0);
    else
        new PlatformMissileTask(int(PosX) - 44, int(PosY) - 8, 4.0, -3.0);
    LaunchDue = 0;
    BreakBoxes = 0;
}

void RollingHeadTask::RunCloseCrown() {
    if (Frame >= 40 && Frame <= 61) {
        Whole = 1;
        Angle = TowardZero(Angle, Pi / 40.0);
    }
    if (Frame >= 62 && Frame % 3 == 0) {
        CrownOpen -= 24;
        Whole = 0;
        if (CrownOpen <= 0) {
            CrownOpen = 0;
            SrcY = ClosedRow;
            EnterState(Dash);
        }
    }
}

// A run-up away from the far side, then a dash across the pit on the low track when the player stood low during
// the run-up, else on the high track, braking beyond the far turning point.
void RollingHeadTask::RunDash() {
    if (Frame < 2)
        return;
    if (Frame == 2) {
        if (LeftOfCentre()) {
            RollDir = 1;
            VelX = -6.0;
        } else {
            RollDir = 0;
            VelX = 6.0;
        }
        BreakBoxes = 1;
        Whole = 1;
        return;
    }
    const bool beyond = RollDir == 1 ? PosX > RightTurnX : PosX < LeftTurnX;
    if (!beyond)
        VelX = RollDir == 1 ? std::min(VelX + 0.3, 5.0) : std::max(VelX - 0.3, -5.0);
    else
        VelX *= 0.9;
    const bool runUp = VelX == 0.0 || (RollDir == 1 ? VelX < 0.0 : VelX > 0.0);
    if (runUp)
        DownFlag = PlayerY >= 320 ? 1 : 0;
    else
        SetTilt();
    if (DownFlag) {
        if (PosY + 1 >= LowTrackY) {
            VelY = 0.0;
            PosY = LowTrackY;
        } else {
            VelY = 1.0;
        }
    } else {
        if (PosY - 1 <= HighTrackY) {
            VelY = 0.0;
            PosY = HighTrackY;
        } else {
            VelY = -1.0;
        }
    }
    if (Frame == 32)
        PlaySE(30);
    if (beyond && std::fabs(VelX) < 0.1) {
        VelX = VelY = 0.0;
        Angle = 0.0;
        RollDir = 1 - RollDir;
        EnterState(DownFlag ? Resettle : Drop);
    }
}

void RollingHeadTask::RunDrop() {
    if (Frame < 2)
        return;
    if (Frame == 2) {
        BreakBoxes = 1;
        VelY = 6.0;
    } else {
        VelY -= 0.2;
    }
    if (VelY < 0.0 && PosY + VelY < HomeY) {
        VelY = 0.0;
        PosY = HomeY;
        EnterState(Roll);
    }
}

void RollingHeadTask::RunBrakeAtCentre() {
    SetTilt();
    const double centre = ScrollX + 256;
    if (PosX > ScrollX + 208 && PosX < ScrollX + 304) {
        VelX *= 0.925;
        const bool passes = RollDir == 1 ? PosX + VelX > centre : PosX + VelX < centre;
        if (std::fabs(VelX) <= 0.1 || passes) {
            VelX = 0.0;
            PosX = centre;
            Angle = 0.0;
            EnterState(SpikeSpin);
        }
    }
}

// The jaw opens, the head spins one way for 70 frames and lets a spike bullet leave its mouth every 5 frames,
// then the jaw closes.
void RollingHeadTask::RunSpikeSpin() {
    if (Frame == 2) {
        Whole = 0;
        Angle = 0.0;
    }
    if (Frame >= 3 && Frame <= 51 && Frame % 2 == 0) {
        const int before = JawOpen;
        JawOpen += 40;
        if (JawOpen >= 320) {
            JawOpen = 320;
            Whole = 1;
            SrcY = JawRow;
            if (before < 320) {
                SpikeCharge = 1;
                PlaySE(4);
            }
        }
    }
    if (Frame == 52) {
        RollDir = PickRandom(1);
        SpikeIndex = -1;
    }
    if (Frame >= 52 && Frame <= 121) {
        Angle += RollDir == 1 ? Pi / 35.0 : -Pi / 35.0;
        if ((Frame - 52) % 5 == 0 && Frame <= 117) {
            ++SpikeIndex;
            SpikeDue = 1;
        }
    }
    if (Frame >= 122 && Frame <= 133) {
        SpikeCharge = 0;
        Angle = 0.0;
    }
    if (Frame >= 134 && Frame % 2 == 0) {
        JawOpen = std::max(JawOpen - 40, 0);
        Whole = 0;
    }
    if (Frame == 174) {
        Whole = 1;
        SrcY = ClosedRow;
        TurnsLeft = 2;
        EnterState(Roll);
    }
}

// What a knock-down or death drops: a pending split bullet, the spike charge, extra turns.
void RollingHeadTask::ForgetAttacks() {
    TurnsLeft = 1;
    SplitDue[0] = SplitDue[1] = 0;
    SpikeCharge = 0;
    Angle = WrapAngle(Angle, -Pi, Pi);
}

// Knocked, sliding or dying, the head turns upright and then closes its crown and jaw.
void RollingHeadTask::Unwind(double tiltStep) {
    if (Whole) {
        Angle = TowardZero(Angle, tiltStep);
        if (Angle == 0.0)
            Whole = 0;
        return;
    }
    if (Frame % 2 == 0) {
        if (CrownOpen > 0)
            CrownOpen = std::max(CrownOpen - 24, 0);
        if (JawOpen > 0)
            JawOpen = std::max(JawOpen - 40, 0);
    }
    if (CrownOpen == 0 && JawOpen == 0)
        SrcY = ClosedRow;
}

void RollingHeadTask::RunKnocked() {
    VelX = 0.0;
    VelY = KnockY;
    ClearEnemyShots = 1;
    const double playerCentreX = PlayerX + PlayerWidth / 2;
    if (Frame == 0) {
        ForgetAttacks();
        if (PosY > PlayerY + PlayerHeight / 2)
            VelY /= 2.0;
        if (std::fabs(playerCentreX - PosX) > 6.0)
            VelX = playerCentreX > PosX ? 6.0 : -6.0;
    }
    if (PosY + 40 + VelY > 464) {
        PosY = 424;
        VelY = 0.0;
    }
    Unwind(Pi / 18.0);
    if (VelY < 3.0) {
        VelX = PosX > playerCentreX ? 6.0 : -6.0;
        VelY = 0.0;
        EnterState(Slide);
    }
}

void RollingHeadTask::RunSlide() {
    VelX *= 0.95;
    ClearEnemyShots = 0;
    const bool atEdge = (PosX - 32 < ScrollX && VelX < 0.0) || (PosX + 32 > ScrollX + 512 && VelX > 0.0);
    Unwind(Pi / 18.0);
    if (std::fabs(VelX) < 0.25) {
        VelX = 0.0;
        EnterState(Recover);
    } else if (atEdge) {
        // Held at the view's edge the head keeps its speed, which runs down as if it slid on: the move that
        // follows puts it back where it is.
        PosX -= VelX;
    }
}

void RollingHeadTask::StartDying() {
    ForgetAttacks();
    ClearEnemyShots = 1;
    new WideAtkCollisionTask(ScrollX - 32, ScrollY, 576, 320, 2);
    VelX = VelY = 0.0;
    PlaySE(31);
    new QuakeTask(40, 0, 4, 0);
    RequestHitStop(15);
    // The stage-3 arena's burning scenery goes up in flames with the head.
    if (Current().StageValue == 31) {
        if (LayerData* scenery = Current().LayerOrNull(2)) {
            for (int x = 8; x <= 504; x += 16) {
                for (int y : {232, 472}) {
                    const int t = scenery->GetTile(x, y - ScrollY, false, false);
                    ProbeResult = t;
                    if (t == 45 || t == 61) {
                        scenery->SetTile(x, y - ScrollY, 0);
                        new FireEffectTask(ScrollX + x, y, 17, 0);
                    }
                }
            }
        }
    }
    if (PosY < HomeY + 24)
        HomeY -= 24;
    VelY = (HomeY - PosY) / 160.0;
}

void RollingHeadTask::RunDying() {
    if (Frame == 0)
        StartDying();
    if (Frame % 2 == 0)
        PosX += Frame % 4 == 0 ? 2.0 : -2.0;
    if (Frame == 100 || Frame == 120 || Frame == 140) {
        SpawnRandomEffect(int(PosX) - 32, int(PosY) - 32, 64, 64, 2, 18, nullptr, nullptr, 16);
        PlaySE(31);
    } else if (Frame % 8 == 2) {
        for (int n = 0; n < 2; ++n)
            SpawnRandomEffect(int(PosX) - 40, int(PosY) - 40, 80, 80, 0, 18, nullptr, nullptr, 16);
        if (Frame % 16 == 2 && Frame < 160)
            PlaySE(8);
    }
    Unwind(Pi / 120.0);
    if (Frame == 160) {
        SpawnBigExplosion(int(PosX), int(PosY), 18);
        PlaySE(32);
        new QuakeTask(60, 0, 4, 0);
        DeadFlag = 1;
    }
}

// Frees whatever solid box lies on the outline of the head's body, its own platform missiles included.
void RollingHeadTask::BreakSolidBoxes() {
    ProbeResult = Current().BoxHitsSolid(PosX - 24, PosY - 40, 48, 72, false, 0);
    if (ProbeResult < 0 && -ProbeResult <= SolidBoxCount) {
        SolidBox& box = SolidBoxes[-ProbeResult];
        box.Kind = BoxFree;
        box.Breakable = 0;
    }
}

void RollingHeadTask::LeaveSpikes() {
    if (!Whole) {
        Mouth[0] = PosX;
        Mouth[1] = PosY + 28;
        return;
    }
    if (SpikeIndex >= 0 && SpikeDue) {
        const Vec2 v = VelocityToward(PosX, PosY, Mouth[0], Mouth[1], 1.2);
        SpikeVel[0] = v.X;
        SpikeVel[1] = v.Y;
        new SpikeBulletTask(int(Mouth[0]), int(Mouth[1]), SpikeVel[0], SpikeVel[1], SpikeIndex);
        PlaySE(28);
        SpikeDue = 0;
    }
    const Vec2 mouth = RotatePoint(PosX, PosY + 28, PosX, PosY, Angle);
    Mouth[0] = mouth.X;
    Mouth[1] = mouth.Y;
}

void RollingHeadTask::UpdateLooks() {
    TintG = TintB = FlashTimer > 0 ? 128 : 255;
    if (GuardMeter < 48 && GuardRow == 0) {
        GuardRow = 224;
        GuardFlash = 255;
    } else if (GuardMeter >= 48 && GuardRow != 0) {
        GuardRow = 0;
        GuardFlash = 255;
    }
    if (GuardFlash > 0)
        GuardFlash -= 8;
}

void RollingHeadTask::DrawBody() {
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    if (Whole) {
        DrawImageRectRotated(x, y, SrcX + GuardRow + 1, SrcY + 1, 110, 110, 1.0, Angle, Graphic, 1, 0);
        return;
    }
    DrawImageRect(x - 56, y - 56, GuardRow, 224, 112, 112, Graphic, 1, 0);
    DrawImageRect(x - 24, y - 49, GuardRow + 176, CrownOpen, 48, 24, Graphic, 1, 0);
    DrawImageRect(x - 32, y + 8, GuardRow + 112, JawOpen, 64, 40, Graphic, 1, 0);
}

void RollingHeadTask::Draw() {
    if (DeadFlag)
        return;
    if (Current().StageValue != SheetStage) {
        Graphic = Current().GetGraphic("head");
        SheetStage = Current().StageValue;
    }
    SetBrightness(TintR, TintG, TintB);
    SetBlendMode(BlendAlpha, BodyAlpha);
    DrawBody();
    if (GuardFlash >= 1) {
        SetBlendMode(BlendGlowSoft, GuardFlash * BodyAlpha / 255);
        DrawBody();
    }
    SetBrightness(255, 255, 255);
    for (int k = 0; k < 2; ++k) {
        if (!SplitDue[k])
            continue;
        SetBlendMode(BlendAlpha, 255);
        const int row = (Frame / 4) % 2 == 0 ? 368 : 400;
        const int cx = int(PosX) + SplitOffX[k] - ScrollX, cy = int(PosY) + SplitOffY[k] - ScrollY;
        for (int srcX : {336, 368, 400})
            DrawImageRectRotated(cx, cy, srcX, row, 32, 32, SplitGlow[k], 0.0, Graphic, 1, 0);
    }
    if (SpikeCharge) {
        SetBlendMode(BlendAdd, 80);
        const int r = Frame % 6 < 3 ? 5 : 7;
        const int mx = int(Mouth[0]) - ScrollX, my = int(Mouth[1]) - ScrollY;
        DrawCircleShape(mx, my, r, MakeColor(255, 255, 255), 1);
        DrawCircleShape(mx, my, 2 * r, MakeColor(255, 255, 255), 1);
    }
    SetBlendMode(BlendNone, 0);
}
