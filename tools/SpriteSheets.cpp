/*
 * Defines where every sprite sits on the two score-attack sheets and builds those sheets.
 * MakeCommonLayout and MakeEtcLayout run once, and the results are kept in function-local statics,
 * so CommonLayout and EtcLayout always hand back the same objects. BuildSpriteSheets merges the
 * art books, reads the font, sizes each image from its layout and has PaintCommonSheet and
 * PaintEtcSheet fill it. Put copies one picture into its rectangle by name and insists on the
 * exact size. BuildSpriteContactSheet draws both finished sheets plus every rectangle enlarged
 * under its name, and AddSpriteJobs bundles the two PNGs and that review page into one job.
 */
#include "tools/SpriteSheets.h"

#include "tools/PngWriter.h"
#include "tools/SheetPainting.h"

#include <algorithm>

namespace content {

namespace {

// Appends `count` equal rectangles along one row, named "NAME 0", "NAME 1" and so on, each `stepX`
// pixels right of the last; AddRow(r, "tail", 4, 48, 64, 32, ...) gives "tail 0" at x 48 through
// "tail 3" at x 144.
void AddRow(std::vector<SpriteRect>& rects, const std::string& name, int count, int x, int y, int stepX, int w, int h) {
    for (int i = 0; i < count; ++i) {
        rects.push_back({name + " " + std::to_string(i), x + stepX * i, y, w, h});
    }
}

SheetLayout MakeCommonLayout() {
    // Rects starts empty and is filled in the order the contact sheet later shows them.
    SheetLayout layout{"graphics/common.png", 512, 480, {}};
    auto& r = layout.Rects;
    // Title screen: the logo's three flash overlays, the logo and the two scrolling bands. The bands are drawn
    // through 64-pixel windows that slide over x 160..287, so the strip repeats every 32 pixels.
    AddRow(r, "logo overlay", 3, 0, 0, 160, 160, 32);
    // The three overlays sit side by side at x 0, 160 and 320 on row 0; the logo lies under the
    // first one at y 32.
    r.push_back({"logo", 0, 32, 160, 32});
    r.push_back({"bands", 160, 32, 128, 8});
    r.push_back({"bands overlay", 160, 40, 128, 8});
    // The player's dragon form, the search light and the rope.
    r.push_back({"dragon head", 0, 64, 48, 48});
    r.push_back({"dragon head flight", 256, 64, 48, 48});
    // Four 32-pixel tail pieces share the head's row at x 48..175; the flight set starts at x 304,
    // right of the flight head at 256.
    AddRow(r, "tail", 4, 48, 64, 32, 32, 32);
    AddRow(r, "tail flight", 4, 304, 64, 32, 32, 32);
    r.push_back({"search light", 192, 64, 48, 96});
    // The rope is drawn as tall as the rope is long less 16; a hook in reach is never more than about 122
    // pixels from the body, so 160 rows leave room.
    AddRow(r, "rope", 4, 128, 96, 16, 16, 160);
    AddRow(r, "cursor", 4, 0, 112, 16, 16, 16);
    for (int row = 0; row < 4; ++row) {
        // Names come out as "hook mark ROW frame I", so "hook mark 2 frame 3" lands at x 96, y
        // 192.
        AddRow(r, "hook mark " + std::to_string(row) + " frame", 4, 0, 128 + 32 * row, 32, 32, 32);
    }
    // The player: walking (frame 0 is also the standing picture) and airborne in both looks, then the same
    // four rows again 128 pixels lower as white hit-flash copies.
    const char* rows[] = {"walk", "air", "walk powered", "air powered"};
    for (int flash = 0; flash < 2; ++flash) {
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string(rows[i]) + (flash ? " flash" : "");
            // Walking rows get 6 frames and airborne rows 8; "air powered flash 7" (i 3, flash 1)
            // lands at x 256 + 224 = 480, y 176 + 96 + 128 = 400.
            AddRow(r, name, i % 2 == 0 ? 6 : 8, 256, 176 + 32 * i + 128 * flash, 32, 32, 32);
        }
    }
    AddRow(r, "hook ring", 4, 0, 256, 32, 32, 32);
    AddRow(r, "burst", 7, 0, 288, 16, 16, 16);
    AddRow(r, "bullet", 2, 0, 304, 16, 16, 16);
    r.push_back({"bullet halo", 32, 304, 16, 16});
    // Status display: panel, the health icon for health 1..4 at 16 * (health + 2), gauge, glow, item icon, label.
    r.push_back({"panel", 0, 320, 48, 16});
    for (int health = 1; health <= 4; ++health) {
        // Health 1 starts at x 48, right after the 48-pixel panel, and health 4 ends at x 112.
        r.push_back({"health " + std::to_string(health), 16 * (health + 2), 320, 16, 16});
    }
    r.push_back({"item icon", 0, 336, 16, 8});
    r.push_back({"gem gauge", 16, 336, 32, 8});
    r.push_back({"gem glow", 16, 344, 32, 8});
    r.push_back({"item label", 48, 336, 32, 8});
    // Options screen.
    r.push_back({"arrow left", 80, 336, 8, 8});
    r.push_back({"arrow right", 88, 336, 8, 8});
    r.push_back({"mode hint", 80, 344, 88, 8});
    // Pick-ups and the off-screen pointers (32 x 80, pointing up, drawn centred on the screen's edge).
    AddRow(r, "item", 2, 0, 368, 32, 32, 32);
    AddRow(r, "heal", 2, 64, 368, 32, 32, 32);
    r.push_back({"pointer far", 0, 400, 32, 80});
    r.push_back({"pointer near", 32, 400, 32, 80});
    // Stone-block gems and debris: they never occur in the score attack and show the title's pictures.
    const int gemKinds[] = {26, 27, 28};
    for (int k = 0; k < 3; ++k) {
        // The sixth field marks these as Shared. The gems at x 176..247, y 0..23 lie inside the
        // second logo overlay, and the glints below them reach into the bands.
        r.push_back({"gem " + std::to_string(gemKinds[k]), 176 + 24 * k, 0, 24, 24, true});
        r.push_back({"gem glint " + std::to_string(gemKinds[k]), 176 + 24 * k, 24, 24, 24, true});
    }
    // Also Shared: the pieces lie in the logo and bands rows at y 32..63, and the trail lies in
    // the first logo overlay.
    r.push_back({"stone piece start", 0, 32, 32, 32, true});
    r.push_back({"stone piece 26", 48, 32, 32, 32, true});
    r.push_back({"stone piece 27", 112, 32, 32, 32, true});
    r.push_back({"stone piece 28", 144, 32, 32, 32, true});
    r.push_back({"stone trail", 112, 0, 32, 32, true});
    return layout;
}

SheetLayout MakeEtcLayout() {
    SheetLayout layout{"graphics/etc.png", 256, 256, {}};
    auto& r = layout.Rects;
    AddRow(r, "ending butterfly", 2, 0, 0, 16, 16, 16);
    AddRow(r, "butterfly", 2, 0, 16, 16, 16, 16);
    AddRow(r, "butterfly flash", 2, 32, 16, 16, 16, 16);
    r.push_back({"door light", 192, 64, 64, 80});
    r.push_back({"lamp blink", 32, 128, 16, 16});
    // Fifteen lamp frames fill x 0..239 of row 160; the four 64 x 80 doors below them end exactly
    // at x 256, the sheet's right edge.
    AddRow(r, "lamp", 15, 0, 160, 16, 16, 16);
    AddRow(r, "door", 4, 0, 176, 64, 64, 80);
    return layout;
}

// A checkerboard under each picture shows which pixels are transparent.
void Checker(Image& page, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // The cells are 4 x 4 pixels, because i / 4 + j / 4 changes parity at every cell
            // boundary; i 0..3 of rows 0..3 is dark and i 4..7 of the same rows is light.
            const bool dark = ((i / 4) + (j / 4)) % 2 == 0;
            page.Set(x + i, y + j, dark ? Rgba{44, 46, 58, 255} : Rgba{60, 62, 76, 255});
        }
    }
}

