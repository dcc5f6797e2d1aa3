// The score attack from the title through play, the pause and game-over menus, to the ending and back, driven
// headless through the real frame loop on small maps.
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"
#include "screens/TovikEndingButterflyTask.h"
#include "screens/TovikEndingDoorTask.h"
#include "screens/TovikGameOverMenuTask.h"
#include "screens/TovikGotoEndingTask.h"
#include "screens/TovikPauseMenuTask.h"
#include "screens/TovikStatusDispTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"
#include "tests/screens/ScoreAttackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
void Tap(Harness& h, int32_t word) {
    h.SetInputWord(word);
    h.RunFrames(1);
    h.SetInputWord(0);
    h.RunFrames(1);
}

int32_t SavedBestScore(const Harness& h) {
    std::string bytes = h.ReadDataFile(SettingsFileName);
    int32_t best = -1;
    if (bytes.size() == 16)
        std::memcpy(&best, bytes.data() + 12, 4);
    return best;
}

// Starts the game and goes straight to the first map, as RETRY from the pause menu would.
void StartOnFirstMap(Harness& h) {
    WriteScoreAttackMaps(h);
    h.Start();
    h.StartMapScene("./map/map2.txt", false); // no mapchip sheets: the maps load without pictures
    ASSERT_EQ(Current().Valid, 1);
}

// Frames run until the condition holds (before each frame), or -1.
int FramesUntil(Harness& h, int limit, const std::function<bool()>& done) {
    int64_t start = h.Frame();
    return h.RunUntil(done, limit) ? int(h.Frame() - start) : -1;
}

// A shot that takes the player's last health: the game-over menu comes two frames later.
TovikGameOverMenuTask* KillPlayer(Harness& h) {
    auto* player = h.FindTask<TovikPlayerTask>();
    if (!player)
        return nullptr;
    Health = 2;
    player->InvincibleFrames = 0;
    HitRecord shot;
    shot.Kind = HitKindEnemyShot;
    shot.Power = 1;
    Harness::FeedHit(player, shot);
    h.RunUntil([&] { return h.FindTask<TovikGameOverMenuTask>() != nullptr; }, 5);
    EXPECT_EQ(Health, 0);
    return h.FindTask<TovikGameOverMenuTask>();
}

// Runs the first map until its pause may open, then opens it.
TovikPauseMenuTask* OpenPause(Harness& h) {
    h.RunFrames(40);
    Tap(h, InputPause);
    return h.FindTask<TovikPauseMenuTask>();
}
} // namespace

TEST(ScoreAttackFlow, StartGameFromTheTitleStartsPlayOnTheFirstMapAfterTheReadyJingle) {
    Harness h;
    WriteScoreAttackMaps(h);
    h.Start();
    auto* title = h.FindTask<TitleScreenTask>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return title->InputOn == 1; }, 200));
    Score = 777;
    ItemCount = 5;
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<StageStartTask>() != nullptr; }, 300));
    EXPECT_EQ(h.FindTask<TitleScreenTask>(), nullptr);
    EXPECT_STREQ(Current().Path, "./map/map2.txt");
    EXPECT_EQ(Current().StageValue, 11);
    EXPECT_NE(h.FindTask<BlackOutOffTask>(), nullptr);
    EXPECT_EQ(h.FindTask<TovikPlayerTask>(), nullptr);

    h.RunFrames(1);
    auto* player = h.FindTask<TovikPlayerTask>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Scripted, 0);
    EXPECT_NE(h.FindTask<TovikEnemyGenerateTask>(), nullptr);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(ItemCount, 0);
    EXPECT_EQ(PauseAllowed, 0);
    h.RunFrames(30);
    EXPECT_EQ(PauseAllowed, 1);
    auto* fade = h.FindTask<BlackOutOffTask>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Alpha, 255 - 31 * 5);
}

TEST(ScoreAttackFlow, APausePressInTheFirst31FramesDoesNothingAndFromThe32ndOpensTheMenu) {
    struct Case {
        int pressFrame;
        bool opens;
    };
    for (const Case& c : {Case{31, false}, Case{32, true}}) {
        Harness h;
        StartOnFirstMap(h);
        h.RunFrames(c.pressFrame - 1);
        h.SetInputWord(InputPause);
        h.RunFrames(1);
        EXPECT_EQ(h.FindTask<TovikPauseMenuTask>() != nullptr, c.opens) << c.pressFrame;
        EXPECT_EQ(Paused, c.opens ? 1 : 0) << c.pressFrame;
        EXPECT_EQ(Frozen, c.opens ? 1 : 0) << c.pressFrame;
    }
}

