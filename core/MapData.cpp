/*
 * Fills one of the two map slots from a map text read token by token in a fixed order: header
 * numbers, sub-maps, graphic names, object records, then layer records. Images, mapchips and layer
 * files are loaded after that, two stone layers are appended behind the file's layers, and
 * BuildStoneBlocks fills them from layer 0. Unload frees every array a slot owns. ScrollTo moves
 * the camera and derives each layer's scroll from its parallax. PrefetchMapImages repeats the same
 * token walk only to start decoding pictures early.
 */
#include "core/MapData.h"

#include "core/MapText.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Current() and Other() pick a slot through these two indexes.
MapData Maps[2];
int32_t CurrentMap = 0, OtherMap = 1;

namespace {
// A map text is a few kilobytes; nothing past this is read.
constexpr int64_t MapFileMaxBytes = 4 << 20;
// The limit for a mapchip's animation table text.
constexpr int64_t AnimFileMaxBytes = 1 << 20;

// The name is cut to 63 characters and always terminated, since strncpy leaves no terminator when
// the token fills the buffer.
void CopyName(char (&out)[NameLength], const char* token) {
    std::strncpy(out, token, NameLength - 1);
    out[NameLength - 1] = '\0';
}

// The four codes differ only in their high nibble, which picks the block's frame set: 47 >> 4 is
// 2, so the frame codes start at base 6.
bool IsStoneCorner(int code) {
    return code == 15 || code == 31 || code == 47 || code == 63;
}

// The size a layer keeps from its file record: the rows that fit in the tile array, or nothing at all.
void SetLayerSize(LayerData& layer, int32_t width, int32_t height) {
    // Rejecting widths over LayerMaxTiles keeps the division below at least 1 row. For example,
    // width 200 and height 300 keep 34560 / 200 = 172 rows.
    if (width < 1 || height < 1 || width > LayerMaxTiles) {
        layer.Width = layer.Height = 0;
        return;
    }
    layer.Width = width;
    layer.Height = std::min(height, LayerMaxTiles / width);
}
} // namespace

// Only positive handles are released: 0 (never loaded) and -1 (failed load) are left alone.
GraphicEntry::~GraphicEntry() {
    if (Graphic > 0)
        ReleaseHandle(Graphic);
}

MapData::~MapData() {
    Unload(true);
}

// delete[] on a null pointer does nothing, so a second unload only resets the counts. The layers'
// destructors release mapchip handles not marked as shared, and the graphic entries release
// theirs.
void MapData::Unload(bool emptySolidBoxes) {
    delete[] SubMaps;
    SubMaps = nullptr;
    SubMapCount = 0;
    delete[] Graphics;
    Graphics = nullptr;
    GraphicCount = 0;
    delete[] Objects;
    Objects = nullptr;
    StartObjectCount = ViewObjectCount = 0;
    delete[] Layers;
    Layers = nullptr;
    LayerCount = 0;
    CameraX = CameraY = 0;
    Valid = 0;
    if (emptySolidBoxes)
        SolidBoxCount = 0;
}

int MapData::Load(const char* path) {
    // The path may lie in this slot's own sub-map list, which the unload frees.
    char copy[PathLength];
    // A null or overlong path still unloads the slot before returning -1.
    bool fits = path && std::strlen(path) < sizeof copy;
    if (fits)
        std::strcpy(copy, path);
    Unload(false);
    if (!fits)
        return -1;
    std::vector<char> text;
    // A failed read returns its own negative code with the slot already empty and Valid still 0.
    int result = ReadDataFileBounded(copy, MapFileMaxBytes, text);
    if (result < 0)
        return result;
    return LoadFromMemory(copy, text.data(), text.size());
}

