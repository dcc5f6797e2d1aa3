// Paints "graphics/etc.png": the butterflies of the score attack and of the ending, and the ending's door with its
// light, its item-counting lamp and the lamp's blink.
#include "tools/SheetPainting.h"

#include <cmath>
#include <numbers>

namespace content {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr Rgba White{255, 255, 255, 255};

// ---- The door (64 x 80): a stone arch, two iron-bound leaves and the lamp's socket between them --------------

constexpr double ArchCentreX = 32.0, ArchCentreY = 32.0;
constexpr double OuterRadius = 30.0, InnerRadius = 18.0;
constexpr int OpeningLeft = 14, OpeningRight = 49; // inclusive

bool InOuter(int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    if (py >= ArchCentreY) {
        return px >= ArchCentreX - OuterRadius && px <= ArchCentreX + OuterRadius;
    }
    return std::hypot(px - ArchCentreX, py - ArchCentreY) <= OuterRadius;
}

bool InOpening(int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    if (py >= ArchCentreY) {
        return x >= OpeningLeft && x <= OpeningRight;
    }
    return std::hypot(px - ArchCentreX, py - ArchCentreY) <= InnerRadius;
}

Rgba StoneAt(int x, int y) {
    const Rgba stone{126, 130, 156, 255}, light{164, 168, 192, 255}, dark{84, 86, 112, 255}, joint{52, 50, 72, 255};
    const double px = x + 0.5, py = y + 0.5;
    // Joints: radial in the arch, courses of 8 rows in the pillars with staggered vertical joints.
    if (py < ArchCentreY) {
        const double a = std::atan2(px - ArchCentreX, ArchCentreY - py); // 0 straight up
        const double step = Pi / 7;
        const double k = (a + Pi / 2) / step;
        if (std::abs(k - std::round(k)) * step * std::hypot(px - ArchCentreX, py - ArchCentreY) < 0.6) {
            return joint;
        }
    } else {
        if (y % 8 == 0) {
            return joint;
        }
        const int course = y / 8;
        const int offset = course % 2 ? 5 : 0;
        if (x < OpeningLeft && (x + offset) % 10 == 0) {
            return joint;
        }
        if (x > OpeningRight && (x + offset) % 10 == 3) {
            return joint;
        }
    }
    // Light from the upper left: the rim of each shape is lighter on that side and darker on the other.
    const bool edgeLeft = !InOuter(x - 1, y) || InOpening(x + 1, y);
    const bool edgeRight = !InOuter(x + 1, y) || InOpening(x - 1, y);
    const bool edgeTop = !InOuter(x, y - 1);
    if (edgeTop || edgeLeft) {
        return light;
    }
    if (edgeRight) {
        return dark;
    }
    return Mix(stone, dark, Noise(x, y, 7) * 0.35);
}

// Visible width of each leaf: closed, then swinging in.
const int LeafWidth[4] = {18, 12, 7, 3};

Image Door(int frame) {
    Image door(64, 80);
    const Rgba wood{120, 64, 44, 255}, woodDark{84, 42, 34, 255}, woodLight{150, 88, 58, 255};
    const Rgba iron{70, 72, 90, 255}, stud{190, 190, 210, 255}, brass{214, 170, 80, 255}, brassDark{150, 104, 50, 255};
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (!InOuter(x, y)) {
                continue;
            }
            if (!InOpening(x, y)) {
                door.At(x, y) = StoneAt(x, y);
                continue;
            }
            const int w = LeafWidth[frame];
            const bool leftLeaf = x < OpeningLeft + w;
            const bool rightLeaf = x > OpeningRight - w;
            if (!leftLeaf && !rightLeaf) {
                continue; // the open doorway: the light behind shows through
            }
            // Planks across the leaf's width, darker as the leaf turns away.
            const int inLeaf = leftLeaf ? x - OpeningLeft : OpeningRight - x;
            Rgba c = (inLeaf * 18 / std::max(w, 1)) % 6 == 5 ? woodDark : wood;
            if (inLeaf == 0) {
                c = woodLight;
            }
            if (frame > 0) {
                c = Scaled(c, 1.0 - 0.15 * frame);
            }
            // Iron bands with studs.
            if (y == 44 || y == 45 || y == 66 || y == 67) {
                c = (inLeaf % 5 == 2 && y % 2 == 0) ? stud : iron;
            }
            door.At(x, y) = c;
        }
    }
    if (frame == 0) {
        // The seam between the leaves and the lamp's brass socket over it.
        for (int y = 16; y < 80; ++y) {
            if (InOpening(31, y)) {
                door.At(31, y) = woodDark;
            }
        }
        FillDisc(door, 32, 28, 9.5, brassDark);
        FillDisc(door, 32, 28, 8.5, brass);
        FillDisc(door, 32, 28, 7.5, Rgba{60, 40, 40, 255});
        door.Set(27, 21, Rgba{255, 230, 160, 255});
        door.Set(26, 22, Rgba{255, 230, 160, 255});
    }
    // The keystone with a small gold mark.
    FillRect(door, 28, 1, 8, 12, Rgba{150, 154, 182, 255});
    FillRect(door, 28, 1, 1, 12, Rgba{184, 188, 212, 255});
    FillRect(door, 35, 1, 1, 12, Rgba{84, 86, 112, 255});
    FillRect(door, 31, 4, 2, 6, brass);
    FillRect(door, 30, 6, 4, 2, brass);
    return Outlined(door, Ink, false);
}

