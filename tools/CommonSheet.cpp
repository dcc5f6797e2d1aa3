// Paints "graphics/common.png": hand-made art from assets/sprites where a figure needs it, the rest (light,
// rope, rings, bursts, gauges, logo) drawn here from shapes so that its geometry matches the game's use exactly.
#include "tools/SheetPainting.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr Rgba White{255, 255, 255, 255};

void ThickLine(Image& image, double x0, double y0, double x1, double y1, double radius, Rgba colour) {
    const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) * 4));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        FillDisc(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, colour);
    }
}

// ---- The player ----------------------------------------------------------------------------------------------

struct Foot {
    double X;
    double Lift;
};

struct LegPose {
    Foot Near, Far;
    int Bob; // the body sinks on the long strides
};

// Frame 0 is also the standing picture, so both feet are planted in it.
const LegPose WalkPoses[6] = {
    {{17.5, 0}, {14.0, 0}, 0}, {{20.0, 1}, {12.5, 0}, 0}, {{21.5, 0}, {11.0, 0}, 1},
    {{16.5, 0}, {15.5, 2}, 0}, {{12.5, 0}, {19.5, 1}, 0}, {{11.0, 0}, {21.0, 0}, 1},
};

void DrawLeg(Image& cell, double hipX, double hipY, Foot foot, Rgba trousers, Rgba boot) {
    const double ankleY = 29.5 - foot.Lift;
    const double kneeX = (hipX + foot.X) / 2 + 1.0, kneeY = (hipY + ankleY) / 2;
    ThickLine(cell, hipX, hipY, kneeX, kneeY, 1.3, trousers);
    ThickLine(cell, kneeX, kneeY, foot.X, ankleY - 0.5, 1.3, trousers);
    const int bx = int(std::floor(foot.X - 1.5)), by = int(std::floor(ankleY - 0.5));
    FillRect(cell, bx, by, 5, 2, boot);
    FillRect(cell, bx, by - 1, 3, 1, boot);
}

Image PlayerWalk(const ArtBook& art, const std::string& palette, int frame) {
    const Palette& colours = art.Colours(palette);
    const LegPose& pose = WalkPoses[frame];
    Image cell(32, 32);
    const double hipY = 25.0 + pose.Bob;
    DrawLeg(cell, 14.0, hipY, pose.Far, colours.at('P'), colours.at('B'));
    DrawLeg(cell, 17.5, hipY, pose.Near, colours.at('p'), colours.at('b'));
    BlitOver(cell, art.Render("player_upper", palette), 0, 6 + pose.Bob);
    return Outlined(cell, Ink, false);
}

// The airborne and swinging pictures are one tucked somersault, turned clockwise 45 degrees a frame about the
// body's centre (16, 16), which is also the point the rope pulls on.
Image PlayerAir(const ArtBook& art, const std::string& palette, int frame) {
    const Image tuck = art.Render("player_tuck", palette);
    return Outlined(RotateSmooth(tuck, frame * Pi / 4, 32, 32), Ink, false);
}

void PaintPlayer(Image& sheet, const ArtBook& art) {
    const SheetLayout& layout = CommonLayout();
    struct Look {
        const char* Palette;
        const char* Suffix;
    };
    for (const Look look : {Look{"normal", ""}, Look{"powered", " powered"}}) {
        for (int i = 0; i < 6; ++i) {
            const Image picture = PlayerWalk(art, look.Palette, i);
            Put(sheet, layout, std::string("walk") + look.Suffix + " " + std::to_string(i), picture);
            Put(sheet, layout, std::string("walk") + look.Suffix + " flash " + std::to_string(i),
                Silhouette(picture, White));
        }
        for (int i = 0; i < 8; ++i) {
            const Image picture = PlayerAir(art, look.Palette, i);
            Put(sheet, layout, std::string("air") + look.Suffix + " " + std::to_string(i), picture);
            Put(sheet, layout, std::string("air") + look.Suffix + " flash " + std::to_string(i),
                Silhouette(picture, White));
        }
    }
}

