/*
 * Finds, breaks and scatters the stone blocks drawn in the map's stone layer. BreakStoneAt turns a
 * map point into screen terms and asks MapData::FindStone to walk to the block's top-left corner,
 * measure the block and clear its cells from three layers. It then drops the gem at the block's
 * centre and calls SpawnStoneDebris with a spread chosen from the attack and direction.
 * StoneBreakTask repeats that probe at two points each frame until its frame count runs out. Each
 * StonePieceTask falls under gravity and ends off-view or on a solid tile, hostile ones with a
 * flame and harmless ones with smoke.
 */
#include "gimmicks/StoneBlocks.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/FireEffectTask.h"
#include "effects/QuakeTask.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "platform/Platform.h"
#include "player/ItemGemTask.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr int Tile = 16;
// Upper bound on a block side in cells; MeasureSide never returns more than this.
constexpr int MaxBlockCells = 20;
// Tile code on layer 0 that stops a falling piece; a negative code stops it too.
constexpr int SolidTile = 16;

// Top-left, top-right and bottom-left frame codes of the three kinds that can be broken (0, 2 and 3), and the
// gem each drops.
constexpr int TopLeftCodes[3] = {1, 7, 10};
constexpr int TopRightCodes[3] = {3, 9, 12};
constexpr int BottomLeftCodes[3] = {33, 39, 42};
constexpr int GemKinds[3] = {26, 27, 28};

// Maps a top-left corner code to its kind index 0..2, which indexes the four tables above; -1 for
// any other code.
int CornerIndex(int code) {
    for (int i = 0; i < 3; ++i)
        if (code == TopLeftCodes[i])
            return i;
    return -1;
}

bool IsOneOf(int code, const int (&codes)[3]) {
    return code == codes[0] || code == codes[1] || code == codes[2];
}

// Clears a cell by the layer's own scroll position; a cell outside the layer is left alone rather than
// wrapping into a neighbouring row.
void ClearCell(LayerData& layer, int sx, int sy) {
    // Screen coordinates become layer pixels by adding this layer's own scroll, so each cleared
    // layer is hit at its own offset.
    int mx = sx + layer.ScrollX;
    int my = sy + layer.ScrollY;
    if (mx < 0 || my < 0 || mx >= layer.Width * Tile || my >= layer.Height * Tile)
        return;
    int index = (my / Tile) * layer.Width + mx / Tile;
    // Guards the fixed tile array on top of the layer bounds.
    if (index < LayerMaxTiles)
        layer.Tiles[index] = 0;
}

// Counts the cells of one side of a block, from the corner at (sx, sy) stepping by (dx, dy): up to and
// including the first far-corner code within 19 steps. A block the loader did not complete has no far corner;
// it then ends with the last cell of its own frame edge, so that breaking it stays inside its frame.
int MeasureSide(const LayerData& stones, int sx, int sy, int dx, int dy, const int (&farCorners)[3], int edgeCode) {
    // Example: a far corner found at k = 4 gives a side of 5 cells, both corners included.
    for (int k = 1; k < MaxBlockCells; ++k)
        if (IsOneOf(stones.GetTile(sx + k * dx, sy + k * dy, false, true), farCorners))
            return k + 1;
    // Fallback: the corner plus each following edge cell, stopping at 20.
    int cells = 1;
    while (cells < MaxBlockCells && stones.GetTile(sx + cells * dx, sy + cells * dy, false, true) == edgeCode)
        ++cells;
    return cells;
}

} // namespace

// Returns the block's gem kind, or 0 when the point holds no stone or the walk to the corner meets
// an empty cell; the out-pointers are written only when a kind is returned.
int MapData::FindStone(int sx, int sy, int* originX, int* originY, int* widthCells, int* heightCells) {
    if (!Valid || !Layers || LayerCount < 1)
        return 0;
    LayerData& stones = Layers[LayerCount];
    int c = stones.GetTile(sx, sy, false, true);
    // Zero is an empty cell; a negative code is treated as no stone as well.
    if (c <= 0)
        return 0;
    // Walk to the top-left corner: left until the frame's left column, up until its top row.
    int corner;
    // Each pass steps one cell left unless the code lies in a left-column position (c % 16 of 1, 7
    // or 10), and one cell up unless the code is in the first row (below 16), then rereads the
    // cell.
    for (;;) {
        int column = c % 16;
        if (column != 1 && column != 7 && column != 10)
            sx -= Tile;
        if (c >= 16)
            sy -= Tile;
        c = stones.GetTile(sx, sy, false, true);
        if (c == 0)
            return 0;
        corner = CornerIndex(c);
        if (corner >= 0)
            break;
    }
    int base = c - 1; // the kind's frame codes start just below its top-left corner
    // The edge codes are the ones just right of and just below the corner code (c + 1 and c + 16).
    int width = MeasureSide(stones, sx, sy, Tile, 0, TopRightCodes, base + 2);
    int height = MeasureSide(stones, sx, sy, 0, Tile, BottomLeftCodes, base + 17);

    // Layer 0, the stone layer and the layer after it are all cleared over the measured rectangle.
    LayerData* cleared[3] = {&Layers[0], &Layers[LayerCount], &Layers[LayerCount + 1]};
    for (LayerData* layer : cleared)
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                ClearCell(*layer, sx + i * Tile, sy + j * Tile);

    *originX = sx + CameraX;
    *originY = sy + CameraY;
    *widthCells = width;
    *heightCells = height;
    return GemKinds[corner];
}