void DrawScaled(Image& page, const Image& sheet, const SpriteRect& rect, int x, int y, int scale) {
    Checker(page, x, y, rect.W * scale, rect.H * scale);
    // The rectangle is cut out, enlarged by whole pixels and drawn over the checkerboard, so
    // transparent pixels let the pattern show through.
    Image part = ScaleNearest(Crop(sheet, rect.X, rect.Y, rect.W, rect.H), scale);
    BlitOver(page, part, x, y);
}

} // namespace

const SpriteRect& SheetLayout::Find(const std::string& name) const {
    // This is a linear search, and the first rectangle with the name wins.
    for (const SpriteRect& rect : Rects) {
        if (rect.Name == name) {
            return rect;
        }
    }
    throw ContentError(File + " has no rectangle \"" + name + "\"");
}

const SheetLayout& CommonLayout() {
    // The layout is built on first use and shared afterwards, so pointers into Rects, such as
    // those the contact sheet keeps, stay valid.
    static const SheetLayout layout = MakeCommonLayout();
    return layout;
}

const SheetLayout& EtcLayout() {
    static const SheetLayout layout = MakeEtcLayout();
    return layout;
}

void Put(Image& sheet, const SheetLayout& layout, const std::string& name, const Image& picture) {
    const SpriteRect& rect = layout.Find(name);
    // Pictures are never cropped or padded; a size mismatch throws and names both sizes.
    if (picture.Width != rect.W || picture.Height != rect.H) {
        throw ContentError(layout.File + " \"" + name + "\" is " + std::to_string(rect.W) + "x" +
                           std::to_string(rect.H) + ", the picture " + std::to_string(picture.Width) + "x" +
                           std::to_string(picture.Height));
    }
    BlitCopy(sheet, picture, rect.X, rect.Y);
}

