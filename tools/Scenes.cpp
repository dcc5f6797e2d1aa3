/*
 * Paints the background pictures from code out of gradients, summed sine ridges, discs, rectangles
 * and seeded Noise values. Positions and colours are computed from x and y, so one period of a
 * pattern equals every other. The helpers supply the shared layers: a sky that changes colour only
 * between 16-pixel tile rows, at most one star per tile, a moon, fills below a height profile, and
 * stacked tree rows. Each public painter draws back to front, so a later layer overwrites what
 * lies under it.
 */
#include "tools/Scenes.h"

#include "tools/Paint.h"
#include "tools/PixelArt.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr Rgba White{255, 255, 255, 255};

// A smooth height profile -1..1 that repeats every `period` pixels.
double Ridge(double x, int period, uint32_t seed) {
    // Octaves 1, 2, 4 and 8 are summed while period / octave stays at least 16. Each term repeats
    // every period / octave pixels, so the whole sum repeats every `period`. Dividing by the total
    // weight (1 + 0.5 + 0.25 + 0.125 = 1.875 when all four run) keeps the result within -1..1.
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 1; octave <= 8 && period / octave >= 16; octave *= 2) {
        const double phase = Noise(octave, 0, seed) * 2 * Pi;
        sum += amplitude * std::sin(2 * Pi * x * octave / period + phase);
        weight += amplitude;
        amplitude *= 0.5;
    }
    return sum / weight;
}

// The sky's colour is one per row of tiles, so that plain sky is a handful of tiles.
Rgba SkyRow(int y, int height, Rgba top, Rgba bottom) {
    // Integer y / 16 makes a whole tile row share one colour. The last tile row above `height`
    // reaches `bottom`: for height 224, rows is 13 and tile row 13 (y 208..223) gets fraction 1.
    const int rows = std::max(1, height / 16 - 1);
    return Mix(top, bottom, double(y / 16) / rows);
}

void Star(Image& image, int x, int y, bool big, Rgba colour) {
    image.Set(x, y, colour);
    if (big) {
        const Rgba dim = WithAlpha(colour, 150);
        image.Set(x - 1, y, dim);
        image.Set(x + 1, y, dim);
        image.Set(x, y - 1, dim);
        image.Set(x, y + 1, dim);
    }
}

// Rows and columns here count 16-pixel tiles, and each tile gets one chance test, so a tile holds
// at most one star.
void Stars(Image& image, int fromRow, int toRow, double chance, uint32_t seed) {
    for (int ty = fromRow; ty < toRow; ++ty) {
        for (int tx = 0; tx < image.Width / 16; ++tx) {
            if (Noise(tx, ty, seed) >= chance) {
                continue;
            }
            // For noise values in 0..1 the star sits 2..13 pixels into its tile, so even a big
            // star's arms stay within that tile.
            const int x = tx * 16 + 2 + int(Noise(tx, ty, seed + 1) * 12);
            const int y = ty * 16 + 2 + int(Noise(tx, ty, seed + 2) * 12);
            const bool big = Noise(tx, ty, seed + 3) < 0.25;
            const Rgba colour = Noise(tx, ty, seed + 4) < 0.3 ? Rgba{255, 236, 180, 255} : Rgba{230, 236, 255, 255};
            Star(image, x, y, big, colour);
        }
    }
}

// Two translucent glow discs go down first, then the solid disc and three darker craters placed by
// fractions of r, so the moon keeps its look at any radius.
void Moon(Image& image, double cx, double cy, double r) {
    GlowDisc(image, cx, cy, r + 7, Rgba{200, 210, 255, 40});
    GlowDisc(image, cx, cy, r + 3, Rgba{220, 226, 255, 80});
    FillDisc(image, cx, cy, r, Rgba{236, 234, 214, 255});
    FillDisc(image, cx - r * 0.3, cy - r * 0.2, r * 0.22, Rgba{206, 204, 188, 255});
    FillDisc(image, cx + r * 0.35, cy + r * 0.3, r * 0.16, Rgba{206, 204, 188, 255});
    FillDisc(image, cx + r * 0.1, cy - r * 0.5, r * 0.1, Rgba{214, 212, 196, 255});
}