bool BreakStoneAt(int x, int y, int attackId, int direction) {
    MapData& map = Current();
    int ox = 0, oy = 0, w = 0, h = 0;
    // FindStone takes screen coordinates, hence the camera subtraction.
    int kind = map.FindStone(x - map.CameraX, y - map.CameraY, &ox, &oy, &w, &h);
    if (kind == 0)
        return false;
    // The gem sits at the block's centre: origin (320, 96) with 3×2 cells gives (344, 112).
    new ItemGemTask(ox + w * Tile / 2, oy + h * Tile / 2, kind);

    // The spread selects a pattern in SpawnStoneDebris: 0 and 1 push sideways, 2 and 3 up and
    // sideways, 6 downward, and 4 adds nothing. Every spread other than 4 makes the pieces
    // hostile.
    int spread;
    if (direction == 4)
        spread = 4;
    else if (attackId == 10 || attackId == 14 || attackId == 18)
        spread = direction;
    else if (attackId == 11)
        spread = direction + 2;
    else if (attackId == 12 || attackId == 16)
        spread = 6;
    else
        spread = 4;
    SpawnStoneDebris(ox, oy, w, h, kind, spread);
    PlaySE(SeDragon2);
    return true;
}

// Base velocities fan pieces out from the block's middle column and upward, lower rows wider: for
// a 2×2 block, row 0 gets vx ±0.4 and vy −2.0, row 1 gets vx ±0.8 and vy −1.2. An odd-width
// block's middle column gets vx 0.
void SpawnStoneDebris(int originX, int originY, int widthCells, int heightCells, int kind, int spread) {
    int w = widthCells, h = heightCells;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            double vx = (j + 1) * 0.5 * (16 * i - 8 * w + 8) * 0.1;
            double vy = (16 * j - 8 * h - 24) * 0.05;
            switch (spread) {
            case 0:
                vx -= 6.0;
                break;
            case 1:
                vx += 6.0;
                break;
            case 2:
                vx -= 2.5;
                vy -= 6.5;
                break;
            case 3:
                vx += 2.5;
                vy -= 6.5;
                break;
            case 6:
                // Multiplying by j stops the top row sideways and clamps the others to ±6; the +10
                // throws every piece downward.
                vx = std::clamp(vx * j, -6.0, 6.0);
                vy += 10.0;
                break;
            default:
                break;
            }
            // Each piece starts at its cell's centre.
            new StonePieceTask(originX + Tile * i + 8, originY + Tile * j + 8, kind, spread != 4, vx, vy);
        }
    }
}

// Width and Height serve as probe offsets rather than a sprite size; Frames bounds how long the
// task probes.
StoneBreakTask::StoneBreakTask(int x, int y, int w, int h, int kind, int frames) : Character(-1, x, y) {
    Width = w;
    Height = h;
    Kind = kind;
    Frames = frames;
    CharRegist(TableLast);
    DrawLayer = 0;
}

// Kind 0 probes two points one Height below, Width apart, as attack 12 (spread 6, downward). Kinds
// 1 and 2 probe at PosX or PosX + Width, at PosY and PosY + Height, as attack 14 with direction
// Kind − 1, so kind 1 throws pieces left (spread 0) and kind 2 right (spread 1).
void StoneBreakTask::Update() {
    for (int i = 0; i < 2; ++i) {
        bool broken;
        if (Kind == 0)
            broken = BreakStoneAt(int(PosX) + i * Width, int(PosY) + Height, 12, 3);
        else
            broken = BreakStoneAt(int(PosX) + Width * (Kind - 1), int(PosY) + i * Height, 14, Kind - 1);
        // Each block broken here shakes the screen.
        if (broken)
            new QuakeTask(12, 0, 2, 0);
    }
    // The test comes before the increment, so the task still probes on the update where Frame
    // equals Frames.
    if (Frame >= Frames)
        DeadFlag = 1;
    ++Frame;
}

