/*
 * Parses a text book of named palettes and indexed pixel art, renders art through a palette into
 * RGBA images, and transforms images. ParseArtBook reads line by line: a palette heading
 * (optionally copying an earlier palette) is followed by colour lines, and an art heading by rows
 * of one-character cells that run until a blank line or the next heading. ArtBook looks both up by
 * name, and RenderArt maps each cell to its colour, leaving '.' untouched. The remaining functions
 * return new images, except the blits and GuardColourKeys, which change their destination in
 * place.
 */
#include "tools/PixelArt.h"

#include "tools/Content.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace content {

// Uses find so a missing name throws a ContentError naming it, instead of inserting an empty entry
// as operator[] would.
const IndexedArt& ArtBook::Art(const std::string& name) const {
    const auto found = Arts.find(name);
    if (found == Arts.end()) {
        throw ContentError("no art named \"" + name + "\"");
    }
    return found->second;
}

const Palette& ArtBook::Colours(const std::string& name) const {
    const auto found = Palettes.find(name);
    if (found == Palettes.end()) {
        throw ContentError("no palette named \"" + name + "\"");
    }
    return found->second;
}

// The two names also label any render error, e.g. "tree in palette dusk".
Image ArtBook::Render(const std::string& art, const std::string& palette) const {
    return RenderArt(Art(art), Colours(palette), art + " in palette " + palette);
}

namespace {

// Splits on any run of whitespace.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Accepts one to three decimal digits with a value of 0..255, with no sign or spaces: "256" fails
// the range check and "0255" fails on length. On failure `value` is left unchanged.
bool ParseByte(const std::string& word, uint8_t& value) {
    if (word.empty() || word.size() > 3) {
        return false;
    }
    int v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    if (v > 255) {
        return false;
    }
    value = uint8_t(v);
    return true;
}

} // namespace

ArtBook ParseArtBook(const std::string& text, const std::string& source) {
    ArtBook book;
    std::istringstream lines(text);
    std::string line;
    // Counts lines from 1 so `fail` can report source:line.
    int number = 0;
    // Both point at entries inside `book`, and at most one is set at a time: a palette heading
    // clears `art` through finishArt, and an art heading clears `palette`.
    Palette* palette = nullptr;
    IndexedArt* art = nullptr;
    std::string artName;
    auto fail = [&](const std::string& what) {
        throw ContentError(source + ":" + std::to_string(number) + ": " + what);
    };
    // Runs on a blank line, on every heading and at the end of input, so an art always ends at one
    // of those, and one that got no rows is an error.
    auto finishArt = [&] {
        if (art && art->Height == 0) {
            fail("art \"" + artName + "\" has no rows");
        }
        art = nullptr;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Trailing carriage returns, spaces and tabs are dropped, so CRLF files and trailing
        // blanks parse alike, and a line of blanks only becomes empty.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        // A comment needs '#' in the first column, so an art row cannot start with '#'.
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        if (line.empty()) {
            // A blank line ends the current art but not the current palette, so a palette's colour
            // lines may be split by blank lines.
            finishArt();
            continue;
        }
        // The line is non-empty after trimming, so `words` has at least one entry.
        const std::vector<std::string> words = Words(line);
        // Headings are tested before art rows, so a row spelled "palette" or "art" is read as a
        // heading.
        if (words[0] == "palette") {
            finishArt();
            // Accepted forms: two words, or four with ':' third, e.g. "palette dark : base".
            if (words.size() != 2 && !(words.size() == 4 && words[2] == ":")) {
                fail("expected \"palette NAME\" or \"palette NAME : BASE\"");
            }
            if (book.Palettes.count(words[1])) {
                fail("palette \"" + words[1] + "\" given twice");
            }
            Palette start;
            if (words.size() == 4) {
                const auto base = book.Palettes.find(words[3]);
                if (base == book.Palettes.end()) {
                    fail("base palette \"" + words[3] + "\" must come first");
                }
                start = base->second;
            }
            // The new palette starts as a copy of its base, so its colour lines override single
            // entries without touching the base.
            palette = &(book.Palettes[words[1]] = start);
            continue;
        }
        if (words[0] == "art") {
            finishArt();
            if (words.size() != 2) {
                fail("expected \"art NAME\"");
            }
            if (book.Arts.count(words[1])) {
                fail("art \"" + words[1] + "\" given twice");
            }
            artName = words[1];
            art = &book.Arts[artName];
            // Starting an art ends the palette's colour lines; colours given after the art's rows
            // need a new palette heading.
            palette = nullptr;
            continue;
        }
        if (art) {
            // A row is one word, and each character is a cell, with '.' for transparent.
            if (line.find_first_of(" \t") != std::string::npos) {
                fail("a row of art has no blanks");
            }
            // The first row fixes the width, and every later row must match it.
            if (art->Height > 0 && int(line.size()) != art->Width) {
                fail("rows of art \"" + artName + "\" differ in width");
            }
            art->Width = int(line.size());
            // Cells are appended row after row.
            art->Cells.insert(art->Cells.end(), line.begin(), line.end());
            ++art->Height;
            continue;
        }
        if (palette) {
            Rgba colour{0, 0, 0, 255};
            // One-character key, then R G B and an optional A, each 0..255; alpha stays 255 when
            // omitted, so "g 0 128 0" is opaque green.
            if (words[0].size() != 1 || (words.size() != 4 && words.size() != 5) || !ParseByte(words[1], colour.R) ||
                !ParseByte(words[2], colour.G) || !ParseByte(words[3], colour.B) ||
                (words.size() == 5 && !ParseByte(words[4], colour.A))) {
                fail("expected \"C R G B [A]\" with values 0..255");
            }
            // '.' is reserved because RenderArt skips it before any palette lookup; any other key
            // given again replaces its earlier colour.
            if (words[0][0] == '.') {
                fail("'.' is transparent and takes no colour");
            }
            (*palette)[words[0][0]] = colour;
            continue;
        }
        // Any other line outside an art or palette is an error, including colour lines after an
        // art's rows.
        fail("expected \"palette\" or \"art\"");
    }
    finishArt();
    return book;
}