// Fills every pixel from the profile down, with a lighter rim on the top edge.
template <typename Profile> void Silhouette(Image& image, Profile top, Rgba fill, Rgba rim, int rimWidth = 1) {
    for (int x = 0; x < image.Width; ++x) {
        const int edge = int(std::floor(top(x)));
        for (int y = std::max(0, edge); y < image.Height; ++y) {
            image.At(x, y) = y < edge + rimWidth ? rim : fill;
        }
    }
}

void Conifer(Image& image, int x, int baseY, int height, Rgba colour) {
    for (int y = 0; y < height; ++y) {
        // Wider toward the foot, in tiers of four rows.
        const int w = y * 5 / height + (y % 4 == 3 ? 1 : 0);
        FillRect(image, x - w, baseY - height + y, 2 * w + 1, 1, colour);
    }
}

} // namespace

Image PaintArenaSky(int width, int height) {
    Image sky(width, height);
    for (int y = 0; y < height; ++y) {
        // Alpha 205 leaves the sky partly transparent, so whatever lies behind this layer shows
        // through.
        const Rgba c = WithAlpha(SkyRow(y, height, Rgba{14, 12, 40, 255}, Rgba{70, 44, 100, 255}), 205);
        for (int x = 0; x < width; ++x) {
            sky.At(x, y) = c;
        }
    }
    // Stars may fall in every tile row, from 0 up to height / 16.
    Stars(sky, 0, height / 16, 0.09, 11);
    Moon(sky, width * 0.72, 64, 18);
    return sky;
}

Image PaintArenaHills(int width, int height) {
    Image hills(width, height);
    const double farBase = height * 0.52, nearBase = height * 0.72;
    // The far ridge, which repeats every 512 pixels, has a two-pixel rim. The near ridge drawn
    // next repeats every 256 pixels and covers the far one's lower part.
    Silhouette(
        hills, [&](int x) { return farBase + 44 * Ridge(x, 512, 5); }, Rgba{44, 38, 90, 238}, Rgba{86, 74, 140, 238},
        2);
    auto nearTop = [&](int x) { return nearBase + 22 * Ridge(x, 256, 9); };
    Silhouette(hills, nearTop, Rgba{24, 34, 62, 242}, Rgba{40, 56, 92, 242});
    // Pines on the near hills, four to every 256 pixels.
    const int slots[] = {24, 86, 150, 214};
    const int heights[] = {26, 18, 30, 22};
    // The slots repeat every 256 pixels, the near ridge's period, so hills and pines repeat
    // together. Each foot sits 4 pixels below the ridge line in the hills' own fill colour, so
    // trees and hill join without a seam.
    for (int base = 0; base < width; base += 256) {
        for (int i = 0; i < 4; ++i) {
            const int x = base + slots[i];
            Conifer(hills, x, int(nearTop(x)) + 4, heights[i], Rgba{24, 34, 62, 242});
        }
    }
    return hills;
}