// The light of the open door: full light in the doorway, a glow spilling around the arch.
Image DoorLight() {
    Image light(64, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (InOpening(x, y)) {
                const double t = std::abs(x + 0.5 - ArchCentreX) / 18.0;
                light.At(x, y) = Mix(Rgba{255, 255, 240, 255}, Rgba{255, 220, 130, 255}, t);
                continue;
            }
            const double px = x + 0.5, py = y + 0.5;
            const double d = py >= ArchCentreY ? std::abs(px - ArchCentreX) - OuterRadius
                                               : std::hypot(px - ArchCentreX, py - ArchCentreY) - OuterRadius;
            if (d < 0) {
                light.At(x, y) = Rgba{255, 230, 150, 200}; // behind the stones; hidden by the door
            } else if (d < 12) {
                light.At(x, y) = Rgba{255, 226, 140, uint8_t(170 * (1 - d / 12))};
            }
        }
    }
    return light;
}

// The counting lamp: a ring round a dark glass that lights up a fourteenth per item, clockwise from the top; with
// all 14 the glass shines too.
Image Lamp(int lit) {
    Image lamp(16, 16);
    const Rgba rim{70, 60, 56, 255}, off{70, 40, 36, 255}, on{255, 210, 80, 255}, onHot{255, 250, 200, 255};
    FillDisc(lamp, 8, 8, 7.8, rim);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
            const double d = std::hypot(dx, dy);
            if (d < 3.4 || d > 6.8) {
                continue;
            }
            double a = std::atan2(dx, -dy); // 0 straight up, clockwise
            if (a < 0) {
                a += 2 * Pi;
            }
            const int segment = int(a / (2 * Pi / 14));
            lamp.At(x, y) = segment < lit ? (d < 5 ? onHot : on) : off;
        }
    }
    FillDisc(lamp, 8, 8, 3.4, lit >= 14 ? Rgba{255, 255, 230, 255} : Rgba{40, 30, 50, 255});
    if (lit < 14) {
        lamp.Set(7, 6, Rgba{120, 110, 140, 255});
    }
    return lamp;
}

// Drawn additively over the lamp while it blinks.
Image LampBlink() {
    Image blink(16, 16);
    FillDisc(blink, 8, 8, 7.5, Rgba{120, 100, 60, 255});
    FillDisc(blink, 8, 8, 5.5, Rgba{220, 200, 140, 255});
    FillDisc(blink, 8, 8, 3.0, White);
    return blink;
}

} // namespace

void PaintEtcSheet(Image& sheet, const ArtBook& art) {
    const SheetLayout& layout = EtcLayout();
    const char* poses[] = {"butterfly_open", "butterfly_raised"};
    for (int i = 0; i < 2; ++i) {
        const Image enemy = art.Render(poses[i], "enemy");
        Put(sheet, layout, "butterfly " + std::to_string(i), enemy);
        Put(sheet, layout, "butterfly flash " + std::to_string(i), Silhouette(enemy, White));
        Put(sheet, layout, "ending butterfly " + std::to_string(i), art.Render(poses[i], "meadow"));
    }
    for (int i = 0; i < 4; ++i) {
        Put(sheet, layout, "door " + std::to_string(i), Door(i));
    }
    Put(sheet, layout, "door light", DoorLight());
    for (int m = 0; m < 15; ++m) {
        Put(sheet, layout, "lamp " + std::to_string(m), Lamp(m));
    }
    Put(sheet, layout, "lamp blink", LampBlink());
}

} // namespace content
