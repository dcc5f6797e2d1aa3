/*
 * Writes the fixture files that a score-attack scene needs into the harness's data folder: the map
 * text, the ground layer, colour-coded sheets and a font sheet. It then starts the game on that
 * map, and it offers helpers that feed contacts to tasks. All default files are written before
 * beforeStart runs, so files from the test replace them, and the game starts only after that.
 */
#include "tests/player/ScoreAttackScene.h"

#include "screens/BlackOutOffTask.h"
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>

#include <string>

void SceneMap::SetGround(int column, int row, uint8_t code) {
    // Ground is sized on the first call from Width and Height as they are at that moment, so a
    // map's size must be set before any SetGround.
    if (Ground.empty())
        Ground.assign(size_t(Width) * Height, 0);
    Ground[size_t(row) * Width + column] = code;
}

uint32_t CommonSheetColour(int x, int y) {
    // Red and green carry the low bytes of x and y. Blue is 0x80 plus the ninth bit of x in bit 0
    // and of y in bit 1. For example, (300, 260) gives red 44, green 4 and blue 0x83. Blue never
    // falls below 0x80, so the colour is never black.
    return 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | 0x80u | uint32_t(x >> 8) |
           uint32_t(y >> 8) << 1;
}

uint32_t EtcSheetColour(int x, int y) {
    // Blue 0x40 sets these colours apart from the common sheet's 0x80 and up. Because x and y stay
    // below 64, each fits its byte.
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u;
}

uint32_t GlyphColour(int code) {
    // Only red varies with the glyph code; green 0x20 and blue 0x10 are fixed.
    return 0xFF000000u | uint32_t(code) << 16 | 0x2000u | 0x10u;
}

void FeedAttack(Character* task, int power) {
    HitRecord attack;
    attack.Kind = HitKindPlayerAttack;
    attack.Power = power;
    Harness::FeedHit(task, attack);
}

void FeedPlayerTouch(Character* task) {
    HitRecord touch;
    touch.Kind = HitKindPlayer;
    touch.Power = 0;
    // Power and OtherType are zeroed, so the touch carries no damage and no type.
    touch.OtherType = 0;
    Harness::FeedHit(task, touch);
}

namespace {

void WriteSheet(Harness& h, const std::string& name, int width, int height, uint32_t (*colour)(int, int)) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = colour(x, y);
    WritePng(h.DataPath("graphics/" + name + ".png").string(), width, height, pixels.data());
}

void WriteFont0(Harness& h) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[size_t(y) * 64 + x] = GlyphColour(33 + x / 8 + y / 8 * 8);
    WritePng(h.DataPath("graphics/font8.png").string(), 64, 64, pixels.data());
}

} // namespace

void WriteCommonSheet(Harness& h, const std::function<bool(int, int)>& seeThrough) {
    std::vector<uint32_t> pixels(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            pixels[size_t(y) * 512 + x] = seeThrough(x, y) ? 0xFF000000u : CommonSheetColour(x, y);
    // Writes the same file as the scene's default common sheet, so calling this in beforeStart
    // replaces the default.
    WritePng(h.DataPath("graphics/common.png").string(), 512, 512, pixels.data());
}

ScoreAttackScene::ScoreAttackScene(const SceneMap& map, const std::function<void(Harness&)>& beforeStart) {
    std::string size = std::to_string(map.Width) + "," + std::to_string(map.Height);
    H.WriteDataFile("map/test.txt", std::to_string(map.Stage) + "," + size +
                                        ",0,-1\n"
                                        "1\ntest,0,0," +
                                        std::to_string(map.StartX) + "," + std::to_string(map.StartY) +
                                        "\n"
                                        "1\netc\n"
                                        "0,0\n"
                                        "1,20\nchip,ground,15," +
                                        size + ",12,0\n");
    std::vector<uint8_t> ground = map.Ground;
    // Resizing to Width x Height fills a short or empty Ground with 0 and cuts off any extra
    // codes.
    ground.resize(size_t(map.Width) * map.Height, 0);
    H.WriteDataFile("map/ground.lyr", ground.data(), ground.size());
    WriteSheet(H, "common", 512, 512, CommonSheetColour);
    WriteSheet(H, "etc", 64, 64, EtcSheetColour);
    WriteFont0(H);
    // Runs after the default sheets are written, so its files take their place.
    if (beforeStart)
        beforeStart(H);
    H.Start();
    EXPECT_EQ(H.StartMapScene("./map/test.txt", false), -5) << "only the mapchip sheets are missing";
    // The first frame runs here so that the stage start has read the stage value before any test
    // builds tasks.
    H.RunFrames(1);
}

bool ScoreAttackScene::Step(int n) {
    return H.RunFrames(n) == n;
}

bool ScoreAttackScene::WaitForFadeIn() {
    // Gives up after 60 frames.
    return H.RunUntil([this] { return H.FindTask<BlackOutOffTask>() == nullptr; }, 60);
}
