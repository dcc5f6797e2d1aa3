// A boss's whole fight as a timeline: each change of its state stamped with the frame of the fight in which it came
// and where the boss stood then, and a check of a timeline against the expected one (states and frames exactly,
// positions within 0.01).
//
//     StateTimeline timeline(boss);
//     for (int frame = 1; frame <= 1000; ++frame) {
//         arena.Step();
//         timeline.Watch(frame);
//     }
//     ExpectTimeline(timeline.Stamps(), {{0, 0, 6968, -128}, {1, 40, 6968, 96}});
#pragma once

#include "core/Character.h"

#include <gtest/gtest.h>

#include <vector>

struct StateStamp {
    int State, Frame;
    double X, Y;
};

class StateTimeline {
public:
    // Stamps the boss's state as frame 0. The boss must outlive every Watch.
    explicit StateTimeline(const Character* boss) : Boss(boss), Seen{{boss->State, 0, boss->PosX, boss->PosY}} {}

    // After each frame of the fight: a new state is stamped with the frame and the boss's position.
    void Watch(int frame) {
        if (Boss->State != Seen.back().State)
            Seen.push_back({Boss->State, frame, Boss->PosX, Boss->PosY});
    }
    const std::vector<StateStamp>& Stamps() const { return Seen; }

private:
    const Character* Boss;
    std::vector<StateStamp> Seen;
};

inline void ExpectTimeline(const std::vector<StateStamp>& seen, const std::vector<StateStamp>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].State, expected[k].State);
        EXPECT_EQ(seen[k].Frame, expected[k].Frame);
        EXPECT_NEAR(seen[k].X, expected[k].X, 0.01);
        EXPECT_NEAR(seen[k].Y, expected[k].Y, 0.01);
    }
}