SpriteSheets BuildSpriteSheets(const std::filesystem::path& assets) {
    ArtBook art;
    for (const char* file : {"player.txt", "pickups.txt", "ui.txt", "butterflies.txt"}) {
        const std::filesystem::path path = assets / "sprites" / file;
        ArtBook part = ParseArtBook(ReadTextSource(path), path.filename().string());
        // Every file's palettes and arts go into one book. A name already taken by an earlier file
        // throws, so one file cannot quietly replace another's art.
        for (auto& [name, palette] : part.Palettes) {
            if (!art.Palettes.emplace(name, palette).second) {
                throw ContentError(std::string(file) + ": palette \"" + name + "\" is also in another file");
            }
        }
        for (auto& [name, picture] : part.Arts) {
            if (!art.Arts.emplace(name, picture).second) {
                throw ContentError(std::string(file) + ": art \"" + name + "\" is also in another file");
            }
        }
    }
    const std::filesystem::path fontPath = assets / "fonts" / "font8.txt";
    const GlyphSet glyphs = ParseGlyphArt(ReadTextSource(fontPath), fontPath.filename().string());

    SpriteSheets sheets;
    // Each sheet is sized from its layout and painted, and only then does GuardColourKeys run on
    // the finished image.
    sheets.Common = Image(CommonLayout().Width, CommonLayout().Height);
    PaintCommonSheet(sheets.Common, art, glyphs);
    GuardColourKeys(sheets.Common);
    sheets.Etc = Image(EtcLayout().Width, EtcLayout().Height);
    PaintEtcSheet(sheets.Etc, art);
    GuardColourKeys(sheets.Etc);
    return sheets;
}

