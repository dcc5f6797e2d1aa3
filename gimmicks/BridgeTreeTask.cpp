#include "gimmicks/BridgeTreeTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/QuakeTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int32_t BridgeTreeCount = 0;

namespace {
constexpr double Pi = std::numbers::pi;
// The map where the tree is a bridge, and where it lies there.
constexpr int BridgeStage = 22;
constexpr double RestX = 584;
constexpr double RestY = 216;
constexpr double FallDeceleration = 0.2;
// 89.5 degrees: past it the tree is low enough to walk on.
constexpr double BoxAngle = 1.562069680534925;
constexpr int PieceSrcX = 192;
} // namespace

void BuildBridgeTreeTask(const MapObjectData& record) {
    new BridgeTreeTask(record.X, record.Y);
}

BridgeTreeTask::BridgeTreeTask(int x, int y) : Character(MapObjectTypeId(62), x, y) {
    const MapData& map = Current();
    Graphic = map.GetGraphic("urobone");
    ++BridgeTreeCount;
    GraphicStage = map.StageValue;
    BoxIndex = -1;
    if (map.StageValue != BridgeStage) {
        Persistent = 1;
        Fallen = 0;
        Angle = 0.0;
    } else if (BridgeTreeCount > 1) {
        // The tree carried over from the previous map is the bridge.
        DeadFlag = 1;
    } else {
        PosX = RestX;
        PosY = RestY;
        Fallen = 1;
        Angle = Pi / 2;
    }
    CharRegist(TableGeneral);
    DrawLayer = 22;
}

BridgeTreeTask::~BridgeTreeTask() {
    --BridgeTreeCount;
}

void BridgeTreeTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void BridgeTreeTask::Update() {
    if (Fallen) {
        // A bridge stays with its map.
        Persistent = 0;
    } else {
        switch (State) {
        case Standing:
            if (Current().StageValue == BridgeStage) {
                VelX = JumpSpeedForHeight(RestX - PosX, FallDeceleration);
                VelY = 0.0;
                AuxY = 2 * (RestY - PosY) / 2500; // the fall's vertical acceleration
                EnterState(Falling);
            }
            break;
        case Falling:
            if (Frame < 51) {
                Angle = std::min(Angle + Pi / 100, Pi / 2);
                PosX += VelX;
                PosY += VelY;
                if (VelX > 0)
                    VelX -= FallDeceleration;
                else
                    VelX = 0.0;
                VelY += AuxY;
                PosX = std::min(PosX, RestX);
            } else {
                Land();
            }
            break;
        }
    }
    HoldBridgeBox();
    ++Frame;
    DrawRegist();
}

void BridgeTreeTask::Land() {
    PosX = RestX;
    PosY = RestY;
    Fallen = 1;
    Angle = Pi / 2;
    PlaySE(SeCursor);
    new QuakeTask(60, 0, 4, 0);
}

// The trunk lying to the right is 48 px thick and 352 px long, from 8 px left of the foot.
void BridgeTreeTask::HoldBridgeBox() {
    const int x = int(PosX), y = int(PosY);
    if (BoxIndex == -1 && Angle > BoxAngle)
        BoxIndex = AddSolidBox(x - 8, y - 24, x + 344, y + 24, BoxSolid, 0, 1);
    if (BoxIndex != -1)
        MoveSolidBox(BoxIndex, x - 8, y - 24, x + 344, y + 24, true);
}

void BridgeTreeTask::Draw() {
    if (DeadFlag)
        return;
    // Carried into a new map, the tree takes the sheet of that map's graphics list.
    const MapData& map = Current();
    if (map.StageValue != GraphicStage) {
        Graphic = map.GetGraphic("urobone");
        GraphicStage = map.StageValue;
    }
    DrawPiece(240, -16); // root
    DrawPiece(224, 0);   // foot
    for (int i = 1; i <= 20; ++i)
        DrawPiece(96, 16 * i); // trunk
    DrawPiece(208, 336);       // crown
}

// A 48 x 16 piece centred d px along the trunk from the foot, upward while the tree stands.
void BridgeTreeTask::DrawPiece(int srcY, double d) const {
    const double cx = PosX + std::sin(Angle) * d - ScrollX;
    const double cy = PosY - std::cos(Angle) * d - ScrollY;
    DrawImageRectRotated(int(cx), int(cy), PieceSrcX, srcY, 48, 16, 1.0, Angle, Graphic, 1, 0);
}
