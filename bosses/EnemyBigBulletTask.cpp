/*
 * A large shot that flies in a straight line at constant speed, grows toward its target scale and
 * keeps a LineShadowTask beam laid across its width. Both public constructors go through the
 * private one, which sets the sprite, the hit circle and the trail length: 15 for the aimed form
 * and 12 for the angled form. Each then sets the velocity and registers in the enemy-shot table at
 * layer 13. Update grows, animates and moves the bullet. On frame 0 it fixes the drawing angles,
 * then creates or moves the beam. The bullet ends its beam whenever it ends itself.
 */
#include "bosses/EnemyBigBulletTask.h"

#include "bosses/LineShadowTask.h"
#include "core/FrameState.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;

// The hit radius is 11 per unit of scale, rounded down: a scale of 1.5 gives 16.
int RadiusFor(double scale) {
    return int(std::floor(11.0 * scale));
}
} // namespace

EnemyBigBulletTask::EnemyBigBulletTask(int x, int y, int kind, double startScale, double targetScale, int trailLength)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    Hp = 1;
    Power = 2;
    Width = 32;
    Height = 32;
    SrcX = 0;
    // The sprite row follows the kind: 128 for kind 0, 160 for any other kind.
    SrcY = kind == 0 ? 128 : 160;
    HitShape = ShapeCircle;
    HitX = 0;
    HitY = 0;
    HitW = RadiusFor(startScale);
    Kind = kind;
    HaloScale = 1.25;
    TrailLength = trailLength;
    Scale = startScale;
    TargetScale = targetScale;
}

EnemyBigBulletTask::EnemyBigBulletTask(int x, int y, int targetX, int targetY, double speed, int /*unused*/,
                                       double startScale, double targetScale)
    : EnemyBigBulletTask(x, y, 0, startScale, targetScale, 15) {
    Vec2 v = VelocityToward(x, y, targetX, targetY, speed);
    VelX = v.X;
    VelY = v.Y;
    CharRegist(TableEnemyShot);
    DrawLayer = 13;
}

EnemyBigBulletTask::EnemyBigBulletTask(int x, int y, double speed, int kind, double startScale, double targetScale,
                                       double angle)
    : EnemyBigBulletTask(x, y, kind, startScale, targetScale, 12) {
    // The aim point lies 100 pixels above the start, turned about the start by angle, so an angle
    // of 0 flies straight up.
    Vec2 aim = RotatePoint(x, y - 100.0, x, y, angle);
    Vec2 v = VelocityToward(x, y, aim.X, aim.Y, speed);
    VelX = v.X;
    VelY = v.Y;
    CharRegist(TableEnemyShot);
    DrawLayer = 13;
}

EnemyBigBulletTask::~EnemyBigBulletTask() {
    // A bullet ended by somebody else takes its beam along; when every task goes at once the beam may be gone.
    if (Shadow && !DeletingAllTasks())
        Shadow->DeadFlag = 1;
}

void EnemyBigBulletTask::FirstFrame() {
    // The velocity never changes, so these angles are set only once. The beam is a horizontal
    // segment turned by the angle from straight up to the flight, which makes it lie across the
    // line of flight.
    ShadowAngle = AngleBetween(0.0, -100.0, VelX, VelY);
    // The sprite is drawn turned a quarter at a time so that its streak points back along the flight.
    if (VelX < 0.0 && VelY < 0.0)
        DrawAngle = Pi / 2;
    else if (VelX >= 0.0 && VelY < 0.0)
        DrawAngle = Pi;
    else if (VelX >= 0.0 && VelY >= 0.0)
        DrawAngle = 3.0 * Pi / 2;
    else
        DrawAngle = 0.0;
}

void EnemyBigBulletTask::MoveBeam() {
    // The beam's ends sit 14 times Scale to either side of the centre, so the beam widens as the
    // bullet grows. The width and height given to the shadow are signed differences.
    BeamA = RotatePoint(PosX - 14.0 * Scale, PosY, PosX, PosY, ShadowAngle);
    BeamB = RotatePoint(PosX + 14.0 * Scale, PosY, PosX, PosY, ShadowAngle);
    if (Shadow) {
        Shadow->PosX = std::floor(BeamA.X);
        Shadow->PosY = std::floor(BeamA.Y);
        Shadow->Width = int(std::floor(BeamB.X - BeamA.X));
        Shadow->Height = int(std::floor(BeamB.Y - BeamA.Y));
        return;
    }
    int red = 0, green = 24, blue = 155;
    if (Kind != 0) {
        red = 24;
        green = 155;
        blue = 0;
    }
    // Made on the first live frame; every later frame only moves it.
    Shadow = new LineShadowTask(int(BeamA.X), int(BeamA.Y), int(BeamB.X - BeamA.X), int(BeamB.Y - BeamA.Y), TrailLength,
                                DrawLayer + 1, red, green, blue);
}

void EnemyBigBulletTask::Update() {
    // "Not inside" the widened view, so that a position that is not a number leaves as well.
    bool inView = PosX >= ScrollX - 64 && PosX <= ScrollX + 576 && PosY >= ScrollY - 64 && PosY <= ScrollY + 352;
    // ClearEnemyShots ends every big bullet on the same frame.
    if (ClearEnemyShots || !inView)
        DeadFlag = 1;

    if (!DeadFlag) {
        if (Scale < TargetScale) {
            // The min stops growth at the target: a bullet going from 0.5 to 1.0 takes 5 frames.
            Scale = std::min(Scale + 0.1, TargetScale);
            HitW = RadiusFor(Scale);
        }
        // Eight frames of 32 pixels each, each shown for 2 updates.
        SrcX = 32 * ((Frame / 2) % 8);
        if (Frame == 0)
            FirstFrame();
    }

    PosX += VelX;
    PosY += VelY;

    // A bullet that dies this frame ends its beam at the same time.
    if (DeadFlag) {
        if (Shadow)
            Shadow->DeadFlag = 1;
    } else {
        MoveBeam();
    }

    ++Frame;
    DrawRegist();
}

void EnemyBigBulletTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    // The halo is drawn first, under the ball, at 1.25 times its scale.
    if (HaloScale > 0.1)
        DrawShotHalo(x, y, Scale * HaloScale, Graphic);
    DrawImageRectRotated(x, y, SrcX, SrcY, 32, 32, Scale, DrawAngle, Graphic, 1, 0);
}
