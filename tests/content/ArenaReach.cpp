#include "tests/content/ArenaReach.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <set>

namespace reach {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int Tile = 16;
constexpr int HookRing = 0x22, HookBracket = 0x23;
constexpr int MaxFlightFrames = 240;

struct Body {
    double X = 0, Y = 0; // sprite top-left
    double VX = 0, VY = 0;
    bool CollisionOn = true;
    bool JumpEnded = true;
    bool OnGround = true;
    int JumpHoldFrames = 0;
    int Flip = 0; // 1 facing left
};

struct World {
    const MapData& Map;
    std::vector<Hook> Hooks;
    int BoundLeft, BoundRight, BoundTop, BoundBottom;

    bool Solid(int col, int row) const { return Map.Layers[0].GetTile(col * Tile, row * Tile, false, false) != 0; }
};

// The search light's cone over a player whose sprite's top-left is (x, y): strictly inside the 96 x 96 area
// above the head, and in its lower half within 48 of the area's centre.
bool InCone(double x, double y, double px, double py) {
    const double left = x + 16 - 48, top = y - 96;
    if (!(left < px && px < left + 96 && top < py && py < top + 96)) {
        return false;
    }
    return py <= top + 48 || std::hypot(px - (left + 48), py - (top + 48)) < 48;
}

bool CellInCone(const Body& b, const Hook& h) {
    for (double dx : {0.5, 15.5}) {
        for (double dy : {0.5, 15.5}) {
            if (!InCone(b.X, b.Y, h.Col * Tile + dx, h.Row * Tile + dy)) {
                return false;
            }
        }
    }
    return true;
}

// The hook the light would pick: farthest in the facing direction, the first in scan order on a tie.
int Target(const World& w, const Body& b) {
    int best = -1;
    for (size_t i = 0; i < w.Hooks.size(); ++i) {
        const Hook& h = w.Hooks[i];
        if (std::abs(h.Col * Tile + 8 - (b.X + 16)) > 64 || !CellInCone(b, h)) {
            continue;
        }
        if (best < 0 || (b.Flip == 0 ? h.Col > w.Hooks[best].Col : h.Col < w.Hooks[best].Col)) {
            best = int(i);
        }
    }
    return best;
}

void Move(const World& w, Body& b) {
    double ox = 0, oy = 0;
    const int contact = w.Map.MoveBox(b.X + 8, b.Y + 8, 16, 24, b.VX, b.VY, &ox, &oy, nullptr, 0, true);
    if (!b.CollisionOn && contact == 0) {
        b.CollisionOn = true;
    }
    if (b.CollisionOn) {
        if (b.VY > 0 && (contact & ContactFloor)) {
            b.OnGround = true;
            b.JumpHoldFrames = 0;
            b.VY = 0;
        } else if (b.OnGround) {
            const int bottom = TruncatePosition(b.Y) + 8 + 24;
            const int x = TruncatePosition(ox);
            if (w.Map.Layers[0].GetTile(x, bottom + 1, true, false) == 0 &&
                w.Map.Layers[0].GetTile(x + 16, bottom + 1, true, false) == 0) {
                b.JumpEnded = true;
                b.OnGround = false;
            }
        }
        b.VX = ox - (b.X + 8);
        b.VY = oy - (b.Y + 8);
    } else {
        const double left = b.X + 8, top = b.Y + 8;
        bool met = false;
        if (left + b.VX < w.BoundLeft) {
            b.X = w.BoundLeft + 1 - 8;
            b.VX = 0;
            met = true;
        } else if (left + 16 + b.VX > w.BoundRight) {
            b.X = w.BoundRight - 1 - 16 - 8;
            b.VX = 0;
            met = true;
        }
        if (top + b.VY < w.BoundTop) {
            b.Y = w.BoundTop + 1 - 8;
            b.VY = 0;
            met = true;
        } else if (top + 24 + b.VY > w.BoundBottom) {
            b.Y = w.BoundBottom - 1 - 24 - 8;
            b.VY = 0;
            met = true;
        }
        if (met) {
            b.CollisionOn = true;
        }
    }
    b.X += b.VX;
    b.Y += b.VY;
}

// One frame on foot (or in the air, not hooked) with a direction held and the action button as given.
void StepOnFoot(const World& w, Body& b, int dir, bool held, bool newPress) {
    if (b.VY < 5 && b.JumpEnded && !b.OnGround) {
        b.VY = std::min(b.VY + 0.25, 5.0);
    }
    if (!b.JumpEnded) {
        if (held && b.JumpHoldFrames < 12) {
            ++b.JumpHoldFrames;
        } else {
            b.JumpEnded = true;
        }
    }
    if (b.OnGround && newPress) {
        b.VY = -3.0;
        b.JumpEnded = false;
        b.OnGround = false;
        b.JumpHoldFrames = 0;
    }
    if (b.VX > -2.2 && b.VX < 2.2) {
        b.VX = dir * 2.0;
        if (dir != 0) {
            b.Flip = dir < 0 ? 1 : 0;
        }
    } else {
        b.VX *= 0.975;
        if (dir > 0 && b.VX < 0) {
            b.VX += 0.2;
        } else if (dir < 0 && b.VX > 0) {
            b.VX -= 0.2;
        }
        b.Flip = b.VX < 0 ? 1 : b.VX > 0 ? 0 : b.Flip;
    }
    Move(w, b);
}

struct Floor {
    int Col, Row; // the rock cell stood on
    bool operator<(const Floor& o) const { return std::tie(Col, Row) < std::tie(o.Col, o.Row); }
};

struct Swing {
    int HookIndex;
    Body AtAttach;
};

class Explorer {
public:
    std::set<Floor> SeenFloors;

