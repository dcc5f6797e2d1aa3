/*
 * Acts once: on its first Update it creates 21 AcrossBgObjectTask strips from the Bands and Strips
 * tables, unless BgObjectCount shows strips already alive, and then marks itself dead. Each strip
 * takes its size, layer, drift speed, wrap bound and y jitter from its band, and its start
 * position, source and flip from its own row. The setter's two flags are passed unchanged to every
 * strip.
 */
#include "gimmicks/SetCloudTask.h"

#include "core/MapObjectFactory.h"
#include "core/TaskTables.h"
#include "gimmicks/AcrossBgObjectTask.h"

namespace {
// A band of strips: the farther the band, the slower it drifts.
struct Band {
    int Width, Height;
    int Layer;
    double Speed;
    int WrapBound;
    int YJitter;
};
// Band 0 draws on layer 25 and the other three on 27. Every band's speed is negative and smaller
// in size than the band before it.
constexpr Band Bands[4] = {
    {144, 32, 25, -0.4, -144, 4},
    {80, 24, 27, -0.2, -96, 2},
    {200, 24, 27, -0.1, -290, 0},
    {144, 16, 27, -0.05, -224, 0},
};

struct Strip {
    int Band;
    int X, Y;
    int SrcX, SrcY;
    uint8_t Flip;
};
// Band 0 alternates source rows 0 and 32 and heights 48 and 32. Band 2 is spaced 200 apart, its
// own width, so its strips butt together; band 3 is spaced 146 apart with 144-wide strips.
constexpr Strip Strips[21] = {
    {0, -96, 32, 0, 32, 0},   {0, 64, 48, 0, 0, 0},     {0, 240, 32, 0, 32, 0},   {0, 400, 48, 0, 0, 0},
    {1, -64, 80, 80, 64, 1},  {1, 16, 96, 0, 64, 0},    {1, 96, 80, 80, 64, 0},   {1, 168, 96, 0, 64, 1},
    {1, 248, 80, 80, 64, 1},  {1, 320, 96, 0, 64, 0},   {1, 400, 80, 80, 64, 0},  {1, 472, 96, 0, 64, 1},
    {2, 0, 120, 0, 96, 0},    {2, 200, 120, 0, 96, 0},  {2, 400, 120, 0, 96, 0},  {2, 600, 120, 0, 96, 0},
    {3, 0, 144, 0, 128, 0},   {3, 146, 144, 0, 128, 0}, {3, 292, 144, 0, 128, 0}, {3, 438, 144, 0, 128, 0},
    {3, 584, 144, 0, 128, 0},
};
} // namespace

void BuildSetCloudTask(const MapObjectData& record) {
    // The record's X is not used: the setter always sits at x 0, and only P1 1 and P2 1 set the
    // flags.
    new SetCloudTask(record.Y, record.P1 == 1, record.P2 == 1);
}

SetCloudTask::SetCloudTask(int y, uint8_t followsScrollY, uint8_t persistentStrips)
    : Character(MapObjectTypeId(30), 0, y) {
    FollowsScrollY = followsScrollY;
    PersistentStrips = persistentStrips;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void SetCloudTask::Update() {
    PosY = 0;
    // Strips carried over from the last map, or built by another cloud setter, already fill the sky.
    if (BgObjectCount < 1)
        BuildStrips();
    // The flag is set whether or not strips were built, so one setter never builds twice.
    DeadFlag = 1;
}

void SetCloudTask::BuildStrips() const {
    for (const Strip& strip : Strips) {
        const Band& band = Bands[strip.Band];
        new AcrossBgObjectTask(strip.X, strip.Y, strip.SrcX, strip.SrcY, band.Width, band.Height, strip.Flip,
                               band.Layer, band.Speed, band.WrapBound, "cloud", band.YJitter, 0, FollowsScrollY,
                               PersistentStrips);
    }
}