// ---- Dragon form ---------------------------------------------------------------------------------------------

// A tail segment, drawn additively: a glowing chevron of scales pointing up (the way it moves), smaller for the
// segments further from the head.
Image TailSegment(int index, bool flight) {
    Image cell(32, 32);
    const Rgba outer = flight ? Rgba{200, 110, 30, 255} : Rgba{30, 120, 100, 255};
    const Rgba middle = flight ? Rgba{255, 190, 80, 255} : Rgba{70, 200, 150, 255};
    const Rgba core = flight ? Rgba{255, 250, 210, 255} : Rgba{190, 255, 220, 255};
    const double size = 11.0 - 2.0 * index;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = std::abs(x + 0.5 - 16), dy = y + 0.5 - 16;
            // A leaf shape: wide in the middle, pointed at the top, rounder below.
            const double halfWidth = size * 0.75 * std::sqrt(std::max(0.0, 1 - (dy / size) * (dy / size)));
            const double point = dy < 0 ? halfWidth * (1 + dy / (size * 1.15)) : halfWidth;
            if (std::abs(dy) > size || dx > point) {
                continue;
            }
            const double edge = point - dx;
            Rgba c = edge < 1.5 ? outer : edge < 3.5 ? middle : core;
            // Scales: a darker chevron every four rows.
            if (edge >= 1.5 && int(std::floor(y + dx * 0.6)) % 4 == 0) {
                c = Mix(c, outer, 0.5);
            }
            cell.At(x, y) = c;
        }
    }
    // Two fins that trail behind.
    const int fin = int(size * 0.6);
    DrawLine(cell, 16 - fin, 16 + fin / 2, 16 - fin - 3, 16 + fin + 3, outer);
    DrawLine(cell, 16 + fin - 1, 16 + fin / 2, 16 + fin + 2, 16 + fin + 3, outer);
    return cell;
}

void PaintDragon(Image& sheet, const ArtBook& art) {
    const SheetLayout& layout = CommonLayout();
    Put(sheet, layout, "dragon head", Outlined(Scale2x(art.Render("dragon_head", "dragon")), Ink, false));
    Put(sheet, layout, "dragon head flight", Outlined(Scale2x(art.Render("dragon_head", "dragon_flight")), Ink, false));
    for (int i = 0; i < 4; ++i) {
        Put(sheet, layout, "tail " + std::to_string(i), TailSegment(i, false));
        Put(sheet, layout, "tail flight " + std::to_string(i), TailSegment(i, true));
    }
}

// ---- Hook: search light, target mark, rope, ring ------------------------------------------------------------

// The left half of the cone: a rectangle over a quarter disc whose centre is the right edge's middle. It is drawn
// additively at a low alpha over the scene: brightest at the player's head (bottom right), fading upward and
// outward in bands, with a faint rim that shows the cone's edge.
Image SearchLight() {
    Image light(48, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 48; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = std::hypot(px - 48, py - 48);
            if (y >= 48 && d >= 48) {
                continue;
            }
            const double rim = y >= 48 ? 48 - d : std::min(px, py);
            const double fromHead = std::hypot(px - 48, py - 96) / 100.0;
            double level = 0.12 + 0.5 * std::max(0.0, 1.0 - fromHead);
            level = std::floor(level * 8) / 8; // banded, like the rest of the pixel art
            if (rim < 1.5) {
                level = std::max(level, 0.45);
            }
            light.At(x, y) = Scaled(Rgba{255, 244, 200, 255}, level);
        }
    }
    return light;
}