TEST(ScoreAttackFlow, ReturnToGameResumesTheWorld) {
    Harness h;
    StartOnFirstMap(h);
    TovikPauseMenuTask* menu = OpenPause(h);
    ASSERT_NE(menu, nullptr);
    Tap(h, InputAction);
    h.RunFrames(8);
    EXPECT_EQ(h.FindTask<TovikPauseMenuTask>(), nullptr);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(Frozen, 0);
}

TEST(ScoreAttackFlow, PauseRetryRestartsTheFirstMapWithFreshHealthGemsAndTime) {
    Harness h;
    WriteScoreAttackMaps(h);
    h.Start();
    h.StartMapScene("./map/other.txt", false);
    ASSERT_EQ(Current().Valid, 1);
    TovikPauseMenuTask* menu = OpenPause(h);
    ASSERT_NE(menu, nullptr);
    auto* oldStart = h.FindTask<StageStartTask>();
    Health = 2;
    GemCount = 7;
    TimeLeft = 50;
    // A map a boss's defeat preloaded into the other slot must not be the one switched to.
    Other().Load("./map/ending.txt");
    ASSERT_EQ(Other().Valid, 1);
    Tap(h, InputDown);
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<TovikPauseMenuTask>() == nullptr; }, 40));
    auto* start = h.FindTask<StageStartTask>();
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start, oldStart);
    EXPECT_EQ(start->Frame, 0);
    EXPECT_STREQ(Current().Path, "./map/map2.txt");
    EXPECT_EQ(Health, 4);
    EXPECT_EQ(GemCount, 0);
    EXPECT_EQ(TimeLeft, 181);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(Other().Valid, 0);
}

TEST(ScoreAttackFlow, PauseExitToTitleReturnsToTheTitle) {
    Harness h;
    StartOnFirstMap(h);
    ASSERT_NE(OpenPause(h), nullptr);
    Tap(h, InputUp);
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<TitleScreenTask>() != nullptr; }, 40));
    EXPECT_EQ(h.FindTask<TovikPlayerTask>(), nullptr);
    EXPECT_EQ(Current().Valid, 0);
    EXPECT_EQ(Paused, 0);
}

TEST(ScoreAttackFlow, GameOverRetryRestartsTheCurrentMapWithFreshHealthGemsAndTime) {
    Harness h;
    WriteScoreAttackMaps(h);
    h.Start();
    h.StartMapScene("./map/other.txt", false);
    ASSERT_EQ(Current().Valid, 1);
    h.RunFrames(40);
    GemCount = 4;
    TimeLeft = 99;
    TovikGameOverMenuTask* menu = KillPlayer(h);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return menu->State == TovikGameOverMenuTask::Choosing; }, 100));
    EXPECT_EQ(Frozen, 1);
    Tap(h, InputPause); // the pause cannot open over the dead player's menu
    EXPECT_EQ(h.FindTask<TovikPauseMenuTask>(), nullptr);
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<TovikGameOverMenuTask>() == nullptr; }, 40));
    EXPECT_NE(h.FindTask<StageStartTask>(), nullptr);
    EXPECT_STREQ(Current().Path, "./map/other.txt");
    EXPECT_EQ(Current().StageValue, 10);
    EXPECT_EQ(Health, 4);
    EXPECT_EQ(GemCount, 0);
    EXPECT_EQ(TimeLeft, 181);
    EXPECT_EQ(Frozen, 0);
}

TEST(ScoreAttackFlow, GameOverExitToTitleReturnsToTheTitle) {
    Harness h;
    StartOnFirstMap(h);
    h.RunFrames(40);
    TovikGameOverMenuTask* menu = KillPlayer(h);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return menu->State == TovikGameOverMenuTask::Choosing; }, 100));
    Tap(h, InputDown);
    Tap(h, InputAction);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<TitleScreenTask>() != nullptr; }, 60));
    EXPECT_EQ(Health, 4); // the title's new run
    EXPECT_EQ(Frozen, 0);
}

