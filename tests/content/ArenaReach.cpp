#include "tests/content/ArenaReach.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <tuple>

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

constexpr int32_t KeyLeft = 2, KeyRight = 4, KeyAction = 16;

int32_t DirectionWord(int dir) {
    return dir < 0 ? KeyLeft : dir > 0 ? KeyRight : 0;
}

// The input words of a route, shared between the routes that branch from it.
struct Trace {
    std::shared_ptr<const Trace> Parent;
    std::vector<int32_t> Words;
};

// A point of a route: the player's state after its last frame, and the words that led there.
struct Node {
    Body State;
    std::shared_ptr<const Trace> Before;
    std::vector<int32_t> Words; // since Before
    std::string How;

    void Frame(int32_t word) { Words.push_back(word); }
    Node Fork(const std::string& how) const {
        Node n;
        n.State = State;
        n.Before = std::make_shared<const Trace>(Trace{Before, Words});
        n.How = how;
        return n;
    }
    std::vector<int32_t> AllWords() const {
        std::vector<std::vector<int32_t>> parts{Words};
        for (const Trace* t = Before.get(); t; t = t->Parent.get()) {
            parts.push_back(t->Words);
        }
        std::vector<int32_t> all;
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            all.insert(all.end(), part->begin(), part->end());
        }
        return all;
    }
};

class Explorer {
public:
    Explorer(const World& w, Result& r) : W(w), R(r) {}
    std::set<Floor> SeenFloors;

    void Run(double startX, double startY) {
        Node start;
        start.State.X = startX;
        start.State.Y = startY;
        start.How = "start";
        // The player's first update: standing, nothing held.
        StepOnFoot(W, start.State, 0, false, false);
        start.Frame(0);
        Landed(start);
        while (!Floors.empty() || !Swings.empty()) {
            if (!Floors.empty()) {
                const Node n = Floors.front();
                Floors.pop_front();
                FromFloor(n);
            } else {
                const auto [n, hook] = Swings.front();
                Swings.pop_front();
                FromSwing(n, hook);
            }
        }
    }

private:
    const World& W;
    Result& R;
    std::set<std::pair<int, int>> SeenSwings; // hook, facing
    std::deque<Node> Floors;
    std::deque<std::pair<Node, int>> Swings;

    // The rock cell under the body's middle, or under the foot that stands on rock.
    Floor CellUnder(const Body& b) const {
        const int row = (TruncatePosition(b.Y) + 32) / Tile;
        int col = TruncatePosition(b.X + 16) / Tile;
        for (double foot : {b.X + 8, b.X + 24}) {
            if (!W.Solid(col, row) && W.Solid(TruncatePosition(foot) / Tile, row)) {
                col = TruncatePosition(foot) / Tile;
            }
        }
        return {col, row};
    }

    void Landed(const Node& n) {
        const Floor f = CellUnder(n.State);
        if (SeenFloors.insert(f).second) {
            Floors.push_back(n.Fork(n.How + " > floor " + std::to_string(f.Col) + "," + std::to_string(f.Row)));
        }
    }

    void Attach(const Node& n, int hook) {
        const Hook& h = W.Hooks[size_t(hook)];
        const std::string how = n.How + " > hook " + std::to_string(h.Col) + "," + std::to_string(h.Row);
        if (!R.HookReached[size_t(hook)]) {
            R.HookReached[size_t(hook)] = true;
            R.Path[size_t(hook)] = how;
            R.Inputs[size_t(hook)] = n.AllWords();
        }
        if (SeenSwings.insert({hook, n.State.Flip}).second) {
            Swings.push_back({n.Fork(how), hook});
        }
    }

    // In the air with a direction held and the button up; from frame `firstPress` on, a press throws the rope at
    // the target the light found at the end of the frame before. Ends standing on a floor.
    void Fly(Node f, int dir, int firstPress) {
        int target = firstPress == 0 ? Target(W, f.State) : -1;
        for (int frame = 0; frame < MaxFlightFrames; ++frame) {
            if (target >= 0 && frame >= firstPress) {
                Node a = f;
                StepOnFoot(W, a.State, dir, true, true);
                a.Frame(KeyAction | DirectionWord(dir));
                if (!a.State.OnGround) {
                    Attach(a, target);
                }
            }
            StepOnFoot(W, f.State, dir, false, false);
            f.Frame(DirectionWord(dir));
            if (f.State.OnGround) {
                Landed(f);
                return;
            }
            target = Target(W, f.State);
        }
    }

    // A full jump from where the node stands: the button held through the rise, then let go. With a target
    // already in the cone the press throws the rope at once instead.
    void Jump(const Node& n, int dir) {
        Node j = n;
        const int standingTarget = Target(W, j.State);
        StepOnFoot(W, j.State, dir, true, true);
        j.Frame(KeyAction | DirectionWord(dir));
        if (standingTarget >= 0) {
            Attach(j, standingTarget);
            return;
        }
        for (int frame = 1; frame < 14; ++frame) {
            StepOnFoot(W, j.State, dir, true, false);
            j.Frame(KeyAction | DirectionWord(dir));
        }
        Fly(j, dir, 1);
    }

    // Walks each way from the node's floor, jumping from every eighth frame of the walk, and falls off edges.
    void FromFloor(const Node& n) {
        for (int dir = -1; dir <= 1; ++dir) {
            Node w = n;
            for (int step = 0; step < 400; ++step) {
                if (step % 8 == 0) {
                    Jump(w, dir);
                }
                if (dir == 0) {
                    break;
                }
                const double oldX = w.State.X;
                StepOnFoot(W, w.State, dir, false, false);
                w.Frame(DirectionWord(dir));
                if (!w.State.OnGround) {
                    Fly(w, dir, 0); // walked off an edge
                    break;
                }
                SeenFloors.insert(CellUnder(w.State));
                if (w.State.X == oldX) {
                    break; // a wall
                }
            }
        }
    }

    void FromSwing(const Node& attached, int hook) {
        const Hook& h = W.Hooks[size_t(hook)];
        const double ax = h.Col * Tile + 8, ay = h.Row * Tile + 8;
        Node n = attached;
        Body& b = n.State;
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
            const bool canLetGo = std::abs(angle) < 3 * Pi / 4;
            const bool forced = std::abs(angle) < 2 * Pi / 5;
            if (canLetGo && (forced || frame % 3 == 0)) {
                for (int dir = -1; dir <= 1; ++dir) {
                    Node f = n;
                    f.State.X = x;
                    f.State.Y = y;
                    f.State.VX = vx;
                    f.State.VY = vy;
                    f.State.CollisionOn = false;
                    f.State.OnGround = false;
                    f.State.JumpEnded = true;
                    Move(W, f.State); // the frame that lets go also moves
                    f.Frame(DirectionWord(dir));
                    f.How += " > let go at " + std::to_string(int(std::lround(angle * 180 / Pi)));
                    Fly(f, dir, 1);
                }
            }
            if (forced) {
                return; // with fewer than five gems the swing lets go here
            }
            b.X = x;
            b.Y = y;
            n.Frame(KeyAction);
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
    r.Inputs.assign(w.Hooks.size(), {});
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