Image PaintEndingCourtyard() {
    Image scene(512, 288);
    for (int y = 0; y < 288; ++y) {
        // The gradient uses 224, the floor line, as its height, so the sky reaches its bottom
        // colour just above the floor; rows from 224 down are painted over by the flagstones.
        const Rgba c = SkyRow(y, 224, Rgba{10, 10, 34, 255}, Rgba{52, 42, 100, 255});
        for (int x = 0; x < 512; ++x) {
            scene.At(x, y) = c;
        }
    }
    Stars(scene, 0, 8, 0.22, 17);
    Moon(scene, 400, 58, 22);
    // Far towers and walls of a castle.
    const Rgba castle{30, 26, 62, 255}, castleRim{56, 48, 100, 255};
    auto castleTop = [](int x) {
        struct Tower {
            int Left, Right, Top;
        };
        const Tower towers[] = {{24, 64, 92}, {150, 178, 112}, {236, 260, 84}, {440, 488, 100}};
        // The plain wall top alternates 134 and 138 every 8 pixels. Inside a tower span the
        // tower's top takes over, with 6-pixel merlons 5 pixels high: at x 24 the top is 87, at x
        // 30 it is 92.
        double top = 138 + (x / 8 % 2 ? 0 : -4); // battlements
        for (const Tower& t : towers) {
            if (x >= t.Left && x < t.Right) {
                top = t.Top + ((x - t.Left) / 6 % 2 ? 0 : -5);
            }
        }
        return top;
    };
    Silhouette(scene, castleTop, castle, castleRim);
    // Lit windows in the towers.
    for (const auto& [wx, wy] : {std::pair{40, 110}, {162, 126}, {246, 100}, {460, 118}, {470, 118}}) {
        FillRect(scene, wx, wy, 3, 5, Rgba{255, 200, 110, 255});
    }
    // The courtyard wall: bricks, a coping with crenels, and pillars every 128 pixels.
    const Rgba brick{74, 70, 108, 255}, brickDark{56, 52, 86, 255}, mortar{40, 36, 64, 255}, coping{110, 106, 150, 255};
    for (int y = 168; y < 224; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Courses are 8 rows tall and every other course shifts 8 pixels, so vertical joints
            // stagger. The last row of each course and every 16th column are mortar, and every
            // third course is darker.
            const int course = (y - 168) / 8, shift = course % 2 ? 8 : 0;
            Rgba c = ((y - 168) % 8 == 7 || (x + shift) % 16 == 15) ? mortar : (course % 3 == 1 ? brickDark : brick);
            if (y < 174) {
                c = y == 168 ? Rgba{140, 136, 180, 255} : coping;
            }
            // Pillars are 16 pixels wide and centred on x 64 + 128k, the same x values as the
            // lamps below. They are tested after the coping, so they run through it.
            const int p = x % 128;
            if (p >= 56 && p < 72) {
                c = p == 56 ? Rgba{130, 126, 170, 255} : p == 71 ? mortar : Rgba{96, 92, 134, 255};
            }
            scene.At(x, y) = c;
        }
    }
    // Crenels are 10 x 8 blocks every 16 pixels on rows 160..167, just above the coping, each with
    // a lighter top row.
    for (int x = 0; x < 512; x += 16) {
        FillRect(scene, x + 2, 160, 10, 8, coping);
        FillRect(scene, x + 2, 160, 10, 1, Rgba{140, 136, 180, 255});
    }
    // Lamps on the pillars.
    for (int x = 64; x < 512; x += 128) {
        GlowDisc(scene, x, 186, 12, Rgba{255, 190, 100, 50});
        GlowDisc(scene, x, 186, 7, Rgba{255, 200, 120, 90});
        FillRect(scene, x - 2, 182, 4, 7, Rgba{255, 230, 160, 255});
        FillRect(scene, x - 3, 189, 6, 2, Rgba{60, 50, 60, 255});
    }
    // Flagstones.
    for (int y = 224; y < 288; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Stones are 32 x 16 with alternate rows shifted by 16. Shadows are dark on the bottom
            // and right edges and light on the top and left; row 224 is the brightest line, the
            // floor's edge.
            const int row = (y - 224) / 16, shift = row % 2 ? 16 : 0;
            Rgba c = Rgba{92, 88, 120, 255};
            if ((y - 224) % 16 == 15 || (x + shift) % 32 == 31) {
                c = Rgba{50, 46, 74, 255};
            } else if ((y - 224) % 16 == 0 || (x + shift) % 32 == 0) {
                c = Rgba{122, 118, 156, 255};
            }
            if (y == 224) {
                c = Rgba{150, 146, 186, 255};
            }
            // The factor falls from 1.0 at y 224 to 1 - 63 * 0.006 = 0.622 at y 287, so the floor
            // darkens toward the bottom.
            scene.At(x, y) = Scaled(c, 1.0 - (y - 224) * 0.006);
        }
    }
    return scene;
}