namespace {
struct EndingCase {
    int Items;
    bool Opens;
    int FinalScore;
};

void PlayEnding(const EndingCase& c) {
    SCOPED_TRACE(c.Items);
    Harness h;
    StartOnFirstMap(h);
    h.RunFrames(40);
    ASSERT_NE(h.FindTask<TovikStatusDispTask>(), nullptr);
    TimeLeft = 2;
    ASSERT_GE(FramesUntil(h, 200, [&] { return h.FindTask<TovikGotoEndingTask>() != nullptr; }), 0);
    EXPECT_EQ(TimeLeft, 0);
    EXPECT_EQ(PauseAllowed, 0);
    ItemCount = c.Items;
    Score = 4321;
    // The world stays frozen while the picture and the music fade out, then the ending map starts.
    int frames = 0;
    bool stayedFrozen = true;
    while (Current().StageValue != 22 && frames < 300) {
        stayedFrozen = stayedFrozen && Frozen == 1;
        h.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 85 + 50);
    EXPECT_TRUE(stayedFrozen);
    EXPECT_STREQ(Current().Path, "./map/ending.txt");
    EXPECT_EQ(Current().Layers[2].Alpha, 255); // until the stage start's first frame

    h.RunFrames(1);
    auto* door = h.FindTask<TovikEndingDoorTask>();
    ASSERT_NE(door, nullptr);
    EXPECT_NE(h.FindTask<TovikStatusDispTask>(), nullptr);
    EXPECT_EQ(Current().Layers[2].Alpha, 0);
    EXPECT_EQ(door->DrawLayer, 18);
    EXPECT_EQ(h.FindTask<TovikPlayerTask>(), nullptr);
    EXPECT_EQ(ItemCount, c.Items);
    EXPECT_EQ(Score, 4321);
    EXPECT_EQ(PauseAllowed, 0);

    // State 0: a second, then the scripted player comes in and walks right to x 160.
    ASSERT_GE(FramesUntil(h, 100, [&] { return door->Frame > 61; }), 0);
    auto* player = h.FindTask<TovikPlayerTask>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Scripted, 1);
    EXPECT_EQ(player->InputWord, &door->ScriptInput);
    EXPECT_EQ(player->PrevInputWord, &door->ScriptPrevInput);
    EXPECT_EQ(PauseAllowed, 1);
    EXPECT_EQ(door->ScriptInput, InputRight);
    ASSERT_GE(FramesUntil(h, 200, [&] { return door->State == TovikEndingDoorTask::CountItems; }), 0);
    EXPECT_GE(PlayerX, 160.0);

    // State 1: an item every 20 frames; the decision at the first multiple of 20 after the last arrival.
    int decideAfter = c.Items == 0 ? 20 : 20 * c.Items + 100;
    EXPECT_EQ(FramesUntil(h, 600, [&] { return door->State != TovikEndingDoorTask::CountItems; }), decideAfter);
    EXPECT_EQ(door->ItemsArrived, c.Items);
    EXPECT_EQ(door->LampSrcX, std::min(16 * c.Items, 224));
    EXPECT_EQ(ItemCount, 0);
    EXPECT_EQ(Score, c.Opens ? c.FinalScore : 4321);