// Four corner brackets that turn a quarter turn over the four frames; the four rows are drawn on top of each
// other at falling alphas, each a little wider, so the mark pulses outward.
Image HookMark(int row, int frame) {
    Image cell(32, 32);
    const Rgba colours[] = {{255, 255, 210, 255}, {255, 220, 90, 255}, {255, 150, 60, 255}, {230, 80, 60, 255}};
    const double radius = 8.0 + 2.0 * row;
    const double turn = frame * Pi / 8;
    for (int corner = 0; corner < 4; ++corner) {
        const double a = turn + corner * Pi / 2 + Pi / 4;
        const double cx = 16 + std::sin(a) * radius, cy = 16 - std::cos(a) * radius;
        // Each bracket is an L whose two strokes run back toward the centre's sides.
        for (int side = -1; side <= 1; side += 2) {
            const double len = row == 3 ? 1.5 : 4.0;
            const double ex = cx + std::sin(a + Pi + side * Pi / 4) * len;
            const double ey = cy - std::cos(a + Pi + side * Pi / 4) * len;
            ThickLine(cell, cx, cy, ex, ey, row == 0 ? 0.9 : 0.6, colours[row]);
        }
    }
    if (row == 0) {
        FillDisc(cell, 16, 16, 1.6, colours[0]);
    }
    return cell;
}

// A braided cord, 4 pixels wide in the middle of the 16-pixel strip; the twist moves one pixel a frame.
Image RopeStrip(int frame) {
    Image strip(16, 160);
    const Rgba light{236, 214, 150, 255}, dark{168, 124, 74, 255}, edge{70, 44, 36, 255};
    for (int y = 0; y < 160; ++y) {
        strip.At(6, y) = edge;
        strip.At(11, y) = edge;
        for (int x = 7; x <= 10; ++x) {
            const int twist = (y + frame + (x - 7)) / 2 % 2;
            strip.At(x, y) = twist ? light : dark;
        }
    }
    return strip;
}

// The grapple at the hook point: a steel ring with three claws turning 30 degrees a frame (a third of a turn
// over the four frames, which brings the claws back where they started).
Image HookRing(int frame) {
    Image cell(32, 32);
    const Rgba steel{200, 214, 230, 255}, dark{90, 100, 130, 255}, glint{255, 255, 255, 255};
    FillRing(cell, 16, 16, 3.2, 6.4, dark);
    FillRing(cell, 16, 16, 3.8, 5.8, steel);
    for (int claw = 0; claw < 3; ++claw) {
        const double a = frame * Pi / 6 + claw * 2 * Pi / 3;
        const double sx = 16 + std::sin(a) * 6, sy = 16 - std::cos(a) * 6;
        const double ex = 16 + std::sin(a) * 11, ey = 16 - std::cos(a) * 11;
        const double tx = 16 + std::sin(a + 0.5) * 12, ty = 16 - std::cos(a + 0.5) * 12;
        ThickLine(cell, sx, sy, ex, ey, 1.2, dark);
        ThickLine(cell, ex, ey, tx, ty, 1.0, dark);
        ThickLine(cell, sx, sy, ex, ey, 0.6, steel);
    }
    cell.Set(14, 12, glint);
    cell.Set(13, 13, glint);
    return Outlined(cell, Ink, false);
}

// ---- Bursts and bullets ---------------------------------------------------------------------------------------

Image Burst(int frame) {
    Image cell(16, 16);
    const Rgba white{255, 255, 240, 255}, yellow{255, 230, 110, 255}, orange{255, 150, 50, 255}, red{210, 60, 40, 255};
    const double c = 8.0;
    switch (frame) {
    case 0:
        FillDisc(cell, c, c, 2.5, yellow);
        FillDisc(cell, c, c, 1.5, white);
        break;
    case 1:
        FillDisc(cell, c, c, 4.5, orange);
        FillDisc(cell, c, c, 3.5, yellow);
        FillDisc(cell, c, c, 2.0, white);
        break;
    case 2:
        FillDisc(cell, c, c, 6.0, orange);
        FillDisc(cell, c, c, 4.5, yellow);
        FillDisc(cell, c, c, 2.5, white);
        break;
    case 3:
        FillRing(cell, c, c, 4.5, 7.0, orange);
        FillDisc(cell, c, c, 4.5, yellow);
        FillDisc(cell, c, c, 2.0, white);
        break;
    case 4:
        FillRing(cell, c, c, 5.5, 7.5, red);
        FillRing(cell, c, c, 4.0, 5.5, orange);
        FillDisc(cell, c, c, 2.0, yellow);
        break;
    default: {
        // Sparks flying out, fewer and dimmer on the last frame.
        const int count = frame == 5 ? 8 : 5;
        const double radius = frame == 5 ? 6.0 : 7.0;
        for (int i = 0; i < count; ++i) {
            const double a = i * 2 * Pi / count + frame;
            const int x = int(c + std::sin(a) * radius), y = int(c - std::cos(a) * radius);
            cell.Set(x, y, frame == 5 ? orange : red);
            if (frame == 5) {
                cell.Set(int(c + std::sin(a) * (radius - 2)), int(c - std::cos(a) * (radius - 2)), yellow);
            }
        }
        break;
    }
    }
    return cell;
}

