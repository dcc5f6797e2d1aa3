// Small helpers for pixel tests of the compositor: a fresh 8x8 (or any size) target and images built from texels.
#pragma once

#include "platform/Compositor.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <vector>

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return Argb(255, r, g, b);
}

// An image holding exactly these texels, row by row.
inline int MakeImage(int width, int height, const std::vector<uint32_t>& texels) {
    compositor::Image image;
    image.Width = width;
    image.Height = height;
    image.Pixels = texels;
    return compositor::AddImage(std::move(image));
}

// Each test draws into its own small target with the blend state at rest.
class PixelTest : public ::testing::Test {
protected:
    int Target = 0;
    int Width = 8, Height = 8;

    void SetUp() override { UseTarget(8, 8); }
    void TearDown() override {
        SetBlendMode(BlendNone, 0);
        SetBrightness(255, 255, 255);
        ReleaseHandle(Target);
    }
    void UseTarget(int width, int height) {
        if (Target)
            ReleaseHandle(Target);
        Width = width;
        Height = height;
        Target = CreateOffscreenImage(width, height, 0);
        SetDrawTarget(Target);
        SetBlendMode(BlendNone, 0);
        SetBrightness(255, 255, 255);
    }
    uint32_t At(int x, int y) const {
        int w, h;
        const uint32_t* pixels = HeadlessImagePixels(Target, &w, &h);
        return pixels[y * w + x];
    }
    void Fill(uint32_t colour) {
        int w, h;
        uint32_t* pixels = const_cast<uint32_t*>(HeadlessImagePixels(Target, &w, &h));
        std::fill(pixels, pixels + w * h, colour);
    }
    // The target as text, one character per pixel, '.' for the background colour and '#' for anything else.
    std::string Mask(uint32_t background = 0xFF000000u) const {
        std::string out;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                out += At(x, y) == background ? '.' : '#';
            out += '\n';
        }
        return out;
    }
    int CountChanged(uint32_t background = 0xFF000000u) const {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                n += At(x, y) != background;
        return n;
    }
};