    if (c.Opens) {
        ASSERT_EQ(door->State, TovikEndingDoorTask::DoorOpens);
        ASSERT_GE(FramesUntil(h, 300, [&] { return door->Frame > 221; }), 0);
        EXPECT_EQ(door->DoorPhase, 2);
        EXPECT_EQ(door->SrcX, 192);
        EXPECT_EQ(door->Glow, 96);
        // The player walks into the door, and the door goes behind it.
        ASSERT_GE(FramesUntil(h, 200, [&] { return door->State == TovikEndingDoorTask::WhiteOut; }), 0);
        EXPECT_GE(PlayerX, 320.0);
        EXPECT_EQ(door->DrawLayer, 8);
        ASSERT_GE(FramesUntil(h, 100, [&] { return door->State == TovikEndingDoorTask::BehindTheDoor; }), 0);
        EXPECT_EQ(h.Pixel(10, 10), 0xFFFFFFFFu); // whited out
        EXPECT_EQ(door->DoorShown, 0);
        EXPECT_EQ(Current().Layers[1].Alpha, 0);
        EXPECT_EQ(Current().Layers[2].Alpha, 255);
        EXPECT_EQ(h.Tasks<TovikEndingButterflyTask>().size(), 3u);
        // Back to x 240, then the ending song and the white fading away; no more pausing.
        ASSERT_GE(FramesUntil(h, 300, [&] { return door->Fade < 255; }), 0);
        EXPECT_LE(PlayerX, 240.0);
        EXPECT_EQ(PauseAllowed, 0);
        ASSERT_GE(FramesUntil(h, 100, [&] { return door->State == TovikEndingDoorTask::Message; }), 0);
        // A button before "PRESS BUTTON TO EXIT" shows does nothing.
        Tap(h, InputAction);
        EXPECT_EQ(door->State, TovikEndingDoorTask::Message);
        ASSERT_GE(FramesUntil(h, 600, [&] { return door->ShowExit == 1; }), 0);
        EXPECT_STREQ(door->MessageShown, "CONGRATULATIONS!");
        EXPECT_EQ(door->ShowScore, 1);
        Tap(h, InputAction);
    } else {
        ASSERT_EQ(door->State, TovikEndingDoorTask::TooFewItems);
        // "TRY AGAIN" shows from the 90th frame on (its picture is checked in EndingPictureTest).
        EXPECT_EQ(FramesUntil(h, 100, [&] { return door->ShowTryAgain == 1; }), 90);
        EXPECT_EQ(door->ScriptInput, InputLeft);
        // The player walks off to the left; 20 frames later the status display fades out with the picture.
        EXPECT_EQ(FramesUntil(h, 300, [&] { return door->State == TovikEndingDoorTask::FadeToTitle; }), 96);
        EXPECT_LE(PlayerX, -32.0);
        EXPECT_EQ(FramesUntil(h, 30, [&] { return StatusFadeOut == 1; }), 20);
        EXPECT_EQ(FramesUntil(h, 30, [&] { return h.FindTask<TovikStatusDispTask>() == nullptr; }), 17);
    }
    ASSERT_GE(FramesUntil(h, 5, [&] { return door->State == TovikEndingDoorTask::FadeToTitle; }), 0);
    ASSERT_GE(FramesUntil(h, 300, [&] { return h.FindTask<TitleScreenTask>() != nullptr; }), 0);
    EXPECT_EQ(HighScore, c.FinalScore);
    EXPECT_EQ(SavedBestScore(h), c.FinalScore);
}
} // namespace

TEST(ScoreAttackFlow, TheCountdownsEndLeadsToTheEndingWhichSaysTryAgainWith13Items) {
    PlayEnding({13, false, 4321});
}

TEST(ScoreAttackFlow, TheCountdownsEndLeadsToTheEndingWhichOpensTheDoorWith14Items) {
    PlayEnding({14, true, 4321});
}

TEST(ScoreAttackFlow, EveryItemFromTheFifteenthOnAddsAMillionAtTheDoor) {
    PlayEnding({16, true, 2004321});
}

TEST(ScoreAttackFlow, WithNoItemsTheEndingDecidesAtOnce) {
    PlayEnding({0, false, 4321});
}

TEST(ScoreAttackFlow, TheCountdownsEndOnAMapWithoutAnEndingEntryGoesToTheTitle) {
    Harness h;
    WriteScoreAttackMaps(h);
    h.Start();
    h.StartMapScene("./map/other.txt", false);
    ASSERT_EQ(Current().SubMapCount, 1);
    h.RunFrames(40);
    TimeLeft = 1;
    ASSERT_GE(FramesUntil(h, 100, [&] { return h.FindTask<TovikGotoEndingTask>() != nullptr; }), 0);
    EXPECT_EQ(FramesUntil(h, 300, [&] { return h.FindTask<TitleScreenTask>() != nullptr; }), 85 + 50);
    EXPECT_EQ(Current().Valid, 0);
    EXPECT_EQ(Other().Valid, 0);
}

TEST(ScoreAttackFlow, ThePauseMenuDimsTheFrozenSceneAndHoldingBackspaceShowsItUndimmed) {
    constexpr int KeyBackspace = 14;
    Harness h;
    WriteScoreAttackMaps(h);
    std::vector<uint32_t> sheet(256 * 256, 0xFFC86432u); // every cell the same colour
    WritePng(h.DataPath("map/mapchips/chip.png").string(), 256, 256, sheet.data());
    h.Start();
    h.StartMapScene("./map/map2.txt", false);
    h.RunFrames(60);
    const int x = 300, y = 260; // on the floor, clear of the status display and the score
    uint32_t scene = h.Pixel(x, y);
    ASSERT_EQ(scene, 0xFFC86432u);
    Tap(h, InputPause);
    ASSERT_NE(h.FindTask<TovikPauseMenuTask>(), nullptr);
    uint32_t dimmed = h.Pixel(x, y);
    EXPECT_NEAR(int(dimmed >> 16 & 255), 0xC8 * 127 / 255, 1);
    EXPECT_NEAR(int(dimmed >> 8 & 255), 0x64 * 127 / 255, 1);
    h.HoldKey(KeyBackspace);
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(x, y), scene);
    Tap(h, InputDown); // the menu keeps working underneath
    EXPECT_EQ(h.FindTask<TovikPauseMenuTask>()->Cursor, 1);
    h.HoldKey(KeyBackspace, false);
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(x, y), dimmed);
}