Image Bullet(int frame) {
    Image cell(16, 16);
    const Rgba rim = frame == 0 ? Rgba{200, 40, 170, 255} : Rgba{255, 90, 200, 255};
    const Rgba body = frame == 0 ? Rgba{255, 110, 220, 255} : Rgba{255, 190, 240, 255};
    FillDisc(cell, 8, 8, 4.6, rim);
    FillDisc(cell, 8, 8, 3.4, body);
    FillDisc(cell, 7.5, 7.5, frame == 0 ? 1.5 : 2.2, White);
    return cell;
}

// Drawn subtractively under the bullet: the brighter a pixel, the darker the spot it leaves.
Image BulletHalo() {
    Image cell(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
            if (d < 7.5) {
                const double level = std::floor((1.0 - d / 7.5) * 4 + 1) / 4;
                cell.At(x, y) = Scaled(Rgba{230, 240, 160, 255}, level);
            }
        }
    }
    return cell;
}

// ---- Pick-ups and pointers ------------------------------------------------------------------------------------

Image Centred(const Image& picture, int w, int h) {
    Image cell(w, h);
    BlitOver(cell, picture, (w - picture.Width) / 2, (h - picture.Height) / 2);
    return cell;
}

// The second frame of a pick-up: the same picture a little brighter, with a sparkle at its upper right.
Image Sparkled(const Image& picture) {
    Image out = picture;
    for (Rgba& p : out.Pixels) {
        if (p.A > 0 && !(p == Ink)) {
            p = Mix(p, White, 0.3);
        }
    }
    const Rgba spark{255, 255, 255, 255};
    for (int d = -2; d <= 2; ++d) {
        out.Set(24 + d, 7, spark);
        out.Set(24, 7 + d, spark);
    }
    return out;
}

// The off-screen pointer: pointing up, its picture in the lower half, since it is drawn centred on the screen's
// edge with the upper half beyond it.
Image Pointer(bool nearby) {
    Image cell(32, 80);
    const Rgba fill = nearby ? Rgba{255, 230, 90, 255} : Rgba{230, 140, 60, 255};
    const Rgba shade = nearby ? Rgba{230, 160, 40, 255} : Rgba{170, 90, 40, 255};
    const int tip = 41, base = nearby ? 55 : 53, half = nearby ? 10 : 8;
    for (int y = tip; y <= base; ++y) {
        const double w = double(y - tip) / (base - tip) * half;
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16;
            if (std::abs(dx) <= w + 0.5) {
                cell.At(x, y) = dx > 0 ? shade : fill;
            }
        }
    }
    const int shaftHalf = nearby ? 3 : 2, shaftEnd = nearby ? 68 : 63;
    FillRect(cell, 16 - shaftHalf, base + 1, shaftHalf, shaftEnd - base, fill);
    FillRect(cell, 16, base + 1, shaftHalf, shaftEnd - base, shade);
    if (nearby) {
        // The near pointer carries a second chevron: closer, more urgent.
        for (int i = 0; i < 6; ++i) {
            cell.Set(16 - 6 + i, 74 - i, fill);
            cell.Set(16 + 5 - i, 74 - i, shade);
            cell.Set(16 - 6 + i, 75 - i, fill);
            cell.Set(16 + 5 - i, 75 - i, shade);
        }
    }
    return Outlined(cell, Ink, true);
}

// ---- Status display --------------------------------------------------------------------------------------------