    Explorer(const World& w, Result& r) : W(w), R(r) {}

    void Run(double startX, double startY) {
        Body start;
        start.X = startX;
        start.Y = startY;
        Settle(start);
        StandOn(start, "start");
        while (!Floors.empty() || !Swings.empty()) {
            if (!Floors.empty()) {
                const auto [floor, how] = Floors.front();
                Floors.pop_front();
                FromFloor(floor, how);
            } else {
                const auto [swing, how] = Swings.front();
                Swings.pop_front();
                FromSwing(swing, how);
            }
        }
    }

private:
    const World& W;
    Result& R;
    std::set<std::pair<int, int>> SeenSwings; // hook, facing
    std::deque<std::pair<Floor, std::string>> Floors;
    std::deque<std::pair<Swing, std::string>> Swings;

    void Settle(Body& b) {
        b.OnGround = false;
        b.JumpEnded = true;
        for (int i = 0; i < 60 && !b.OnGround; ++i) {
            StepOnFoot(W, b, 0, false, false);
        }
    }

    void StandOn(const Body& b, const std::string& how) {
        if (!b.OnGround) {
            return;
        }
        // The rock cell under the body's middle, or under the foot that stands on rock.
        const int row = (TruncatePosition(b.Y) + 32) / Tile;
        int col = TruncatePosition(b.X + 16) / Tile;
        for (double foot : {b.X + 8, b.X + 24}) {
            if (!W.Solid(col, row) && W.Solid(TruncatePosition(foot) / Tile, row)) {
                col = TruncatePosition(foot) / Tile;
            }
        }
        const Floor f{col, row};
        if (SeenFloors.insert(f).second) {
            Floors.push_back({f, how});
        }
    }

    void Attach(const Body& b, int hook, const std::string& how) {
        if (!R.HookReached[size_t(hook)]) {
            R.HookReached[size_t(hook)] = true;
            R.Path[size_t(hook)] = how;
        }
        if (SeenSwings.insert({hook, b.Flip}).second) {
            Swings.push_back({{hook, b},
                              how + ", hook " + std::to_string(W.Hooks[size_t(hook)].Col) + "," +
                                  std::to_string(W.Hooks[size_t(hook)].Row)});
        }
    }

    // Flies (or walks) from a body state with a direction held and the button up, attaching wherever a target
    // shows, until it stands still on a floor or gives up.
    void Fly(Body b, int dir, int firstPressFrame, const std::string& how) {
        int target = -1;
        for (int frame = 0; frame < MaxFlightFrames; ++frame) {
            StepOnFoot(W, b, dir, false, false);
            if (!b.OnGround && target >= 0 && frame >= firstPressFrame) {
                Attach(b, target, how);
            }
            if (b.OnGround) {
                StandOn(b, how); // what follows is explored from that floor
                return;
            }
            target = Target(W, b);
        }
    }

    void FromFloor(const Floor& f, const std::string& how) {
        const std::string here = how + " > floor " + std::to_string(f.Col) + "," + std::to_string(f.Row);
        // Stand as near the cell's middle as the walls allow.
        double standX = 0;
        bool room = false;
        for (int shift = 0; shift <= 8 && !room; ++shift) {
            for (int sign : {-1, 1}) {
                standX = f.Col * Tile + 8 - 16 + sign * shift;
                if (!room && BodyClear(standX, f.Row * Tile - 32)) {
                    room = true;
                    break;
                }
            }
        }
        if (!room) {
            return;
        }
        for (int dir = -1; dir <= 1; ++dir) {
            Body b;
            b.X = standX;
            b.Y = f.Row * Tile - 32;
            b.Flip = dir < 0 ? 1 : 0;
            // Standing there: a press with a target in the cone jumps and attaches in the same frame.
            const int standingTarget = Target(W, b);
            // Walking off: walk with the direction held; it attaches in the air, lands, or walks on.
            if (dir != 0) {
                Walk(b, dir, here + " walk " + (dir < 0 ? "left" : "right"));
            }
            // A full jump, the button held through the rise, then pressed again anywhere on the way.
            Body j = b;
            StepOnFoot(W, j, dir, true, true);
            if (standingTarget >= 0) {
                Attach(j, standingTarget, here + " jump");
            }
            for (int frame = 1; frame < 14; ++frame) {
                StepOnFoot(W, j, dir, true, false);
            }
            Fly(j, dir, 1, here + " jump " + std::to_string(dir));
        }
    }