// The path is copied for the same reason as in Load; a null or overlong path leaves Path empty.
int MapData::LoadFromMemory(const char* path, const char* text, size_t length) {
    char copy[PathLength] = {};
    if (path && std::strlen(path) < sizeof copy)
        std::strcpy(copy, path);
    Unload(false);
    std::memcpy(Path, copy, sizeof Path);

    // Every read below must keep this order, and PrefetchMapImages walks the same order.
    MapTokenReader reader(text, length);
    StageValue = reader.Number();
    Width = reader.Number();
    Height = reader.Number();
    ScrollLock = uint8_t(reader.Number());
    MusicId = reader.Number();

    // Each count is cut to 8 bits, so 300 reads as 44; a count of 0 still allocates a valid empty
    // array.
    SubMapCount = uint8_t(reader.Count());
    SubMaps = new SubMapEntry[SubMapCount];
    for (int i = 0; i < SubMapCount; ++i) {
        SubMapEntry& entry = SubMaps[i];
        BuildDataPath(entry.Path, sizeof entry.Path, "./map/", reader.Next(), ".txt");
        entry.CameraX = reader.Number();
        entry.CameraY = reader.Number();
        entry.PlayerDX = reader.Number();
        entry.PlayerDY = reader.Number();
    }
    if (SubMapCount > 0) {
        CameraX = SubMaps[0].CameraX;
        CameraY = SubMaps[0].CameraY;
    } else {
        // Every map names at least its own start: an empty or garbled file names none.
        ReportDataFileProblem(copy, "not a map: it names no sub-map");
    }

    GraphicCount = uint8_t(reader.Count());
    Graphics = new GraphicEntry[GraphicCount];
    for (int i = 0; i < GraphicCount; ++i)
        CopyName(Graphics[i].Name, reader.Next());

    // The start and view records share one array, start records first, so up to 510 records.
    StartObjectCount = uint8_t(reader.Count());
    ViewObjectCount = uint8_t(reader.Count());
    int objectCount = StartObjectCount + ViewObjectCount;
    Objects = new MapObjectData[objectCount];
    for (int i = 0; i < objectCount; ++i) {
        MapObjectData& record = Objects[i];
        record.X = reader.Number();
        record.Y = reader.Number();
        record.W = reader.Number();
        record.H = reader.Number();
        record.Kind = reader.Number();
        record.P1 = reader.Number();
        record.P2 = reader.Number();
    }

    LayerCount = uint8_t(reader.Count());
    // The emblem layer is drawn one list in front of the frames, so both must stay within the lists 0..28.
    int stoneList = std::clamp(reader.Number(), 1, DrawListCount - 1);
    const int L = LayerCount;
    // The two stone layers are always allocated, even for a map with no layers of its own.
    Layers = new LayerData[L + 2];
    for (int i = 0; i < L; ++i) {
        LayerData& layer = Layers[i];
        CopyName(layer.ChipName, reader.Next());
        CopyName(layer.FileName, reader.Next());
        layer.DrawLayer = std::clamp(reader.Number(), 0, DrawListCount - 1);
        int32_t width = reader.Number();
        int32_t height = reader.Number();
        SetLayerSize(layer, width, height);
        layer.Parallax = reader.Number();
        // Only a value of exactly 1 turns the outline on.
        layer.Outlined = reader.Number() == 1;
    }

    // Only the first failure is kept, and loading goes on past it, so the slot still ends valid.
    int result = 0;
    for (int i = 0; i < GraphicCount; ++i) {
        char file[PathLength];
        GraphicEntry& entry = Graphics[i];
        // A name that cannot form a path counts as a failed image too.
        entry.Graphic = BuildDataPath(file, sizeof file, "./graphics/", entry.Name, ".png") ? LoadImageFile(file) : -1;
        if (entry.Graphic == -1 && result == 0)
            result = -4;
    }
    // Mapchips load in layer order because LoadChip reuses the handle of an earlier layer. Layer
    // files come next, and the stone blocks need layer 0's tiles.
    for (int i = 0; i < L; ++i)
        LoadChip(i, result);
    for (int i = 0; i < L; ++i)
        LoadLayerFile(Layers[i], result);

    // The stone layers copy layer 0's size and parallax, so they scroll with it and pass
    // BuildStoneBlocks' size check. Their file name is never opened, since LoadLayerFile only runs
    // for the file's layers.
    for (int i = L; i < L + 2; ++i) {
        LayerData& stone = Layers[i];
        CopyName(stone.ChipName, "stones");
        CopyName(stone.FileName, "none");
        // Without a layer 0 there is no size to copy: the stone layers stay empty.
        stone.Width = L > 0 ? Layers[0].Width : 0;
        stone.Height = L > 0 ? Layers[0].Height : 0;
        stone.Parallax = L > 0 ? Layers[0].Parallax : 12;
        stone.Outlined = 0;
        stone.DrawLayer = stoneList - (i - L);
        // The second stone layer finds the first by the name "stones" and shares its chip.
        LoadChip(i, result);
    }
    // Only the emblem layer gets the outline and the pulsing glow.
    Layers[L + 1].Outlined = 1;
    Layers[L + 1].Glow = 1;
    if (L > 0)
        BuildStoneBlocks(Layers[0], Layers[L], Layers[L + 1]);

    // Valid is set even when result holds -4, -5 or -7.
    Valid = 1;
    return result;
}