// '.' cells are left as the new Image made them; any other character missing from the palette
// throws, naming `what`.
Image RenderArt(const IndexedArt& art, const Palette& palette, const std::string& what) {
    Image image(art.Width, art.Height);
    for (int y = 0; y < art.Height; ++y) {
        for (int x = 0; x < art.Width; ++x) {
            const char c = art.At(x, y);
            if (c == '.') {
                continue;
            }
            const auto found = palette.find(c);
            if (found == palette.end()) {
                throw ContentError(what + ": no colour for '" + std::string(1, c) + "'");
            }
            image.At(x, y) = found->second;
        }
    }
    return image;
}

namespace {

// Straight-alpha source-over in integers: the result alpha is a = over.A + under.A * (255 -
// over.A) / 255, and each channel is the alpha-weighted sum divided by a. Over alpha 128 on an
// opaque pixel gives a = 128 + 127 = 255. An opaque top or an empty bottom simply takes the top,
// unless the top is fully clear.
Rgba Over(const Rgba& under, const Rgba& over) {
    if (over.A == 255 || under.A == 0) {
        return over.A == 0 ? under : over;
    }
    if (over.A == 0) {
        return under;
    }
    const int a = over.A + under.A * (255 - over.A) / 255;
    auto mix = [&](int o, int u) { return uint8_t((o * over.A + u * under.A * (255 - over.A) / 255) / a); };
    return {mix(over.R, under.R), mix(over.G, under.G), mix(over.B, under.B), uint8_t(a)};
}

} // namespace

void BlitOver(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.Height; ++y) {
        for (int x = 0; x < src.Width; ++x) {
            // Source pixels landing outside dst are skipped, so negative or overhanging offsets
            // are allowed.
            if (dst.Contains(dx + x, dy + y)) {
                Rgba& d = dst.At(dx + x, dy + y);
                d = Over(d, src.At(x, y));
            }
        }
    }
}

// Copies every source pixel as it is, alpha included, replacing what lies underneath instead of
// blending.
void BlitCopy(Image& dst, const Image& src, int dx, int dy) {
    BlitRect(dst, src, 0, 0, src.Width, src.Height, dx, dy);
}

void BlitRect(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Parts of the rectangle outside src are skipped, leaving the destination unchanged
            // there.
            if (src.Contains(sx + x, sy + y)) {
                dst.Set(dx + x, dy + y, src.At(sx + x, sy + y));
            }
        }
    }
}

// Parts of the rectangle outside src stay as the new Image made them, so a crop may reach past the
// edges.
Image Crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    BlitRect(out, src, x, y, w, h, 0, 0);
    return out;
}

Image MirrorX(const Image& src) {
    Image out(src.Width, src.Height);
    for (int y = 0; y < src.Height; ++y) {
        for (int x = 0; x < src.Width; ++x) {
            out.At(src.Width - 1 - x, y) = src.At(x, y);
        }
    }
    return out;
}

Image RotateQuarter(const Image& src, int quarters) {
    // Normalises to 0..3, so -1 becomes 3 and 5 becomes 1.
    quarters = ((quarters % 4) + 4) % 4;
    Image out = src;
    for (int q = 0; q < quarters; ++q) {
        Image turned(out.Height, out.Width);
        for (int y = 0; y < out.Height; ++y) {
            for (int x = 0; x < out.Width; ++x) {
                // One clockwise turn with y pointing down: (x, y) goes to (H - 1 - y, x), so the
                // top-left pixel ends at the top-right, and width and height swap.
                turned.At(out.Height - 1 - y, x) = out.At(x, y);
            }
        }
        out = turned;
    }
    return out;
}