// On every score-attack map, the first (stage 11) as another (stage 10), the world stays frozen from the end of
// the countdown until the way to the ending has switched maps, the pause that closed meanwhile included.
TEST(ScoreAttackFlow, ThePauseMenuClosesByItselfWhenTheCountdownRunsOutAndTheWorldStaysFrozen) {
    struct Case {
        const char* Map;
        int Stage;
    };
    for (const Case& c : {Case{"./map/map2.txt", 11}, Case{"./map/other.txt", 10}}) {
        SCOPED_TRACE(c.Map);
        Harness h;
        WriteScoreAttackMaps(h);
        h.Start();
        h.StartMapScene(c.Map, false);
        ASSERT_EQ(Current().StageValue, c.Stage);
        h.RunFrames(40);
        TimeLeft = 2;
        Tap(h, InputPause);
        auto* menu = h.FindTask<TovikPauseMenuTask>();
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(FramesUntil(h, 200, [&] { return TimeLeft == 0; }), 0);
        EXPECT_NE(h.FindTask<TovikGotoEndingTask>(), nullptr);
        // It began closing in the frame the time ran out: 7 more frames of fading, then the sweep of the next.
        EXPECT_EQ(FramesUntil(h, 20, [&] { return h.FindTask<TovikPauseMenuTask>() == nullptr; }), 8);
        EXPECT_EQ(Paused, 0);
        int unfrozen = 0;
        ASSERT_GE(FramesUntil(h, 300,
                              [&] {
                                  if (Current().StageValue != c.Stage || h.FindTask<TitleScreenTask>())
                                      return true;
                                  unfrozen += Frozen == 0;
                                  return false;
                              }),
                  0);
        EXPECT_EQ(unfrozen, 0);
    }
}

TEST(ScoreAttackFlow, MapsOfOtherStageValuesStartWithoutAPlayerAndWithoutPausing) {
    for (int stage : {20, 21, 23}) {
        SCOPED_TRACE(stage);
        Harness h;
        WriteScoreAttackMaps(h);
        h.WriteDataFile("map/event.txt", std::to_string(stage) + ",32,18,0,-1\n1\nevent,0,0,64,192\n0\n0,0\n0,20\n");
        h.Start();
        h.StartMapScene("./map/event.txt", false);
        ASSERT_EQ(Current().StageValue, stage);
        h.RunFrames(40);
        EXPECT_EQ(h.FindTask<TovikPlayerTask>(), nullptr);
        EXPECT_EQ(h.FindTask<TovikEnemyGenerateTask>(), nullptr);
        EXPECT_EQ(h.FindTask<TovikStatusDispTask>(), nullptr);
        EXPECT_EQ(PauseAllowed, 0);
        Tap(h, InputPause);
        EXPECT_EQ(h.FindTask<TovikPauseMenuTask>(), nullptr);
    }
}

// The ending hides its map's third layer (the shipped ending map's is checked with the content), and its
// white-out hides the second and shows the third; on a map of fewer layers the entries after them are its stone
// layers, which stay.
TEST(ScoreAttackFlow, AnEndingMapOfFewerThanThreeLayersKeepsItsStoneLayersInSight) {
    struct Case {
        int Layers;
        bool WhitedOut;
        std::vector<int> Alphas; // of every entry, the stone layers last
    };
    const Case cases[] = {
        {1, false, {255, 255, 255}},
        {2, false, {255, 255, 255, 255}},
        {1, true, {255, 255, 255}},
        {2, true, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Layers << " layers" << (c.WhitedOut ? ", whited out" : ""));
        SceneMap map;
        map.Stage = 22;
        ScoreAttackScene scene(map, [&](Harness& h) {
            std::string text = "22,32,18,0,-1\n1\ntest,0,0,0,0\n1\netc\n0,0\n" + std::to_string(c.Layers) + ",20\n";
            for (int i = 0; i < c.Layers; ++i)
                text += "chip,ground," + std::to_string(15 + i) + ",32,18,12,0\n";
            h.WriteDataFile("map/test.txt", text);
        });
        ASSERT_EQ(Current().LayerCount, c.Layers);
        auto* door = scene.H.FindTask<TovikEndingDoorTask>();
        ASSERT_NE(door, nullptr);
        if (c.WhitedOut) {
            // Straight to the white-out, as if the player had just walked into the open door.
            door->State = TovikEndingDoorTask::WhiteOut;
            door->Frame = 0;
            ASSERT_GE(FramesUntil(scene.H, 100, [&] { return door->State == TovikEndingDoorTask::BehindTheDoor; }), 0);
            EXPECT_EQ(door->DoorShown, 0);
        }
        std::vector<int> alphas;
        for (int i = 0; i < c.Layers + 2; ++i)
            alphas.push_back(Current().Layers[i].Alpha);
        EXPECT_EQ(alphas, c.Alphas);
    }
}