Image BuildSpriteContactSheet(const SpriteSheets& sheets, const GlyphSet& glyphs) {
    constexpr int PageWidth = 1280;
    constexpr int Scale = 2;
    constexpr Rgba Background{24, 26, 36, 255};
    constexpr Rgba Label{200, 204, 220, 255};
    constexpr Rgba SharedLabel{150, 150, 170, 255};
    struct Item {
        const SheetLayout* Layout;
        const Image* Sheet;
        const SpriteRect* Rect;
        int X, Y, W, H;
    };
    // Lay the rectangles out in rows: each is drawn twice as large under its name.
    std::vector<Item> items;
    std::vector<int> headings; // y of each sheet's heading
    int y = 8;
    // One pass lays out both sheets in turn: a heading, the whole sheet at real size, then its
    // rectangles wrapped into rows. `y` runs on across both sheets and ends as the page height.
    for (const auto& [layout, sheet] : {std::pair{&CommonLayout(), &sheets.Common}, {&EtcLayout(), &sheets.Etc}}) {
        headings.push_back(y);
        y += 16;
        // The whole sheet at its real size first.
        items.push_back({layout, sheet, nullptr, 8, y, sheet->Width, sheet->Height});
        y += sheet->Height + 16;
        int x = 8, rowHeight = 0;
        for (const SpriteRect& rect : layout->Rects) {
            // A cell is as wide as the doubled sprite or its label, whichever is wider, and 12
            // rows taller for the label; a 160 x 32 logo gives a cell at least 320 x 76.
            const int w = std::max(rect.W * Scale, GlyphTextWidth(rect.Name));
            const int h = rect.H * Scale + 12;
            // A row wraps when the next cell would pass the 8-pixel right margin at x 1272, and
            // the new row starts below the tallest cell of the row before.
            if (x + w > PageWidth - 8) {
                x = 8;
                y += rowHeight + 8;
                rowHeight = 0;
            }
            items.push_back({layout, sheet, &rect, x, y, w, h});
            x += w + 8;
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + 24;
    }
    // The page can only be made after the layout pass, because only then is its height known.
    Image page(PageWidth, y, Background);
    for (size_t i = 0; i < headings.size(); ++i) {
        // Headings were pushed in the same order the loop visited the sheets: common first, then
        // etc.
        const SheetLayout& layout = i == 0 ? CommonLayout() : EtcLayout();
        DrawGlyphText(page, glyphs, layout.File, 8, headings[i], Label);
    }
    for (const Item& item : items) {
        // A null Rect marks the whole-sheet entry, which is drawn at real size over the
        // checkerboard.
        if (!item.Rect) {
            Checker(page, item.X, item.Y, item.W, item.H);
            BlitOver(page, *item.Sheet, item.X, item.Y);
            continue;
        }
        // Shared rectangles get the dimmer label, since they show the title's pictures and not
        // their own.
        DrawGlyphText(page, glyphs, item.Rect->Name, item.X, item.Y, item.Rect->Shared ? SharedLabel : Label);
        // The enlarged sprite starts 10 rows below the top of its label.
        DrawScaled(page, *item.Sheet, *item.Rect, item.X, item.Y + 10, Scale);
    }
    return page;
}

void AddSpriteJobs(const std::filesystem::path& assets, JobList& jobs) {
    // The lambda keeps its own copy of `assets`, so the job can run after this function has
    // returned.
    jobs.push_back({"sprites", [assets] {
                        const SpriteSheets sheets = BuildSpriteSheets(assets);
                        const std::filesystem::path fontPath = assets / "fonts" / "font8.txt";
                        // The font is read again here because BuildSpriteSheets does not return
                        // the glyphs it parsed.
                        const GlyphSet glyphs = ParseGlyphArt(ReadTextSource(fontPath), "font8.txt");
                        return std::vector<OutputFile>{
                            {CommonLayout().File, EncodePng(sheets.Common)},
                            {EtcLayout().File, EncodePng(sheets.Etc)},
                            {"review/sprites.png", EncodePng(BuildSpriteContactSheet(sheets, glyphs))},
                        };
                    }});
}

} // namespace content