void PrefetchMapImages(const char* path) {
    if (!path)
        return;
    // Read quietly and without counting as a load; the text is read again, as usual, by the load itself.
    // Left uninitialised: only the pages the text fills are ever touched.
    const std::unique_ptr<char[]> text(new char[MapFileMaxBytes]);
    // A 4 MiB buffer is allocated on every call, and a file that is empty or cannot be read
    // prefetches nothing.
    const int got = ReadSmallFile(path, text.get(), int(MapFileMaxBytes));
    if (got <= 0)
        return;
    // The same walk through the text as LoadFromMemory, up to the layers.
    MapTokenReader reader(text.get(), size_t(got));
    // The header holds five numbers, and each sub-map takes five tokens: its name and four
    // numbers.
    for (int i = 0; i < 5; ++i)
        reader.Number();
    const int subMaps = uint8_t(reader.Count());
    for (int i = 0; i < subMaps * 5; ++i)
        reader.Next();
    char file[PathLength];
    const int graphics = uint8_t(reader.Count());
    for (int i = 0; i < graphics; ++i)
        if (BuildDataPath(file, sizeof file, "./graphics/", reader.Next(), ".png"))
            PrefetchImageFile(file);
    // The two object counts are summed, and each record holds seven numbers.
    const int objects = uint8_t(reader.Count()) + uint8_t(reader.Count());
    for (int i = 0; i < objects * 7; ++i)
        reader.Number();
    const int layers = uint8_t(reader.Count());
    reader.Number(); // the stone layers' draw list
    // Layers that name the same mapchip share its picture, and the stone layers' chip comes last.
    std::vector<std::string> chips;
    // The loop runs once more than there are layers, and that last pass stands for the stone chip.
    // Each layer record takes seven tokens: its chip name, then file name, draw list, width,
    // height, parallax and outline.
    for (int i = 0; i <= layers; ++i) {
        const std::string chip = i < layers ? reader.Next() : "stones";
        if (i < layers)
            for (int k = 0; k < 6; ++k)
                reader.Next();
        // A chip name already seen is skipped, as LoadChip shares an earlier layer's handle for
        // it.
        if (std::find(chips.begin(), chips.end(), chip) != chips.end())
            continue;
        chips.push_back(chip);
        if (BuildDataPath(file, sizeof file, "./map/mapchips/", chip.c_str(), ".png"))
            PrefetchImageFile(file);
    }
}

// A layer whose chip name matches an earlier layer takes that layer's handle and animation table.
// SharesChip keeps the destructor from releasing the handle twice.
void MapData::LoadChip(int index, int& result) {
    LayerData& layer = Layers[index];
    for (int j = 0; j < index; ++j) {
        if (CompareStrings(Layers[j].ChipName, layer.ChipName) == 0) {
            layer.ChipGraphic = Layers[j].ChipGraphic;
            std::memcpy(layer.Anim, Layers[j].Anim, sizeof layer.Anim);
            layer.SharesChip = 1;
            return;
        }
    }
    char file[PathLength];
    layer.ChipGraphic =
        BuildDataPath(file, sizeof file, "./map/mapchips/", layer.ChipName, ".png") ? LoadImageFile(file) : -1;
    if (layer.ChipGraphic == -1 && result == 0)
        result = -5;
    // The table is cleared first, so a chip without a readable .txt file has no animated tiles.
    for (AnimTile& entry : layer.Anim)
        entry = AnimTile{};
    std::vector<char> table;
    if (BuildDataPath(file, sizeof file, "./map/mapchips/", layer.ChipName, ".txt") &&
        ReadDataFileBounded(file, AnimFileMaxBytes, table, true) == 0)
        ReadAnimTable(table.data(), table.size(), layer.Anim);
}

