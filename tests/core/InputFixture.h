// Drives UpdateInput frame by frame over the headless devices.
#pragma once

#include "core/Input.h"
#include "platform/Headless.h"

#include <gtest/gtest.h>

#include <initializer_list>

// Every test starts with no key and no pad.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        ClearDevices();
        Input = PrevInput = 0;
        StartInput();
    }
    void TearDown() override { ClearDevices(); }

    static void ClearDevices() {
        uint8_t none[256] = {};
        HeadlessSetKeys(none);
        HeadlessSetXInputPad(nullptr);
        HeadlessSetDirectInputPad(nullptr);
    }
    static void HoldKeys(std::initializer_list<int> codes, uint8_t value = 1) {
        uint8_t keys[256] = {};
        for (int code : codes)
            keys[code] = value;
        HeadlessSetKeys(keys);
    }
    // One frame with nothing held, so the next word starts from a clean PrevInput.
    static void IdleFrame() {
        ClearDevices();
        UpdateInput();
    }
    static DirectInputPadState CentredDirectInputPad() {
        DirectInputPadState pad{};
        for (auto& pov : pad.POV)
            pov = 0xFFFFFFFFu;
        return pad;
    }
};