TEST(ScoreAttackFlow, AScoreAttackMapStartsFromNoScoreAndNoItemsButKeepsTheTime) {
    Harness h;
    WriteScoreAttackMaps(h);
    h.Start();
    Score = 777;
    ItemCount = 5;
    TimeLeft = 50;
    h.StartMapScene("./map/map2.txt", false);
    h.RunFrames(1);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(ItemCount, 0);
    EXPECT_EQ(TimeLeft, 50);
}

namespace {
// A task that stands in the general table and does nothing, for ever.
struct Idler : Character {
    Idler() : Character(-1, 0, 0) { CharRegist(TableGeneral); }
};

// Files idlers until the general table refuses one.
void FillGeneralTable() {
    for (;;) {
        auto* idler = new Idler();
        if (idler->TaskTable == 255) {
            DiscardRefusedTask(idler);
            return;
        }
    }
}
} // namespace

// However full the general table gets, the tasks the game needs to move on are built: the pause menu, the way to
// the ending when the countdown runs out, and the game-over menu when the player dies. Without them the game stood
// frozen, or dead, for good.
TEST(ScoreAttackFlow, AFullGeneralTableNeitherFreezesNorStrandsTheGame) {
    [] {
        SCOPED_TRACE("pause");
        Harness h;
        StartOnFirstMap(h);
        h.RunFrames(40);
        FillGeneralTable();
        Tap(h, InputPause);
        ASSERT_NE(h.FindTask<TovikPauseMenuTask>(), nullptr);
        Tap(h, InputPause);
        EXPECT_TRUE(h.RunUntil([&] { return Paused == 0 && Frozen == 0; }, 40));
    }();
    [] {
        SCOPED_TRACE("the countdown's end");
        Harness h;
        StartOnFirstMap(h);
        h.RunFrames(40);
        TimeLeft = 2;
        // Topped up before every frame: a task that ends on its own must not make the room.
        ASSERT_GE(FramesUntil(h, 200,
                              [&] {
                                  FillGeneralTable();
                                  return h.FindTask<TovikGotoEndingTask>() != nullptr;
                              }),
                  0);
        EXPECT_EQ(FramesUntil(h, 300, [] { return Current().StageValue == 22; }), 85 + 50);
    }();
    [] {
        SCOPED_TRACE("death");
        Harness h;
        StartOnFirstMap(h);
        h.RunFrames(40);
        auto* player = h.FindTask<TovikPlayerTask>();
        ASSERT_NE(player, nullptr);
        Health = 2;
        player->InvincibleFrames = 0;
        HitRecord shot;
        shot.Kind = HitKindEnemyShot;
        shot.Power = 1;
        Harness::FeedHit(player, shot);
        ASSERT_TRUE(h.RunUntil(
            [&] {
                FillGeneralTable();
                return h.FindTask<TovikGameOverMenuTask>() != nullptr;
            },
            10));
        auto* menu = h.FindTask<TovikGameOverMenuTask>();
        ASSERT_TRUE(h.RunUntil([&] { return menu->State == TovikGameOverMenuTask::Choosing; }, 100));
        Tap(h, InputAction);
        ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<TovikGameOverMenuTask>() == nullptr; }, 60));
        EXPECT_NE(h.FindTask<StageStartTask>(), nullptr);
        EXPECT_EQ(h.Tasks<Idler>().size(), 0u) << "the retry started the map afresh";
        EXPECT_EQ(Health, 4);
        EXPECT_EQ(Frozen, 0);
    }();
}