    bool BodyClear(double x, double y) const {
        for (double px : {x + 8, x + 16, x + 24}) {
            for (double py : {y + 8, y + 20, y + 31}) {
                if (W.Map.Layers[0].GetTile(int(px), int(py), true, false) != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    void Walk(Body b, int dir, const std::string& how) {
        int target = -1;
        for (int frame = 0; frame < MaxFlightFrames * 2; ++frame) {
            const bool wasGround = b.OnGround;
            const double oldX = b.X;
            StepOnFoot(W, b, dir, false, false);
            if (!b.OnGround && target >= 0) {
                Attach(b, target, how);
            }
            target = Target(W, b);
            if (b.OnGround) {
                StandOn(b, how);
                if (!wasGround || b.X == oldX) {
                    return; // landed below, or walked into a wall
                }
            }
        }
    }

    void FromSwing(const Swing& s, const std::string& how) {
        const Hook& h = W.Hooks[size_t(s.HookIndex)];
        const double ax = h.Col * Tile + 8, ay = h.Row * Tile + 8;
        Body b = s.AtAttach;
        double length = std::hypot(b.X + 16 - ax, b.Y + 16 - ay);
        double angle = std::atan2(b.X + 16 - ax, -(b.Y + 16 - ay));
        const double speed = Pi / 30 * (b.Flip ? 1 : -1);
        for (int frame = 0; frame < 120; ++frame) {
            if (length < 86) {
                length += 2;
            } else if (length > 90) {
                length -= 2;
            }
            angle += speed;
            if (angle > Pi) {
                angle -= 2 * Pi;
            } else if (angle < -Pi) {
                angle += 2 * Pi;
            }
            const double x = ax + length * std::sin(angle) - 16, y = ay - length * std::cos(angle) - 16;
            const double vx = x - b.X, vy = y - b.Y;
            b.X = x;
            b.Y = y;
            if (std::abs(angle) >= 3 * Pi / 4) {
                continue;
            }
            const bool forced = std::abs(angle) < 2 * Pi / 5;
            if (forced || frame % 2 == 0) {
                for (int dir = -1; dir <= 1; ++dir) {
                    Body f = b;
                    f.VX = vx;
                    f.VY = vy;
                    f.CollisionOn = false;
                    f.OnGround = false;
                    f.JumpEnded = true;
                    Move(W, f); // the release frame moves again
                    Fly(f, dir, 1, how + " let go at " + std::to_string(int(angle * 180 / Pi)));
                }
            }
            if (forced) {
                return; // with fewer than five gems the swing lets go here
            }
        }
    }
};

} // namespace

std::vector<Hook> FindHooks(const MapData& map) {
    std::vector<Hook> hooks;
    const LayerData& layer = map.Layers[1];
    for (int col = 0; col < layer.Width; ++col) {
        for (int row = 0; row < layer.Height; ++row) {
            const int t = layer.Tiles[size_t(row) * layer.Width + col];
            if (t == HookRing || t == HookBracket) {
                hooks.push_back({col, row});
            }
        }
    }
    return hooks;
}

Result Explore(const MapData& map, double startX, double startY) {
    World w{map, FindHooks(map), 32, (map.Width - 2) * Tile, 32, (map.Height - 2) * Tile};
    Result r;
    r.HookReached.assign(w.Hooks.size(), false);
    r.Path.assign(w.Hooks.size(), "");
    Explorer explorer(w, r);
    explorer.Run(startX, startY);
    // Every cell of rock with room for the body above it is somewhere to stand.
    for (int row = 2; row < map.Height; ++row) {
        for (int col = 0; col < map.Width; ++col) {
            if (w.Solid(col, row) && !w.Solid(col, row - 1) && !w.Solid(col, row - 2)) {
                ++r.FloorCells;
                if (!explorer.SeenFloors.count({col, row})) {
                    r.UnreachedFloors.push_back(std::to_string(col) + "," + std::to_string(row));
                }
            }
        }
    }
    return r;
}

} // namespace reach