Image PaintEndingMeadow() {
    Image scene(512, 288);
    for (int y = 0; y < 288; ++y) {
        // With height 176 the gradient reaches its bottom colour at tile row 10 (y 160..175). The
        // far hills start no lower than row 166 (150 + 16), so every row below is painted over.
        const Rgba c = SkyRow(y, 176, Rgba{92, 166, 250, 255}, Rgba{206, 234, 255, 255});
        for (int x = 0; x < 512; ++x) {
            scene.At(x, y) = c;
        }
    }
    // The sun with its glow.
    for (int y = 10; y < 100; ++y) {
        for (int x = 20; x < 130; ++x) {
            // Distances are taken from pixel centres to (76, 52). Below 14 is the sun's core and
            // 14..17 its ring. Between 17 and 30 the sky is blended toward a pale glow, at weight
            // 0.3 at 17 down to 0 at 30. That radius stays inside the loop's box.
            const double d = std::hypot(x + 0.5 - 76, y + 0.5 - 52);
            if (d < 17) {
                scene.At(x, y) = d < 14 ? Rgba{255, 252, 220, 255} : Rgba{255, 240, 170, 255};
            } else if (d < 30) {
                scene.At(x, y) = Mix(scene.At(x, y), Rgba{255, 246, 210, 255}, (30 - d) / 26 * 0.6);
            }
        }
    }
    // Clouds: clusters of discs with a shaded underside.
    const struct { double X, Y, Size; } clouds[] = {{220, 50, 1.0}, {380, 86, 0.8}, {470, 36, 0.6}};
    for (const auto& cloud : clouds) {
        const double s = cloud.Size;
        for (const auto& [dx, dy, r] :
             {std::tuple{-18.0, 4.0, 10.0}, {0.0, 0.0, 14.0}, {18.0, 3.0, 11.0}, {8, -8, 9}}) {
            // Pass one draws the cloud's discs 2 pixels lower in a shadow colour. Pass two draws
            // them white in place, leaving a 2-pixel shaded underside.
            FillDisc(scene, cloud.X + dx * s, cloud.Y + dy * s + 2, r * s, Rgba{200, 214, 240, 255});
        }
        for (const auto& [dx, dy, r] :
             {std::tuple{-18.0, 4.0, 10.0}, {0.0, 0.0, 14.0}, {18.0, 3.0, 11.0}, {8, -8, 9}}) {
            FillDisc(scene, cloud.X + dx * s, cloud.Y + dy * s, r * s, White);
        }
    }
    auto farTop = [](int x) { return 150 + 16 * Ridge(x, 256, 23); };
    Silhouette(scene, farTop, Rgba{132, 196, 184, 255}, Rgba{170, 220, 200, 255});
    auto nearTop = [](int x) { return 190 + 12 * Ridge(x, 128, 29); };
    Silhouette(scene, nearTop, Rgba{94, 172, 104, 255}, Rgba{130, 200, 120, 255}, 2);
    // Round trees on the near hills.
    for (const int x : {40, 168, 296, 424}) {
        const int base = int(nearTop(x)) + 6;
        FillRect(scene, x - 2, base - 14, 4, 14, Rgba{110, 80, 60, 255});
        FillDisc(scene, x, base - 22, 12, Rgba{60, 140, 76, 255});
        FillDisc(scene, x - 3, base - 25, 7, Rgba{90, 170, 90, 255});
    }
    // The meadow: grass with a repeating scatter of flowers, blades standing over its top edge.
    const Rgba flowerColours[] = {
        {255, 255, 255, 255}, {255, 230, 90, 255}, {250, 140, 190, 255}, {190, 150, 255, 255}};
    for (int y = 224; y < 288; ++y) {
        for (int x = 0; x < 512; ++x) {
            Rgba c = Mix(Rgba{96, 184, 84, 255}, Rgba{70, 150, 70, 255}, (y - 224) / 64.0);
            // Speckles depend on x % 64 and (y - 224) % 32, so the ground repeats in 64 x 32
            // blocks, four tiles by two.
            if (Noise(x % 64, (y - 224) % 32, 41) < 0.08) {
                c = Mix(c, Rgba{40, 110, 60, 255}, 0.6);
            }
            scene.At(x, y) = c;
        }
    }
    for (int x = 0; x < 512; ++x) {
        // Blade heights repeat every 16 pixels and range 1..4 for noise in 0..1. They are painted
        // upward from row 223 over the hills, in the grass's top colour.
        const int h = 1 + int(Noise(x % 16, 0, 43) * 4);
        for (int k = 1; k <= h; ++k) {
            scene.At(x, 224 - k) = Rgba{96, 184, 84, 255};
        }
    }
    for (int i = 0; i < 12; ++i) {
        // Each of the 12 flowers is repeated every 64 pixels across and 32 down, the same block as
        // the speckles. fy is at most 253, so the lowest petal lands at 286, inside the picture.
        const int fx = int(Noise(i, 1, 47) * 62), fy = 230 + int(Noise(i, 2, 47) * 24);
        const Rgba petals = flowerColours[i % 4];
        for (int x = fx; x < 512; x += 64) {
            for (int y = fy; y < 288; y += 32) {
                scene.Set(x - 1, y, petals);
                scene.Set(x + 1, y, petals);
                scene.Set(x, y - 1, petals);
                scene.Set(x, y + 1, petals);
                scene.Set(x, y, Rgba{255, 220, 80, 255});
            }
        }
    }
    return scene;
}

} // namespace content