const Rgba PanelDark{22, 26, 52, 255};
const Rgba PanelEdge{96, 110, 170, 255};
const Rgba PanelLight{150, 170, 230, 255};

// The health slot on the left (16 x 16), the time's place on the upper right with a small clock, the gauge's
// trough on the lower right.
Image Panel() {
    Image panel(48, 16);
    FillRect(panel, 0, 0, 48, 16, PanelDark);
    FillRect(panel, 1, 0, 46, 1, PanelEdge);
    FillRect(panel, 1, 15, 46, 1, PanelEdge);
    FillRect(panel, 0, 1, 1, 14, PanelEdge);
    FillRect(panel, 47, 1, 1, 14, PanelEdge);
    FillRect(panel, 15, 1, 1, 14, PanelEdge);
    FillRing(panel, 8, 8, 5.5, 6.6, Rgba{60, 70, 120, 255});
    // Clock: a ring with two hands.
    FillRing(panel, 20.5, 4, 1.6, 2.9, PanelLight);
    panel.Set(20, 3, PanelLight);
    panel.Set(21, 3, PanelLight);
    // Gauge trough.
    FillRect(panel, 16, 8, 32, 7, Rgba{12, 14, 30, 255});
    FillRect(panel, 16, 8, 32, 1, Rgba{60, 70, 120, 255});
    return panel;
}

Image HealthIcon(const ArtBook& art, int health) {
    const Image outline = art.Render("health_heart", "pickup");
    Image icon(16, 16);
    const Rgba full{236, 60, 84, 255}, bright{255, 150, 170, 255}, empty{60, 30, 50, 255};
    // Inside of the outline: scan each row between its first and last ink.
    const int fillFrom = 15 - health * 13 / 4; // rows at or below this are full
    for (int y = 0; y < 16; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < 16; ++x) {
            if (outline.At(x, y).A > 0) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        for (int x = left + 1; left >= 0 && x < right; ++x) {
            if (outline.At(x, y).A == 0) {
                icon.At(x, y) = y >= fillFrom ? full : empty;
            }
        }
    }
    // The two lobes' upper rows have a gap between them; close the middle.
    BlitOver(icon, outline, 0, 0);
    if (health == 4) {
        icon.Set(4, 4, bright);
        icon.Set(3, 5, bright);
        icon.Set(4, 5, bright);
    }
    return icon;
}

Image GemGauge(bool glow) {
    Image gauge(32, 8);
    const Rgba gem{90, 220, 250, 255}, gemShade{40, 130, 200, 255}, shine{230, 255, 255, 255};
    for (int k = 0; k < 10; ++k) {
        const int x = 3 * k + (k >= 5 ? 1 : 0);
        if (glow) {
            FillRect(gauge, x, 1, 2, 6, shine);
        } else {
            FillRect(gauge, x, 1, 2, 6, gem);
            FillRect(gauge, x + 1, 2, 1, 5, gemShade);
            gauge.Set(x, 1, shine);
        }
    }
    if (glow) {
        for (int segment = 0; segment < 2; ++segment) {
            FillRect(gauge, 16 * segment, 0, 15, 1, Rgba{150, 240, 255, 255});
            FillRect(gauge, 16 * segment, 7, 15, 1, Rgba{150, 240, 255, 255});
        }
    }
    return gauge;
}

Image TextPicture(const GlyphSet& glyphs, const std::string& text, Rgba colour, Rgba shadow) {
    Image picture(GlyphTextWidth(text), 8);
    DrawGlyphText(picture, glyphs, text, 1, 1, shadow);
    DrawGlyphText(picture, glyphs, text, 0, 0, colour);
    return picture;
}

Image MenuArrow(bool right) {
    Image cell(8, 8);
    const Rgba fill{255, 230, 120, 255};
    for (int y = 0; y < 7; ++y) {
        const int w = 3 - std::abs(y - 3);
        for (int i = 0; i <= w; ++i) {
            cell.Set(right ? 2 + i : 5 - i, y, fill);
        }
    }
    return Outlined(cell, Ink, false);
}

