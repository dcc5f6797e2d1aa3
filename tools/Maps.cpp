/*
 * Turns a map source text into the game's map files. ParseMapSource reads the header lines and the
 * ASCII grid into a MapSource. BuildMap then checks the marks, places the start and the camera,
 * and builds the tile layers and any painted chip sheets for the arena or ending plan. MapText
 * writes the comma-separated map description, taking each "next" entry's camera and player offset
 * from the other built maps. MapReview draws the layers with the screen borders, the spawn area
 * and the start marked. AddMapJobs builds every map before writing any text, because MapText looks
 * other maps up by name.
 */
#include "tools/Maps.h"

#include "tools/Paint.h"
#include "tools/PixelArt.h"
#include "tools/PngWriter.h"
#include "tools/Scenes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace content {

namespace {

// Upper bound on Width * Height, checked on the "grid" line; the error message quotes the same
// figure.
constexpr int MaxCells = 34560;

// Accepts a word only when std::stoi consumes all of it: "12" gives 12, while "x" and values
// outside int range return false. For "12x" false comes back but value has already been set to 12.
bool ParseInt(const std::string& word, int& value) {
    if (word.empty()) {
        return false;
    }
    size_t used = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size();
}

// Names end up in map text tokens and file names: printable, no separators, at most 63 characters.
bool GoodName(const std::string& name) {
    // Accepts 1 to 40 characters, each a letter, a digit or '_': "arena_1" passes, while "arena-1"
    // and an empty name fail.
    if (name.empty() || name.size() > 40) {
        return false;
    }
    for (char c : name) {
        if (!(std::isalnum(uint8_t(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

} // namespace

// Every cell outside the grid reads as rock, so neighbour checks at the edges see solid ground. A
// 'U' on row 0 passes CheckMarks, and border rock gets no open side toward the outside in
// BuildArena.
char MapSource::At(int col, int row) const {
    if (col < 0 || row < 0 || col >= Width || row >= Height) {
        return '#';
    }
    return Grid[size_t(row)][size_t(col)];
}

// Header lines come first, in any order. The "grid" line switches to grid mode, where each
// following line is a row until Height rows are read; after that only blank lines or lines
// starting with '#' may follow. The fail lambda reads number by reference, so every error names
// the source and the current 1-based line.
MapSource ParseMapSource(const std::string& text, const std::string& source) {
    MapSource map;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inGrid = false;
    auto fail = [&](const std::string& what) {
        throw ContentError(source + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++number;
        // Trailing spaces, tabs and carriage returns are dropped, so CRLF line ends and padded
        // rows still match Width exactly, and a whitespace-only line becomes empty.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (inGrid) {
            // Only once the grid is complete are '#' lines skipped as comments; before that a '#'
            // line is a grid row like any other.
            if (int(map.Grid.size()) == map.Height) {
                if (!line.empty() && line[0] != '#') {
                    fail("text after the grid's " + std::to_string(map.Height) + " rows");
                }
                continue;
            }
            if (int(line.size()) != map.Width) {
                fail("a grid row has " + std::to_string(map.Width) + " characters");
            }
            for (char c : line) {
                if (std::string("#.HULS").find(c) == std::string::npos) {
                    fail(std::string("unknown grid character '") + c + "'");
                }
            }
            map.Grid.push_back(line);
            continue;
        }
        // Trailing whitespace was trimmed above, so a line that gets past this test holds at least
        // one word and words[0] exists.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        const std::string& key = words[0];
        auto number1 = [&](int& value) {
            if (words.size() != 2 || !ParseInt(words[1], value)) {
                fail("expected \"" + key + " NUMBER\"");
            }
        };
        auto name1 = [&]() {
            if (words.size() != 2 || !GoodName(words[1])) {
                fail("expected \"" + key + " NAME\" (letters, digits, '_')");
            }
            return words[1];
        };
        if (key == "map") {
            map.Name = name1();
        } else if (key == "stage") {
            number1(map.Stage);
        } else if (key == "music") {
            number1(map.Music);
        } else if (key == "scroll") {
            number1(map.Scroll);
        } else if (key == "next") {
            // Repeated "next" and "graphic" lines append in order, and MapText writes them in that
            // order.
            map.Next.push_back(name1());
        } else if (key == "graphic") {
            map.Graphics.push_back(name1());
        } else if (key == "style") {
            map.Style = name1();
            if (map.Style != "arena" && map.Style != "ending") {
                fail("style is \"arena\" or \"ending\"");
            }
        } else if (key == "start") {
            // The start pixels are not range-checked here; PlaceStart later refuses a grid that
            // also holds an 'S'.
            if (words.size() != 3 || !ParseInt(words[1], map.StartX) || !ParseInt(words[2], map.StartY)) {
                fail("expected \"start X Y\"");
            }
            map.HasStart = true;
        } else if (key == "grid") {
            // The lower bounds of 32 x 18 keep the upper camera clamps in BuildMap at zero or
            // above (32 * 16 - 512 = 0, 18 * 16 - 288 = 0).
            if (words.size() != 3 || !ParseInt(words[1], map.Width) || !ParseInt(words[2], map.Height) ||
                map.Width < 32 || map.Height < 18 || map.Width * map.Height > MaxCells) {
                fail("expected \"grid W H\", at least 32 x 18 and at most 34560 cells");
            }
            inGrid = true;
        } else {
            fail("unknown line \"" + key + "\"");
        }
    }
    // A source that never reaches a "grid" line leaves inGrid false; a grid with too few rows is
    // caught by the next check.
    if (map.Name.empty() || map.Style.empty() || !inGrid) {
        throw ContentError(source + ": needs \"map\", \"style\" and \"grid\"");
    }
    if (int(map.Grid.size()) != map.Height) {
        throw ContentError(source + ": the grid has " + std::to_string(map.Grid.size()) + " of " +
                           std::to_string(map.Height) + " rows");
    }
    // The map's own entry counts as one sub-map, so at most 254 "next" lines fit under the 255
    // limit.
    if (map.Next.size() + 1 > 255 || map.Graphics.size() > 255) {
        throw ContentError(source + ": too many sub-maps or graphics");
    }
    return map;
}

namespace {

struct Cell {
    int Col, Row;
};

// Scans row by row, top row first, so the cells come back in reading order.
std::vector<Cell> Find(const MapSource& map, char c) {
    std::vector<Cell> cells;
    for (int row = 0; row < map.Height; ++row) {
        for (int col = 0; col < map.Width; ++col) {
            if (map.At(col, row) == c) {
                cells.push_back({col, row});
            }
        }
    }
    return cells;
}

bool Solid(const MapSource& map, int col, int row) {
    return map.At(col, row) == '#';
}

// Where the player starts (sprite top-left in map pixels), checked to stand on rock with its body clear.
void PlaceStart(const MapSource& map, int& x, int& y) {
    const std::vector<Cell> marks = Find(map, 'S');
    // A "start" line wins outright: its pixels are used unchecked, and the grid may not also hold
    // an 'S'.
    if (map.HasStart) {
        if (!marks.empty()) {
            throw ContentError(map.Name + ": both a \"start\" line and an 'S' in the grid");
        }
        x = map.StartX;
        y = map.StartY;
        return;
    }
    // Without a start line, exactly one 'S' is required; zero or several throw.
    if (marks.size() != 1) {
        throw ContentError(map.Name + ": the grid needs exactly one 'S'");
    }
    const Cell s = marks[0];
    // The 2 x 2 cells from the mark must be open, and both cells two rows below must be rock. For
    // example, an 'S' at column 5, row 10 needs (5..6, 10..11) open and (5, 12) and (6, 12) solid,
    // and yields x 80, y 160.
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            if (Solid(map, s.Col + dx, s.Row + dy)) {
                throw ContentError(map.Name + ": the start's 2 x 2 cells must be open");
            }
        }
    }
    if (!Solid(map, s.Col, s.Row + 2) || !Solid(map, s.Col + 1, s.Row + 2)) {
        throw ContentError(map.Name + ": the start must stand on rock");
    }
    x = s.Col * 16;
    y = s.Row * 16;
}

// Every 'U' needs rock in the cell above it and every 'L' rock in the cell below it. A mark on the
// grid's edge passes, because At reports rock outside the grid.
void CheckMarks(const MapSource& map) {
    for (const Cell& u : Find(map, 'U')) {
        if (!Solid(map, u.Col, u.Row - 1)) {
            throw ContentError(map.Name + ": the hook 'U' at column " + std::to_string(u.Col) + ", row " +
                               std::to_string(u.Row) + " needs rock above it");
        }
    }
    for (const Cell& l : Find(map, 'L')) {
        if (!Solid(map, l.Col, l.Row + 1)) {
            throw ContentError(map.Name + ": the lantern at column " + std::to_string(l.Col) + ", row " +
                               std::to_string(l.Row) + " needs rock below it");
        }
    }
}

// The collision layer holds arena::Solid for each '#' and 0 for every other character, marks
// included.
std::vector<uint8_t> GroundTiles(const MapSource& map) {
    std::vector<uint8_t> tiles(size_t(map.Width) * map.Height);
    for (int row = 0; row < map.Height; ++row) {
        for (int col = 0; col < map.Width; ++col) {
            tiles[size_t(row) * map.Width + col] = Solid(map, col, row) ? arena::Solid : 0;
        }
    }
    return tiles;
}

// A layer that covers the whole view at every camera position without leaning on edge extension.
int CoverTiles(int mapPixels, int viewPixels, int parallax) {
    // The layer moves parallax/12 of the camera, so across the camera's range of mapPixels -
    // viewPixels it shifts by that share. Add the view, round up to whole 16-pixel tiles and add
    // one spare tile. For example, 1024 map pixels, a 512 view and parallax 6 give 6*512/12 = 256,
    // then +512 +15 = 783, /16 = 48, +1 = 49 tiles.
    return (parallax * (mapPixels - viewPixels) / 12 + viewPixels + 15) / 16 + 1;
}

// Cuts a painted picture into tiles through a fresh TileAtlas. The result is a layer of
// picture.Width/16 by picture.Height/16 tiles with outline 0. The atlas sheet is appended to chips
// under chipName, so the layer's Chip name finds it. Atlas errors are rethrown with the chip name
// in front.
MapLayer PaintedLayer(const std::string& chipName, const std::string& file, int list, int parallax,
                      const Image& picture, std::vector<ChipSheet>& chips) {
    TileAtlas atlas;
    MapLayer layer{chipName, file, list, picture.Width / 16, picture.Height / 16, parallax, 0, {}};
    try {
        layer.Tiles = atlas.AddPicture(picture);
    } catch (const ContentError& error) {
        throw ContentError(chipName + ": " + error.what());
    }
    Image sheet = atlas.Sheet();
    GuardColourKeys(sheet);
    chips.push_back({chipName, sheet, ""});
    return layer;
}

// Builds the arena plan's five layers. Ground (draw list 0), hooks (19) and terrain (20) are the
// grid's size at parallax 12. Painted hills (25, parallax 6) and sky (26, parallax 2) are sized by
// CoverTiles. The stones go on draw list 22.
void BuildArena(BuiltMap& built) {
    using namespace arena;
    const MapSource& map = built.Source;
    const int w = map.Width, h = map.Height;
    const std::string name = map.Name;
    MapLayer ground{"arena", name + "_ground", 0, w, h, 12, 0, GroundTiles(map)};
    MapLayer hooks{"arena", name + "_hooks", 19, w, h, 12, 1, std::vector<uint8_t>(size_t(w) * h)};
    MapLayer terrain{"arena", name + "_terrain", 20, w, h, 12, 1, std::vector<uint8_t>(size_t(w) * h)};
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const size_t i = size_t(row) * w + col;
            const char c = map.At(col, row);
            // This one value per cell drives every variant choice made for the cell below.
            const double pick = Noise(col, row, 77);
            if (c == '#') {
                // Each side of a rock cell that faces a non-rock cell sets its bit. A rock cell
                // with no open side becomes one of DeepRockVariants deep-rock tiles chosen by
                // pick; any other becomes TerrainBase plus its open-side mask.
                const int open = (Solid(map, col, row - 1) ? 0 : OpenAbove) |
                                 (Solid(map, col + 1, row) ? 0 : OpenRight) |
                                 (Solid(map, col, row + 1) ? 0 : OpenBelow) | (Solid(map, col - 1, row) ? 0 : OpenLeft);
                terrain.Tiles[i] =
                    open == 0 ? uint8_t(DeepRock + int(pick * DeepRockVariants)) : uint8_t(TerrainBase + open);
            } else if (c == 'H') {
                hooks.Tiles[i] = HookRing;
            } else if (c == 'U') {
                hooks.Tiles[i] = HookBracket;
            } else if (c == 'L') {
                terrain.Tiles[i] = Lantern;
            } else if (Solid(map, col, row + 1)) {
                if (pick < 0.30) {
                    terrain.Tiles[i] = uint8_t(Grass + int(pick / 0.30 * GrassVariants));
                } else if (pick < 0.38) {
                    terrain.Tiles[i] = uint8_t(Flowers + (pick < 0.34 ? 0 : 1));
                }
            } else if (Solid(map, col, row - 1) && pick < 0.35) {
                terrain.Tiles[i] = uint8_t(Moss + (pick < 0.17 ? 0 : 1));
            }
        }
    }
    built.Layers = {ground, hooks, terrain};
    // Hills and sky are painted large enough to cover the 512 x 288 view at every camera position
    // for their parallax.
    const int hillsW = CoverTiles(w * 16, 512, 6), hillsH = CoverTiles(h * 16, 288, 6);
    const int skyW = CoverTiles(w * 16, 512, 2), skyH = CoverTiles(h * 16, 288, 2);
    built.Layers.push_back(
        PaintedLayer(name + "_hills", name + "_hills", 25, 6, PaintArenaHills(hillsW * 16, hillsH * 16), built.Chips));
    built.Layers.push_back(
        PaintedLayer(name + "_sky", name + "_sky", 26, 2, PaintArenaSky(skyW * 16, skyH * 16), built.Chips));
    built.StoneDrawList = 22;
}

// The ending plan needs exactly one screen. Its ground layer is the collision grid, with chip name
// NAME_before but file NAME_ground. The two painted scenes sit on draw lists 20 (courtyard) and 21
// (meadow), and the stones on 23.
void BuildEnding(BuiltMap& built) {
    const MapSource& map = built.Source;
    if (map.Width != 32 || map.Height != 18) {
        throw ContentError(map.Name + ": the ending's scenes are one screen, 32 x 18");
    }
    const std::string name = map.Name;
    built.Layers.push_back({name + "_before", name + "_ground", 0, 32, 18, 12, 0, GroundTiles(map)});
    built.Layers.push_back(
        PaintedLayer(name + "_before", name + "_before", 20, 12, PaintEndingCourtyard(), built.Chips));
    built.Layers.push_back(PaintedLayer(name + "_behind", name + "_behind", 21, 12, PaintEndingMeadow(), built.Chips));
    built.StoneDrawList = 23;
}

} // namespace

// The marks and the start are validated before any layer is built, so a bad map throws before its
// chips are painted.
BuiltMap BuildMap(const MapSource& source) {
    BuiltMap built;
    built.Source = source;
    CheckMarks(source);
    int x = 0, y = 0;
    PlaceStart(source, x, y);
    if (source.HasStart) {
        // A start given in pixels keeps the camera at the map's corner.
        built.CameraX = built.CameraY = 0;
    } else {
        // The camera where the game's camera settles: the body's centre at x 256, its top at y 128.
        built.CameraX = std::clamp(x + 16 - 256, 0, source.Width * 16 - 512);
        built.CameraY = std::clamp(y - 128, 0, source.Height * 16 - 288);
    }
    // The offset runs from the camera to the start; with a start line the camera is 0, 0, so the
    // offset is the start pixels themselves.
    built.PlayerDX = x - built.CameraX;
    built.PlayerDY = y - built.CameraY;
    // Any style other than "arena" is "ending", because ParseMapSource accepts only those two.
    if (source.Style == "arena") {
        BuildArena(built);
    } else {
        BuildEnding(built);
    }
    return built;
}

// Writes the header values, then the sub-map table: the map's own entry first, then one per "next"
// with that map's camera and player offset. Then come the graphics list, a zero object count and
// one line per layer, each line comma-separated.
std::string MapText(const BuiltMap& map, const std::vector<BuiltMap>& all) {
    const MapSource& s = map.Source;
    std::ostringstream out;
    // Comments are whole lines without commas: the map reader would read a comma as an empty token.
    out << "# " << s.Name << ": made by the content tool from assets/maps/" << s.Name << ".txt\n";
    out << "# stage value; width; height; scroll locks; music\n";
    out << s.Stage << "," << s.Width << "," << s.Height << "," << s.Scroll << "," << s.Music << "\n";
    out << "# sub-maps: name; camera x; camera y; player offset x; player offset y\n";
    out << s.Next.size() + 1 << "\n";
    out << s.Name << "," << map.CameraX << "," << map.CameraY << "," << map.PlayerDX << "," << map.PlayerDY << "\n";
    for (const std::string& next : s.Next) {
        // The first map in all with that name is used; a name with no map throws.
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const BuiltMap& m) { return m.Source.Name == next; });
        if (found == all.end()) {
            throw ContentError(s.Name + ": no map source named \"" + next + "\"");
        }
        out << next << "," << found->CameraX << "," << found->CameraY << "," << found->PlayerDX << ","
            << found->PlayerDY << "\n";
    }
    out << "# graphics\n" << s.Graphics.size() << "\n";
    for (const std::string& g : s.Graphics) {
        out << g << "\n";
    }
    out << "# objects built at the start; objects built on sight\n0,0\n";
    out << "# layers; draw list of the stone layers\n" << map.Layers.size() << "," << map.StoneDrawList << "\n";
    out << "# mapchip; layer file; draw list; width; height; parallax; outline\n";
    for (const MapLayer& l : map.Layers) {
        out << l.Chip << "," << l.File << "," << l.DrawList << "," << l.Width << "," << l.Height << "," << l.Parallax
            << "," << l.Outline << "\n";
    }
    return out.str();
}