// An open that fails (handle 0) or a read error gives -7 if nothing failed earlier.
void MapData::LoadLayerFile(LayerData& layer, int& result) {
    char file[PathLength];
    int handle = BuildDataPath(file, sizeof file, "./map/", layer.FileName, ".lyr") ? OpenDataFile(file) : 0;
    if (handle == 0) {
        if (result == 0)
            result = -7;
        return;
    }
    // The layer was constructed with every tile 0: bytes the file does not give stay 0.
    int64_t got = ReadDataFile(layer.Tiles, sizeof layer.Tiles, handle);
    CloseDataFile(handle);
    if (got < 0) {
        // After a read error the whole layer is cleared, so no partly read tiles remain.
        std::memset(layer.Tiles, 0, sizeof layer.Tiles);
        ReportDataFileProblem(file, "it cannot be read");
        if (result == 0)
            result = -7;
    }
}

// The scan runs row by row, left to right, so a block's top-left corner is met first. solid() sets
// each claimed ground cell to 16, neither 0 nor a corner, so later corners of the same block are
// not taken as new blocks.
void BuildStoneBlocks(LayerData& ground, LayerData& frame, LayerData& emblem) {
    if (!ground.HasCells() || frame.Width != ground.Width || frame.Height != ground.Height ||
        emblem.Width != ground.Width || emblem.Height != ground.Height)
        return;
    const int W = ground.Width, H = ground.Height;
    uint8_t* g = ground.Tiles;
    uint8_t* f = frame.Tiles;
    auto at = [W](int col, int row) { return row * W + col; };
    auto solid = [&](int cell, int frameCode) {
        f[cell] = uint8_t(frameCode);
        g[cell] = 16;
    };

    for (int row = 0; row < H; ++row) {
        for (int col = 0; col < W; ++col) {
            const int p = at(col, row);
            const int code = g[p];
            if (code == 0)
                continue;
            // Cells marked 16 come here too. A left-edge frame is base+17 (or base+33 at the
            // bottom corner), where base is 0, 3, 6 or 9. The empty cells to its right up to the
            // right edge become base+18 interior (or base+34 bottom edge).
            if (!IsStoneCorner(code)) {
                // The interior and the bottom edge follow the left edge of their row, up to the right edge.
                const int fc = f[p];
                bool leftSide =
                    fc == 17 || fc == 20 || fc == 23 || fc == 26 || fc == 33 || fc == 36 || fc == 39 || fc == 42;
                if (leftSide && col + 1 < W && f[p + 1] == 0)
                    for (int c = col + 1; c < W && f[at(c, row)] == 0; ++c)
                        solid(at(c, row), fc + 1);
                continue;
            }
            // A top-left corner. Every walk stays within its row or column; a block whose other corners are
            // not all found is left unfinished, without an emblem.
            const int base = 3 * (code >> 4);
            solid(p, base + 1);
            int wb = 0, hb = 0;
            // The top edge becomes base+2 up to a corner, which becomes base+3. wb is the block's
            // width including both corners.
            for (int c = col + 1; c < W; ++c) {
                int t = g[at(c, row)];
                if (t == 0) {
                    solid(at(c, row), base + 2);
                } else if (IsStoneCorner(t)) {
                    solid(at(c, row), base + 3);
                    wb = c - col + 1;
                    break;
                } else {
                    break;
                }
            }
            if (wb == 0)
                continue;
            const int right = col + wb - 1;
            // The right column is walked down to the bottom-right corner, which gives the height
            // hb.
            for (int r = row + 1; r < H; ++r) {
                int t = g[at(right, r)];
                if (t == 0) {
                    solid(at(right, r), base + 19);
                } else if (IsStoneCorner(t)) {
                    solid(at(right, r), base + 35);
                    hb = r - row + 1;
                    break;
                } else {
                    break;
                }
            }
            if (hb == 0)
                continue;
            bool bottomLeft = false;
            // The left column becomes base+17 down to the bottom-left corner. The interior and
            // bottom rows are filled later, when the scan reaches those left-edge cells.
            for (int r = row + 1; r < H; ++r) {
                int t = g[at(col, r)];
                if (t == 0) {
                    solid(at(col, r), base + 17);
                } else if (IsStoneCorner(t)) {
                    solid(at(col, r), base + 33);
                    bottomLeft = true;
                    break;
                } else {
                    break;
                }
            }
            if (!bottomLeft)
                continue;

            // The centre cell, or the first of the middle pair: wb 5 gives col+2, and wb 4 gives
            // col+1, so col+1 and col+2 hold a two-cell emblem.
            const int ec = col + wb / 2 - (wb % 2 == 0 ? 1 : 0);
            const int er = row + hb / 2 - (hb % 2 == 0 ? 1 : 0);
            auto put = [&](int c, int r, int emblemCode) {
                if (c >= 0 && c < W && r >= 0 && r < H)
                    emblem.Tiles[at(c, r)] = uint8_t(emblemCode);
            };
            bool oddW = wb % 2 == 1, oddH = hb % 2 == 1;
            if (oddW && oddH) {
                put(ec, er, base + 48);
            } else if (oddW) {
                put(ec, er, base + 64);
                put(ec, er + 1, base + 80);
            } else if (oddH) {
                put(ec, er, base + 49);
                put(ec + 1, er, base + 50);
            } else {
                put(ec, er, base + 65);
                put(ec + 1, er, base + 66);
                put(ec, er + 1, base + 81);
                put(ec + 1, er + 1, base + 82);
            }
        }
    }
}