// ---- Menus ------------------------------------------------------------------------------------------------------

Image Cursor(const ArtBook& art, int frame) {
    const int shift[] = {0, 1, 2, 1};
    Image cell(16, 16);
    Image hand = art.Render("cursor", "cursor");
    BlitOver(cell, hand, shift[frame] - 1, 0);
    // A glint that runs down the pointer.
    const int gy = 4 + 3 * frame;
    for (int x = 0; x < 16; ++x) {
        if (cell.At(x, gy).A > 0 && !(cell.At(x, gy) == art.Colours("cursor").at('k'))) {
            cell.At(x, gy) = White;
        }
    }
    return cell;
}

// ---- Title ---------------------------------------------------------------------------------------------------

// The logo's letters: the 8-pixel font's art enlarged four times with two passes of Scale2x (round diagonals,
// crisp edges), spaced three pixels apart and centred in 160 x 32.
Image LogoLetters(const GlyphSet& glyphs, const std::string& word) {
    constexpr int LetterW = ArtWidth * 4, LetterH = ArtHeight * 4, Gap = 3;
    const int width = int(word.size()) * LetterW + (int(word.size()) - 1) * Gap;
    Image mask(width, LetterH);
    for (size_t i = 0; i < word.size(); ++i) {
        Image glyph(ArtWidth, ArtHeight);
        const auto& art = glyphs[size_t(uint8_t(word[i]) - FirstGlyph)];
        for (int y = 0; y < ArtHeight; ++y) {
            for (int x = 0; x < ArtWidth; ++x) {
                if (art[y][x]) {
                    glyph.At(x, y) = White;
                }
            }
        }
        BlitOver(mask, Scale2x(Scale2x(glyph)), int(i) * (LetterW + Gap), 0);
    }
    Image out(160, 32);
    BlitOver(out, mask, (160 - width) / 2, 1);
    return out;
}

Image Logo(const Image& letters) {
    Image logo(160, 32);
    // Fill: a gold-to-crimson gradient with a light top edge on each stroke.
    const Rgba top{255, 240, 150, 255}, mid{250, 170, 60, 255}, bottom{200, 50, 70, 255};
    for (int y = 0; y < 32; ++y) {
        const double t = (y - 1) / 28.0;
        const Rgba band = t < 0.5 ? Mix(top, mid, t * 2) : Mix(mid, bottom, (t - 0.5) * 2);
        for (int x = 0; x < 160; ++x) {
            if (letters.At(x, y).A == 0) {
                continue;
            }
            const bool edgeAbove = y == 0 || letters.At(x, y - 1).A == 0;
            logo.At(x, y) = edgeAbove ? Rgba{255, 255, 220, 255} : band;
        }
    }
    // A deep shadow two pixels down and right, then the outline around both.
    Image shadowed(160, 32);
    BlitOver(shadowed, Silhouette(letters, Rgba{70, 20, 60, 255}), 2, 2);
    BlitOver(shadowed, logo, 0, 0);
    return Outlined(shadowed, Ink, true);
}

// Three overlays that reveal the logo: a wide white glow, then white letters, then the logo washed toward white
// (the last one fades out over the logo on the menu).
Image LogoOverlay(const Image& letters, const Image& logo, int stage) {
    if (stage == 0) {
        Image glow = Silhouette(letters, White);
        glow = Outlined(Outlined(glow, Rgba{255, 255, 255, 200}, true), Rgba{255, 255, 255, 110}, true);
        return glow;
    }
    if (stage == 1) {
        return Outlined(Silhouette(letters, White), Rgba{255, 250, 220, 255}, true);
    }
    Image washed = logo;
    for (Rgba& p : washed.Pixels) {
        if (p.A > 0) {
            p = Mix(p, White, 0.65);
        }
    }
    return washed;
}