namespace {

// Searches the map's own sheets before the shared ones, so a map sheet with a shared sheet's name
// hides it. No match at all throws.
const ChipSheet& FindChip(const std::string& name, const BuiltMap& map, const std::vector<ChipSheet>& shared) {
    for (const auto* list : {&map.Chips, &shared}) {
        for (const ChipSheet& chip : *list) {
            if (chip.Name == name) {
                return chip;
            }
        }
    }
    throw ContentError("no mapchip named \"" + name + "\"");
}

// A fully transparent pixel leaves under untouched. Otherwise the opaque colour is mixed in by
// A/255, so alpha 255 gives a fraction of 1.
Rgba OverPixel(Rgba under, Rgba over) {
    if (over.A == 0) {
        return under;
    }
    return Mix(under, WithAlpha(over, 255), over.A / 255.0);
}

// Draws the layers back to front, as the draw lists go. The map is shown in screen-sized pieces, each with the
// background where the game shows it while the camera stands on that piece.
Image RenderLayers(const BuiltMap& map, const std::vector<ChipSheet>& shared,
                   const std::vector<const MapLayer*>& shown) {
    // The page starts opaque and nearly black, so any area no layer covers stays dark.
    const int w = map.Source.Width * 16, h = map.Source.Height * 16;
    Image page(w, h, Rgba{0, 0, 8, 255});
    std::vector<const MapLayer*> order = shown;
    // Higher draw lists lie further back, so sorting them first paints them first; stable_sort
    // keeps layers with equal lists in their given order.
    std::stable_sort(order.begin(), order.end(),
                     [](const MapLayer* a, const MapLayer* b) { return a->DrawList > b->DrawList; });
    for (const MapLayer* layer : order) {
        const Image& sheet = FindChip(layer->Chip, map, shared).Sheet;
        for (int y = 0; y < h; ++y) {
            // The camera for this row is the top of the 288-pixel piece holding y, pulled back so
            // the last piece ends at the map's bottom. For example, h 640 and y 600 give 576,
            // capped to 352. The layer row is the screen row plus parallax/12 of that camera,
            // clamped into the layer.
            const int camY = std::min(y / 288 * 288, std::max(0, h - 288));
            const int ly = std::clamp(y - camY + layer->Parallax * camY / 12, 0, layer->Height * 16 - 1);
            for (int x = 0; x < w; ++x) {
                const int camX = std::min(x / 512 * 512, std::max(0, w - 512));
                const int lx = std::clamp(x - camX + layer->Parallax * camX / 12, 0, layer->Width * 16 - 1);
                // Tile 0 is never drawn; tile t lies in the sheet at column t % 16, row t / 16, in
                // 16-pixel cells.
                const int t = layer->Tiles[size_t(ly / 16) * layer->Width + lx / 16];
                if (t == 0) {
                    continue;
                }
                const Rgba p = sheet.At((t % 16) * 16 + lx % 16, (t / 16) * 16 + ly % 16);
                page.At(x, y) = OverPixel(page.At(x, y), p);
            }
        }
    }
    return page;
}

} // namespace

