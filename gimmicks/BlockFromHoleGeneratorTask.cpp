/*
 * Builds one generator per map record: P1 picks a path row and P2 the trigger x. Update waits
 * until the player's centre passes TriggerX, then restarts Frame at 0. From then on it lets out a
 * BlockFromHoleTask whenever Frame % Period equals Phase, and each block gets its own copies of
 * the legs and the speed.
 */
#include "gimmicks/BlockFromHoleGeneratorTask.h"

#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"

BlockFromHoleGeneratorTask::BlockFromHoleGeneratorTask(int x, int y, int w, int h, int path, int triggerX)
    : Character(MapObjectTypeId(76), x, y) {
    Width = w;
    Height = h;
    TriggerX = triggerX;
    struct Path {
        int32_t dx1, dy1, dx2, dy2, period;
    };
    static constexpr Path paths[] = {
        {-208, 0, 0, 0, 180}, {208, 0, 0, 0, 180}, {0, -288, 0, 0, 180}, {0, 128, 144, 0, 180}, {272, 0, 0, 0, 130},
    };
    if (path >= 0 && path < int(sizeof paths / sizeof paths[0])) {
        const Path& p = paths[path];
        Period = p.period;
        Speed = 1.5;
        LegDX[0] = p.dx1;
        LegDY[0] = p.dy1;
        LegDX[1] = p.dx2;
        LegDY[1] = p.dy2;
    }
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void BuildBlockFromHoleGeneratorTask(const MapObjectData& record) {
    new BlockFromHoleGeneratorTask(record.X, record.Y, record.W, record.H, record.P1, record.P2);
}

void BlockFromHoleGeneratorTask::Update() {
    switch (State) {
    case Waiting:
        if (PlayerX + PlayerWidth / 2 > TriggerX) {
            State = Spawning;
            Frame = 0;
        }
        break;
    case Spawning:
        // With Phase 20 and Period 180, blocks come out at Frame 20, 200, 380 and so on after the
        // trigger.
        if (Period > 0 && Frame % Period == Phase)
            new BlockFromHoleTask(int(PosX), int(PosY), Width, Height, Speed, LegDX, LegDY);
        break;
    }
    ++Frame;
}
