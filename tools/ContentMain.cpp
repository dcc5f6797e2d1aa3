// morva_content ASSETS DATA: regenerates the data folder DATA from the sources in ASSETS.
#include "tools/Content.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    // Exit codes are 2 for wrong arguments, 1 when any error was collected, and 0 otherwise.
    if (argc != 3) {
        std::fprintf(stderr, "usage: morva_content ASSETS_FOLDER DATA_FOLDER\n");
        return 2;
    }
    // The steady clock times generation and writing only, not the printing below.
    const auto start = std::chrono::steady_clock::now();
    const content::GenerateResult result = content::GenerateContent(argv[1], argv[2]);
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Written paths go to stdout and errors to stderr, both after all work is done.
    for (const std::string& path : result.WrittenPaths) {
        std::printf("  wrote %s\n", path.c_str());
    }
    for (const std::string& error : result.Errors) {
        std::fprintf(stderr, "morva_content: %s\n", error.c_str());
    }
    std::printf("morva_content: %d written, %d unchanged, %.2f s\n", result.Written, result.Unchanged, elapsed);
    return result.Ok() ? 0 : 1;
}