// Only layers with a draw list above 0 are drawn, which leaves out the collision grid.
Image MapReview(const BuiltMap& map, const std::vector<ChipSheet>& shared) {
    std::vector<const MapLayer*> shown;
    for (const MapLayer& l : map.Layers) {
        if (l.DrawList > 0) {
            shown.push_back(&l);
        }
    }
    if (map.Source.Style == "ending") {
        // Both scenes: before the door, then behind it (the stage start hides layer 2 until the white-out).
        const Image before = RenderLayers(map, shared, {shown[0]});
        const Image behind = RenderLayers(map, shared, {shown[1]});
        Image page(before.Width, before.Height * 2);
        BlitCopy(page, before, 0, 0);
        BlitCopy(page, behind, 0, before.Height);
        return page;
    }
    Image page = RenderLayers(map, shared, shown);
    // Where one screen-sized piece meets the next (the backgrounds jump there).
    for (int y = 0; y < page.Height; ++y) {
        for (int x = 0; x < page.Width; ++x) {
            // Dashes run along every 512th column and every 288th row, two pixels lit in each six
            // along (x + y), each brightened 30% toward white.
            if (((x % 512 == 0 && x > 0) || (y % 288 == 0 && y > 0)) && (x + y) % 6 < 2) {
                page.At(x, y) = Mix(page.At(x, y), Rgba{255, 255, 255, 255}, 0.3);
            }
        }
    }
    // The butterflies' and items' spawn area, and the player's start.
    const Rgba areaColour{255, 255, 255, 255}, startColour{255, 80, 80, 255};
    // The rectangle spans x from 64 to four cells before the right edge and y from 64 to seven
    // cells above the bottom, dashed four pixels on and four off.
    const int left = 64, right = (map.Source.Width - 4) * 16, top = 64, bottom = (map.Source.Height - 7) * 16;
    for (int x = left; x <= right; ++x) {
        if (x / 4 % 2 == 0) {
            page.Set(x, top, areaColour);
            page.Set(x, bottom, areaColour);
        }
    }
    for (int y = top; y <= bottom; ++y) {
        if (y / 4 % 2 == 0) {
            page.Set(left, y, areaColour);
            page.Set(right, y, areaColour);
        }
    }
    // The start box is the 32 x 32 sprite at camera plus player offset, which is the start pixel
    // BuildMap placed; Set drops any part that falls outside the page.
    const int sx = map.CameraX + map.PlayerDX, sy = map.CameraY + map.PlayerDY;
    for (int i = 0; i < 32; ++i) {
        page.Set(sx + i, sy, startColour);
        page.Set(sx + i, sy + 31, startColour);
        page.Set(sx, sy + i, startColour);
        page.Set(sx + 31, sy + i, startColour);
    }
    return page;
}