// Each pixel becomes 2 x 2. A corner takes a neighbour's colour only when the two neighbours
// beside that corner agree and the pixel is not on a straight run (b differs from h and d from f),
// which rounds diagonal steps. Edges repeat the border pixels through the clamped lookup.
Image Scale2x(const Image& src) {
    Image out(src.Width * 2, src.Height * 2);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, src.Width - 1);
        y = std::clamp(y, 0, src.Height - 1);
        return src.At(x, y);
    };
    for (int y = 0; y < src.Height; ++y) {
        for (int x = 0; x < src.Width; ++x) {
            const Rgba e = src.At(x, y);
            const Rgba b = at(x, y - 1), d = at(x - 1, y), f = at(x + 1, y), h = at(x, y + 1);
            Rgba e0 = e, e1 = e, e2 = e, e3 = e;
            if (!(b == h) && !(d == f)) {
                e0 = d == b ? d : e;
                e1 = b == f ? f : e;
                e2 = d == h ? d : e;
                e3 = h == f ? f : e;
            }
            out.At(2 * x, 2 * y) = e0;
            out.At(2 * x + 1, 2 * y) = e1;
            out.At(2 * x, 2 * y + 1) = e2;
            out.At(2 * x + 1, 2 * y + 1) = e3;
        }
    }
    return out;
}

// Integer division maps each output pixel back to its source pixel: a factor of 3 repeats each
// pixel 3 x 3.
Image ScaleNearest(const Image& src, int factor) {
    Image out(src.Width * factor, src.Height * factor);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            out.At(x, y) = src.At(x / factor, y / factor);
        }
    }
    return out;
}

Image RotateSmooth(const Image& src, double radians, int w, int h) {
    // Three Scale2x passes give an image 8 times larger, so sampling it at q * 8 picks up the
    // smoothed edges instead of hard nearest-neighbour steps.
    const Image big = Scale2x(Scale2x(Scale2x(src)));
    Image out(w, h);
    const double c = std::cos(radians), s = std::sin(radians);
    const double scx = src.Width / 2.0, scy = src.Height / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Centre of the output pixel relative to the output's centre, turned back into the source.
            const double px = x + 0.5 - w / 2.0, py = y + 0.5 - h / 2.0;
            // Inverse rotation of the output offset, placed about the source centre. With radians
            // 0 and w, h equal to the source size, q is the pixel centre itself, e.g. (0.5, 0.5).
            const double qx = c * px + s * py + scx, qy = -s * px + c * py + scy;
            const int bx = int(std::floor(qx * 8.0)), by = int(std::floor(qy * 8.0));
            // Points outside the source stay as the new Image made them, so w and h may exceed the
            // source size to leave room for the corners.
            if (big.Contains(bx, by)) {
                out.At(x, y) = big.At(bx, by);
            }
        }
    }
    return out;
}

// Every pixel with any alpha takes `colour`; keepAlpha keeps the source alpha so soft edges stay
// soft, and otherwise the colour's own alpha applies everywhere.
Image Silhouette(const Image& src, Rgba colour, bool keepAlpha) {
    Image out(src.Width, src.Height);
    for (size_t i = 0; i < src.Pixels.size(); ++i) {
        if (src.Pixels[i].A > 0) {
            out.Pixels[i] = colour;
            if (keepAlpha) {
                out.Pixels[i].A = src.Pixels[i].A;
            }
        }
    }
    return out;
}

Image Outlined(const Image& src, Rgba colour, bool diagonal) {
    Image out = src;
    for (int y = 0; y < src.Height; ++y) {
        for (int x = 0; x < src.Width; ++x) {
            if (src.At(x, y).A > 0) {
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    // Skips the pixel itself and, unless `diagonal`, the four corner neighbours.
                    if ((dx != 0 && dy != 0 && !diagonal) || (dx == 0 && dy == 0)) {
                        continue;
                    }
                    // Neighbours are read from src, not out, so outline pixels just added never
                    // spread the outline further.
                    near = src.Contains(x + dx, y + dy) && src.At(x + dx, y + dy).A > 0;
                }
            }
            if (near) {
                out.At(x, y) = colour;
            }
        }
    }
    return out;
}

bool UsesColourKey(const Rgba& p) {
    // Matches visible pixels whose RGB is exactly black or exactly pure green, whatever their
    // non-zero alpha.
    return p.A > 0 && p.R == 0 && p.B == 0 && (p.G == 0 || p.G == 255);
}

void GuardColourKeys(Image& image) {
    for (Rgba& p : image.Pixels) {
        if (p.A == 0) {
            // Fully transparent pixels are zeroed in every channel, so their hidden RGB never
            // reaches the output.
            p = {};
        } else if (UsesColourKey(p)) {
            p.B = 8; // pure black becomes (0,0,8), pure green (0,255,8): the same to the eye, never the key
        }
    }
}

} // namespace content
