/*
 * Loads six font sheets and draws text from them, one glyph per cell of an eight-column grid that
 * starts at code 33. LoadFonts must fill FontSheets before anything is drawn. DrawString8 places
 * one 8-pixel cell per byte. DrawStringW, and DrawStringCentered through it, place one cell per
 * UTF-8 character by skipping continuation bytes. DrawNumber turns a value into a fixed-width
 * string for DrawString8, and DrawNumberCentered picks that width and its position.
 */
#include "core/Text.h"

#include "platform/Platform.h"

int32_t FontSheets[FontCount];

namespace {

constexpr const char* FontPaths[FontCount] = {
    "./graphics/font8.png",      "./graphics/font16.png", "./graphics/font16_edge.png",
    "./graphics/font8_edge.png", "./graphics/font24.png", "./graphics/font24_edge.png",
};
// The failure code names the first sheet that failed in this load order, not in index order.
constexpr int LoadOrder[FontCount] = {0, 3, 1, 2, 4, 5};
// A sheet that keeps failing uses up the retries left for the sheets after it.
constexpr int LoadAttempts = 18; // shared by all six sheets
constexpr int CentredLimit = 160;
constexpr int TallFont = 3;
constexpr int TallFontHalfOffset = 64; // the upper halves of font 3 sit right of the lower halves

constexpr int FirstGlyph = 33;
constexpr int LastGlyph = 96;

int CellSize(int font) {
    switch (font) {
    case 1:
    case 2:
        return 16;
    case 4:
    case 5:
        return 24;
    default:
        return 8;
    }
}

bool HasGlyph(int code) {
    return code >= FirstGlyph && code <= LastGlyph;
}

void DrawGlyph(int code, int x, int y, int font, int srcOffsetX) {
    int d = CellSize(font);
    int cell = code - FirstGlyph;
    // Example: 'A' (65) is cell 32, which is column 0 of row 4, so font 1 reads it from (0, 64).
    DrawImageRect(x, y, cell % 8 * d + srcOffsetX, cell / 8 * d, d, d, FontSheets[font], 1, 0);
}

bool IsContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Characters, not bytes: a multi-byte UTF-8 sequence takes one place like any other character.
int CountCharacters(const char* text, int limit) {
    int n = 0;
    // Counting stops at limit, so a long text is not scanned to its end.
    for (const char* p = text; *p && n < limit; ++p)
        if (!IsContinuationByte(static_cast<unsigned char>(*p)))
            ++n;
    return n;
}

} // namespace

int LoadFonts() {
    int attempts = 0;
    for (int font : LoadOrder) {
        // A sheet loaded earlier is released before it is loaded again.
        if (FontSheets[font] != 0)
            ReleaseHandle(FontSheets[font]);
        int handle = -1;
        while (handle == -1 && attempts < LoadAttempts) {
            handle = LoadImageFile(FontPaths[font]);
            ++attempts;
        }
        FontSheets[font] = handle;
        // Sheets loaded before this one stay loaded, and this one is left at -1.
        if (handle == -1)
            return -(font + 1);
    }
    return 0;
}

void DrawString8(const char* text, int x, int y) {
    for (int i = 0; text[i]; ++i) {
        // The cast is signed: bytes of 128 and up become negative and match no glyph, so each byte
        // of a multi-byte character leaves its own blank cell.
        int code = static_cast<signed char>(text[i]);
        if (HasGlyph(code))
            DrawGlyph(code, x + 8 * i, y, 0, 0);
    }
}

void DrawStringW(const char* text, int x, int y, int font, int spacing) {
    if (font < 0 || font >= FontCount)
        return;
    int step = CellSize(font) + spacing;
    // Starts at -1 so the first character lands at x.
    int i = -1;
    for (const char* p = text; *p; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        if (IsContinuationByte(byte))
            continue;
        ++i;
        if (!HasGlyph(byte))
            continue;
        int gx = x + i * step;
        DrawGlyph(byte, gx, y, font, 0);
        if (font == TallFont)
            DrawGlyph(byte, gx, y - 8, font, TallFontHalfOffset);
    }
}

bool DrawStringCentered(const char* text, int x1, int x2, int y, int font, int spacing) {
    int n = CountCharacters(text, CentredLimit);
    if (n >= CentredLimit)
        return false;
    int d = CellSize(font);
    // Example: "GAME" in font 1 with spacing 0, centred between 0 and 512, starts at 256 - 32 =
    // 224.
    DrawStringW(text, x1 + (x2 - x1) / 2 - (n * (d + spacing)) / 2 + spacing / 2, y, font, spacing);
    return true;
}

void DrawNumber(int value, int digits, int x, int y, char pad) {
    if (digits < 1)
        return;
    // Capped so the digits and the terminator fit in text[256].
    if (digits > 255)
        digits = 255;
    // Clamped into what the digits can show, so a damaged stored score cannot produce codes past '9'.
    int64_t largest = 1;
    // Multiplying stops once largest passes INT32_MAX, so a large digit count cannot overflow.
    // Example: 3 digits give 1000, so at most 999 is shown.
    for (int i = 0; i < digits && largest <= INT32_MAX; ++i)
        largest *= 10;
    int64_t shown = value < 0 ? 0 : value;
    if (shown > largest - 1)
        shown = largest - 1;

    char text[256];
    text[digits] = '\0';
    for (int i = digits - 1; i >= 0; --i) {
        // Example: 42 in 4 digits with pad ' ' gives "  42", and 0 still shows a single '0'.
        if (shown > 0 || i == digits - 1)
            text[i] = char('0' + shown % 10);
        else
            text[i] = pad;
        shown /= 10;
    }
    DrawString8(text, x, y);
}

void DrawNumberCentered(int value, int x1, int x2, int y) {
    // Values of 1000 and up take 3 digits and show 999, and negative values take 1 digit and show
    // 0. Example: 57 between 0 and 100 starts at 50 - 8 = 42.
    int digits = value < 10 ? 1 : value < 100 ? 2 : 3;
    DrawNumber(value, digits, x1 + (x2 - x1) / 2 - 4 * digits, y, ' ');
}