// With no file layers the stone layers are not drawn either. Otherwise each layer is added to the
// list its DrawLayer names.
void MapData::DrawRegistLayers() {
    if (LayerCount == 0 || !Layers)
        return;
    for (int i = 0; i < LayerCount + 2; ++i)
        AppendToDrawList(Layers[i].DrawLayer, &Layers[i]);
}

// Returns the first entry with the name. An entry whose load failed gives -1, and a null or
// unknown name gives 0.
int MapData::GetGraphic(const char* name) const {
    if (!name)
        return 0;
    for (int i = 0; i < GraphicCount; ++i)
        if (CompareStrings(Graphics[i].Name, name) == 0)
            return Graphics[i].Graphic;
    return 0;
}

const char* MapData::SubMapPath(int index) const {
    return index >= 0 && index < SubMapCount ? SubMaps[index].Path : nullptr;
}

LayerData* MapData::LayerOrNull(int n) {
    return Layers && n >= 0 && n < LayerCount ? &Layers[n] : nullptr;
}

const LayerData* MapData::LayerOrNull(int n) const {
    return Layers && n >= 0 && n < LayerCount ? &Layers[n] : nullptr;
}

// A non-null Layers always holds LayerCount + 2 entries, so both stone layers exist even when
// LayerCount is 0.
LayerData* MapData::StoneLayerOrNull(int which) {
    return Layers && (which == 0 || which == 1) ? &Layers[LayerCount + which] : nullptr;
}

// The camera moves only toward a target in an unlocked direction. A target below lo gives lo;
// otherwise the target is capped at the bound minus the view size. For example, maxX 1024 gives hi
// 512, so a target of 700 gives 512 and -5 gives 0.
void MapData::ScrollTo(int x, int y, int minX, int minY, int maxX, int maxY) {
    // 64-bit, so that bounds from stage data near the 32-bit limits cannot overflow.
    auto follow = [](int32_t& camera, int target, int lo, int64_t hi, bool lockBack, bool lockForward) {
        if ((target < camera && !lockBack) || (target > camera && !lockForward))
            camera =
                target < lo ? lo : int32_t(std::clamp<int64_t>(std::min<int64_t>(target, hi), INT32_MIN, INT32_MAX));
    };
    follow(CameraX, x, minX, int64_t(maxX) - 512, ScrollLock & LockLeft, ScrollLock & LockRight);
    follow(CameraY, y, minY, int64_t(maxY) - 288, ScrollLock & LockUp, ScrollLock & LockDown);
    if (!Layers)
        return;
    // Parallax 12 with divisor 1 makes the scroll equal to the camera, and 6 gives half of it. A
    // divisor of 0 or below leaves that axis' scroll as it was.
    auto parallax = [](int32_t parallaxValue, int32_t camera, int32_t divisor) {
        int64_t value = int64_t(parallaxValue) * camera / (int64_t(divisor) * 12);
        return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    for (int i = 0; i < LayerCount + 2; ++i) {
        LayerData& layer = Layers[i];
        if (layer.ParallaxDivX > 0)
            layer.ScrollX = parallax(layer.Parallax, CameraX, layer.ParallaxDivX);
        if (layer.ParallaxDivY > 0)
            layer.ScrollY = parallax(layer.Parallax, CameraY, layer.ParallaxDivY);
    }
}

// Tile counts become pixels, so the default 32 by 18 map gives bounds 512 and 288 and a camera
// pinned at 0.
void MapData::ScrollToInMap(int x, int y) {
    auto pixels = [](int32_t tiles) { return int(std::clamp<int64_t>(int64_t(tiles) * 16, INT32_MIN, INT32_MAX)); };
    ScrollTo(x, y, 0, 0, pixels(Width), pixels(Height));
}