// Adds one job named "maps" that reads every .txt in assets/maps, sorted by path so output order
// does not depend on directory order. Every map is built before any text is written, because
// MapText reads the other maps' starts. The two shared sheets are written first. Each map then
// yields its text, one .lyr per layer holding the raw tile bytes, its own sheets and a review
// picture.
void AddMapJobs(const std::filesystem::path& assets, JobList& jobs) {
    jobs.push_back(
        {"maps", [assets] {
             std::vector<std::filesystem::path> paths;
             for (const auto& entry : std::filesystem::directory_iterator(assets / "maps")) {
                 if (entry.path().extension() == ".txt") {
                     paths.push_back(entry.path());
                 }
             }
             std::sort(paths.begin(), paths.end());
             std::vector<BuiltMap> maps;
             for (const auto& path : paths) {
                 maps.push_back(BuildMap(ParseMapSource(ReadTextSource(path), path.filename().string())));
             }
             const std::vector<ChipSheet> shared = {BuildArenaChip(), BuildStonesChip()};
             std::vector<OutputFile> files;
             auto addChip = [&](const ChipSheet& chip) {
                 files.push_back({"map/mapchips/" + chip.Name + ".png", EncodePng(chip.Sheet)});
                 // A sheet's animation table is written beside its PNG only when the table is
                 // non-empty.
                 if (!chip.AnimTable.empty()) {
                     files.push_back({"map/mapchips/" + chip.Name + ".txt",
                                      std::vector<uint8_t>(chip.AnimTable.begin(), chip.AnimTable.end())});
                 }
             };
             for (const ChipSheet& chip : shared) {
                 addChip(chip);
             }
             for (const BuiltMap& map : maps) {
                 const std::string text = MapText(map, maps);
                 files.push_back({"map/" + map.Source.Name + ".txt", std::vector<uint8_t>(text.begin(), text.end())});
                 for (const MapLayer& layer : map.Layers) {
                     files.push_back({"map/" + layer.File + ".lyr", layer.Tiles});
                 }
                 for (const ChipSheet& chip : map.Chips) {
                     addChip(chip);
                 }
                 files.push_back({"review/" + map.Source.Name + ".png", EncodePng(MapReview(map, shared))});
             }
             return files;
         }});
}

} // namespace content
