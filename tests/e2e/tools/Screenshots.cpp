// Writes the README's pictures from the game's own 512x288 surface, run headless on the generated data:
// docs/title.png once the title has faded in, and docs/play.png from the recorded playthrough, during a dragon
// flight in the second minute.
//
//   morva_screenshots [FOLDER]     (default: docs of the source tree)
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "player/TovikPlayerTask.h"
#include "screens/TitleScreenTask.h"
#include "tests/e2e/Playthrough.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return bool(in);
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "morva_screenshots: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path(MORVA_SOURCE_DIR) / "docs";
    std::string text;
    std::vector<int32_t> words;
    fs::path recording = PlaythroughRecordingPath(MORVA_SOURCE_DIR);
    if (!ReadFile(recording, text) || !DecodeInputRecording(text, words))
        return Fail("cannot read the recording " + recording.string());
    fs::create_directories(out);

    // The title on its own: the logo comes in over 24 frames and the menu fades in over the next 64.
    {
        Harness h;
        if (!h.LinkGeneratedData())
            return Fail(std::string("the data folder has not been generated: ") + MORVA_DATA_DIR);
        h.Start();
        if (!h.RunUntil(
                [&] { return h.FindTask<TitleScreenTask>() && h.FindTask<TitleScreenTask>()->MenuAlpha >= 255; },
                600) ||
            !h.SaveSurface((out / "title.png").string()))
            return Fail("cannot write " + (out / "title.png").string());
        h.Quit();
    }

    // Play: the recording, a dozen frames into its first dragon flight of the second minute, when the tails have
    // spread out behind and the score has grown.
    Harness h;
    if (!h.LinkGeneratedData())
        return Fail(std::string("the data folder has not been generated: ") + MORVA_DATA_DIR);
    h.Start();
    int flightFrames = 0;
    bool playSaved = false;
    for (int32_t word : words) {
        h.SetInputWord(word);
        if (h.RunFrames(1) == 0)
            break;
        flightFrames = PlayerState == TovikPlayerTask::Flight && TimeLeft <= 120 ? flightFrames + 1 : 0;
        if (flightFrames == 12) {
            if (!h.SaveSurface((out / "play.png").string()))
                return Fail("cannot write " + (out / "play.png").string());
            playSaved = true;
            break;
        }
    }
    h.Quit();
    if (!playSaved)
        return Fail("the recording has no dragon flight");
    std::printf("wrote %s and %s\n", (out / "title.png").c_str(), (out / "play.png").c_str());
    return 0;
}
