/*
 * Spawns sword-tail silhouettes into a waterfall from a phase and period per type. Each Update
 * checks whether the generator's x lies between 80 px left of the scroll position and 592 px right
 * of it, and whether the frame count modulo the period equals the phase. If both hold and
 * LiveCount is below 1, it starts one silhouette and passes its LiveCount along.
 */
#include "enemies/SwordTailGeneratorTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "enemies/SwordTailInWaterfallTask.h"

#include <iterator>

namespace {
struct Timing {
    int32_t Phase, Period;
};
// Type 0 sends at frames 10, 330, 650 and so on; type 1 sends at 170 of the same 320 period, so
// paired generators alternate.
constexpr Timing Timings[] = {{10, 320}, {170, 320}, {10, 400}, {210, 400}, {10, 520}, {270, 520}};
} // namespace

SwordTailGeneratorTask::SwordTailGeneratorTask(int x, int topY, int bottomY, int layer, int type)
    : Character(MapObjectTypeId(67), x, topY) {
    // An unknown type keeps a period of 0: that generator never sends a fish.
    if (type >= 0 && type < int(std::size(Timings))) {
        Phase = Timings[type].Phase;
        Period = Timings[type].Period;
    }
    TopY = topY;
    BottomY = bottomY;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void SwordTailGeneratorTask::Update() {
    int x = TruncatePosition(PosX);
    bool nearView = ScrollX - 80 < x && x < ScrollX + 592;
    if (nearView && Period > 0 && Frame % Period == Phase && LiveCount < 1)
        new SwordTailInWaterfallTask(x, TopY - 32, TopY, BottomY, DrawLayer, &LiveCount);
    ++Frame;
}

void BuildSwordTailGeneratorTask(const MapObjectData& record) {
    // P1 is the draw layer and P2 the type; the strip runs from the record's top down by its
    // height.
    new SwordTailGeneratorTask(record.X, record.Y, record.Y + record.H, record.P1, record.P2);
}