// The band: a chain of diamonds on a thin line, repeating every 32 pixels so the scroll wraps seamlessly.
Image Bands(bool overlay) {
    Image strip(128, 8);
    const Rgba line = overlay ? Rgba{255, 255, 255, 255} : Rgba{150, 90, 200, 255};
    const Rgba gem = overlay ? Rgba{255, 255, 255, 255} : Rgba{255, 200, 90, 255};
    const Rgba gemShade = overlay ? Rgba{230, 230, 255, 255} : Rgba{220, 120, 60, 255};
    for (int x = 0; x < 128; ++x) {
        const int p = x % 32;
        strip.At(x, 3) = line;
        strip.At(x, 4) = Scaled(line, 0.7);
        const int d = std::abs(p - 16);
        for (int y = 0; y < 8; ++y) {
            const double dy = std::abs(y + 0.5 - 4);
            if (d + dy * 1.5 <= 6) {
                strip.At(x, y) = p < 16 ? gem : gemShade;
            }
        }
        if (p == 0 || p == 31) {
            strip.At(x, 2) = line;
            strip.At(x, 5) = line;
        }
    }
    return strip;
}

} // namespace

void PaintCommonSheet(Image& sheet, const ArtBook& art, const GlyphSet& glyphs) {
    const SheetLayout& layout = CommonLayout();

    const Image letters = LogoLetters(glyphs, "MORVA");
    const Image logo = Logo(letters);
    Put(sheet, layout, "logo", logo);
    for (int stage = 0; stage < 3; ++stage) {
        Put(sheet, layout, "logo overlay " + std::to_string(stage), LogoOverlay(letters, logo, stage));
    }
    Put(sheet, layout, "bands", Bands(false));
    Put(sheet, layout, "bands overlay", Bands(true));

    PaintDragon(sheet, art);
    Put(sheet, layout, "search light", SearchLight());
    for (int j = 0; j < 4; ++j) {
        Put(sheet, layout, "rope " + std::to_string(j), RopeStrip(j));
        Put(sheet, layout, "cursor " + std::to_string(j), Cursor(art, j));
        Put(sheet, layout, "hook ring " + std::to_string(j), HookRing(j));
        for (int row = 0; row < 4; ++row) {
            Put(sheet, layout, "hook mark " + std::to_string(row) + " frame " + std::to_string(j), HookMark(row, j));
        }
    }
    PaintPlayer(sheet, art);
    for (int j = 0; j < 7; ++j) {
        Put(sheet, layout, "burst " + std::to_string(j), Burst(j));
    }
    Put(sheet, layout, "bullet 0", Bullet(0));
    Put(sheet, layout, "bullet 1", Bullet(1));
    Put(sheet, layout, "bullet halo", BulletHalo());

    Put(sheet, layout, "panel", Panel());
    for (int health = 1; health <= 4; ++health) {
        Put(sheet, layout, "health " + std::to_string(health), HealthIcon(art, health));
    }
    Put(sheet, layout, "item icon", Outlined(art.Render("item_icon", "pickup"), Ink, false));
    Put(sheet, layout, "gem gauge", GemGauge(false));
    Put(sheet, layout, "gem glow", GemGauge(true));
    Put(sheet, layout, "item label", TextPicture(glyphs, "ITEM", Rgba{255, 220, 100, 255}, Rgba{120, 60, 20, 255}));
    Put(sheet, layout, "arrow left", MenuArrow(false));
    Put(sheet, layout, "arrow right", MenuArrow(true));
    Put(sheet, layout, "mode hint",
        TextPicture(glyphs, "PUSH TO SET", Rgba{255, 230, 120, 255}, Rgba{110, 50, 30, 255}));

    const Image item = Outlined(Centred(art.Render("item", "pickup"), 32, 32), Ink, false);
    const Image heal = Outlined(Centred(art.Render("heal", "pickup"), 32, 32), Ink, false);
    Put(sheet, layout, "item 0", item);
    Put(sheet, layout, "item 1", Sparkled(item));
    Put(sheet, layout, "heal 0", heal);
    Put(sheet, layout, "heal 1", Sparkled(heal));
    Put(sheet, layout, "pointer far", Pointer(false));
    Put(sheet, layout, "pointer near", Pointer(true));
}

} // namespace content
