// Placeholder until the stone pieces' effects and the gem land: no block is ever found.
#include "core/MapData.h"
#include "core/StoneBlocks.h"
#include "core/TaskTables.h"

// Always reports no stone and leaves all four out-parameters untouched.
int MapData::FindStone(int, int, int*, int*, int*, int*) {
    return 0;
}
bool BreakStoneAt(int, int, int, int) {
    return false;
}
void SpawnStoneDebris(int, int, int, int, int, int) {}

// Files itself in table 10 with draw layer 0, the invisible list. It is marked dead once Frame has
// reached Frames.
StoneBreakTask::StoneBreakTask(int x, int y, int w, int h, int kind, int frames) : Character(-1, x, y) {
    Width = w;
    Height = h;
    Kind = kind;
    Frames = frames;
    CharRegist(TableLast);
    DrawLayer = 0;
}

void StoneBreakTask::Update() {
    if (Frame >= Frames)
        DeadFlag = 1;
    ++Frame;
}

// Sets its dead flag at construction and files itself in no table.
StonePieceTask::StonePieceTask(int x, int y, int kind, uint8_t, double vx, double vy) : Character(15, x, y) {
    Kind = kind;
    VelX = vx;
    VelY = vy;
    DeadFlag = 1;
}
void StonePieceTask::Update() {}
void StonePieceTask::Draw() {}
bool StonePieceTask::Hostile() const {
    return false;
}
void StonePieceTask::LeaveTrail() {}
