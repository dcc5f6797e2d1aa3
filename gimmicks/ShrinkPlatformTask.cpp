#include "gimmicks/ShrinkPlatformTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int NormalColumn = 0;
constexpr int BlinkColumn = 96;
constexpr int GoneRow = 176;
} // namespace

ShrinkPlatformTask::ShrinkPlatformTask(int x, int y) : Character(MapObjectTypeId(45), x - 8, y) {
    BoxLeft = x;
    BoxRight = x + 80;
    Graphic = Current().GetGraphic("fplat");
    SrcX = 0;
    SrcY = 0;
    Width = 96;
    Height = 16;
    BoxIndex = AddSolidBox(x, y, x + 80, y + 16, BoxSolid, 0, 1);
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

void BuildShrinkPlatformTask(const MapObjectData& record) {
    new ShrinkPlatformTask(record.X, record.Y);
}

void ShrinkPlatformTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// Standing on it (away from the overhanging ends) or hanging under it.
bool ShrinkPlatformTask::PlayerTriggers() const {
    const int s = PlayerState;
    const double x = PlayerX, y = PlayerY;
    const int w = PlayerWidth, h = PlayerHeight;
    if (PlayerOnGround && (s == 0 || s == 5 || s == 6 || s == 12) && x + w > PosX + 16 && x < PosX + 80 &&
        PosY + 2 > y + h - (s == 0 ? 0 : 16) && y + h > PosY - 3)
        return true;
    const double cx = x + w / 2;
    return s == 3 && PosX + 8 < cx && cx < PosX + 88 && PosY + 6 < y && y < PosY + 16;
}

void ShrinkPlatformTask::Blink() {
    SrcX = Frame % 6 < 3 ? BlinkColumn : NormalColumn;
}

void ShrinkPlatformTask::Update() {
    switch (State) {
    case Waiting:
        if (PlayerTriggers())
            EnterState(Warning);
        break;
    case Warning:
        Blink();
        if (Frame > 40) {
            SrcX = BlinkColumn;
            PlaySE(SeShot);
            EnterState(Crumbling);
        }
        break;
    case Crumbling:
        SrcY += 16;
        if (SrcY >= GoneRow)
            EnterState(Gone);
        break;
    case Gone:
        if (Frame >= 141 && Frame <= 179)
            Blink();
        if (Frame > 179)
            EnterState(Reforming);
        break;
    case Reforming:
        SrcX = NormalColumn;
        SrcY -= 16;
        if (SrcY <= 0)
            EnterState(Waiting);
        break;
    }
    PlaceBox();
    ++Frame;
    DrawRegist();
}

// The box follows the picture: whole, narrowed by 3 pixels a side per row of crumbling, or out of the world.
// While the platform is (nearly) whole it also stays out of the world over the player's body, so that a
// re-forming platform never closes around the player; clinging, hanging and holding players are let be.
void ShrinkPlatformTask::PlaceBox() {
    int l = -2020, t = -2020, r = -2010, b = -2010;
    if (SrcY >= 0 && SrcY <= 64 && SrcY % 16 == 0) {
        int narrow = SrcY / 16 * 3;
        l = BoxLeft + narrow;
        t = int(PosY);
        r = BoxRight - narrow;
        b = t + 16;
        bool exempt = PlayerPrevState == 1 || PlayerPrevState == 4 || PlayerState == 12 || PlayerState == 13;
        int bodyX = TruncatePosition(PlayerX) + PlayerBodyX, bodyY = TruncatePosition(PlayerY) + PlayerBodyY;
        if (!exempt &&
            RectsOverlap(l + 2, t + 2, r - 2, b - 2, bodyX, bodyY, bodyX + PlayerBodyW, bodyY + PlayerBodyH)) {
            l = t = -2020;
            r = b = -2010;
        }
    }
    MoveSolidBox(BoxIndex, l, t, r, b, false);
}

void ShrinkPlatformTask::Draw() {
    if (DeadFlag)
        return;
    Character::Draw();
    if (SrcY == GoneRow && SrcX == NormalColumn) {
        SetBlendMode(BlendAdd, 255);
        Character::Draw();
        SetBlendMode(BlendNone, 0);
    }
}