namespace {
// Per gem kind: the sprite column on the common sheet and the tint used for the trail.
struct PieceLook {
    int Kind, SrcX, R, G, B;
};
constexpr PieceLook PieceLooks[] = {{26, 48, 99, 115, 156}, {27, 112, 132, 99, 132}, {28, 144, 99, 156, 115}};

// The trail of a hostile piece: an additive after-image in the piece's colour that shrinks away in ten frames.
constexpr int TrailBlend = BlendAdd;
constexpr int TrailAlpha = 160;
constexpr int TrailAlphaStep = 8;
} // namespace

StonePieceTask::StonePieceTask(int x, int y, int kind, uint8_t hostile, double vx, double vy) : Character(15, x, y) {
    Graphic = CommonSheet;
    Width = 32;
    Height = 32;
    SrcX = 0;
    SrcY = 32;
    Hp = 1;
    VelX = vx;
    VelY = vy;
    Kind = kind;
    Angle = PickRandom(3) * (std::numbers::pi / 2);
    Flip = PickRandom(1) == 0 ? 1 : 0;
    Delay = 0;
    // A kind not in the table keeps SrcX 0 and the white default tint.
    for (const PieceLook& look : PieceLooks) {
        if (look.Kind == kind) {
            SrcX = look.SrcX;
            TintR = look.R;
            TintG = look.G;
            TintB = look.B;
        }
    }
    if (hostile) {
        Power = 2;
        HitShape = ShapeCircle;
        HitX = 0;
        HitY = 0;
        HitW = 10;
        CharRegist(TablePlayerAttack);
        DrawLayer = 13;
    } else {
        HitShape = ShapeNone;
        CharRegist(TableGeneral);
        DrawLayer = 18;
    }
}

// Hostility is read back from the table the constructor registered in, so no separate flag is
// kept.
bool StonePieceTask::Hostile() const {
    return TaskTable == TablePlayerAttack;
}

void StonePieceTask::LeaveTrail() {
    new ShrinkGraphicEffectTask(int(PosX), int(PosY), Graphic, 112, 0, 32, 32, 18, 0.1, TrailAlphaStep, Flip, Angle,
                                TrailBlend, TrailAlpha, TintR, TintG, TintB);
}

void StonePieceTask::Update() {
    bool hostile = Hostile();
    // A hostile piece that touched an enemy is spent this frame: it skips its move and burns out
    // below.
    if (hostile && Hits[0].Kind == HitKindEnemy)
        Hp = 0;

    if (Hp > 0) {
        if (hostile) {
            if (Frame % 2 == 0)
                LeaveTrail();
        } else {
            // Harmless pieces flicker by switching between draw layers 18 and 0 every two frames.
            DrawLayer = (Frame / 2) % 2 == 0 ? 18 : 0;
        }
        // Gravity is 0.4 per frame, capped at 6; while capped, horizontal speed decays by 2% per
        // frame.
        VelY += 0.4;
        if (VelY > 6.0) {
            VelY = 6.0;
            VelX *= 0.98;
        }
        PosX += VelX;
        PosY += VelY;
    }

    // Leaving this box around the view kills the piece with no effect.
    bool onScreen = PosX >= ScrollX - 48 && PosX <= ScrollX + 560 && PosY >= ScrollY - 80 && PosY <= ScrollY + 368;
    if (!onScreen) {
        DeadFlag = 1;
    } else if (Frame >= Delay) {
        MapData& map = Current();
        if (map.Layers && map.LayerCount > 0) {
            // Layer 0 is read at the piece's centre in screen terms.
            int t = map.Layers[0].GetTile(int(PosX) - map.CameraX, int(PosY) - map.CameraY, true, false);
            if (t == SolidTile || t < 0)
                Hp = 0;
        }
    }

    // Enemy contact and ground share this ending; a piece that went off-view already has DeadFlag
    // set and skips it.
    if (Hp <= 0 && !DeadFlag) {
        if (hostile)
            new FireEffectTask(int(PosX), int(PosY), 17, 0);
        else
            new SmallSmokeEffectTask(int(PosX), int(PosY), 17, 0.0, 0, 4);
        DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void StonePieceTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    DrawImageRectRotated(x, y, SrcX, SrcY, Width, Height, 1.0, Angle, Graphic, 1, Flip);
    // Hostile pieces get an additive copy at strength 80 on alternate two-frame spans, so they
    // pulse.
    if (Hostile() && (Frame / 2) % 2 == 0) {
        SetBlendMode(BlendAdd, 80);
        DrawImageRectRotated(x, y, SrcX, SrcY, Width, Height, 1.0, Angle, Graphic, 1, Flip);
        SetBlendMode(BlendNone, 0);
    }
}
