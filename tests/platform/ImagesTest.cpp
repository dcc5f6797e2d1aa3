#include "tests/platform/Pixels.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Runs each test inside a fresh temporary working folder, since image paths are relative to it.
class ImageFileTest : public PixelTest {
protected:
    std::filesystem::path OldFolder, Folder;
    void SetUp() override {
        PixelTest::SetUp();
        OldFolder = std::filesystem::current_path();
        char name[] = "/tmp/morva-images-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Folder = name;
        std::filesystem::current_path(Folder);
    }
    void TearDown() override {
        SetTransparentColor(0, 0, 0);
        std::filesystem::current_path(OldFolder);
        std::filesystem::remove_all(Folder);
        PixelTest::TearDown();
    }
    // Writes a PNG holding these texels through our own writer.
    void WritePng(const char* path, int width, int height, const std::vector<uint32_t>& texels) {
        const int image = MakeImage(width, height, texels);
        ASSERT_EQ(SaveImagePng(image, path), 0);
        ReleaseHandle(image);
    }
    std::vector<uint32_t> Texels(int handle) {
        int w = 0, h = 0;
        const uint32_t* p = HeadlessImagePixels(handle, &w, &h);
        return p ? std::vector<uint32_t>(p, p + w * h) : std::vector<uint32_t>{};
    }
};

TEST_F(ImageFileTest, PngRoundTripKeepsEveryTexel) {
    const std::vector<uint32_t> texels = {Opaque(10, 20, 30),    Argb(128, 1, 2, 3), Argb(0, 7, 8, 9),
                                          Opaque(255, 254, 253), Opaque(1, 1, 1),    Argb(200, 50, 60, 70)};
    WritePng("round.png", 3, 2, texels);
    const int image = LoadImageFile("round.png");
    ASSERT_GT(image, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(Texels(image), texels);
    ReleaseHandle(image);
}

TEST_F(ImageFileTest, ColourKeyInForceAtLoadTimeIsBakedIntoAlpha) {
    const uint32_t black = Opaque(0, 0, 0), green = Opaque(0, 255, 0), grey = Opaque(1, 1, 1);
    WritePng("key.png", 3, 1, {black, green, grey});
    const int beforeOptions = LoadImageFile("key.png");
    SetTransparentColor(0, 255, 0);
    const int afterOptions = LoadImageFile("key.png");
    EXPECT_EQ(Texels(beforeOptions), (std::vector<uint32_t>{Argb(0, 0, 0, 0), green, grey}));
    EXPECT_EQ(Texels(afterOptions), (std::vector<uint32_t>{black, Argb(0, 0, 255, 0), grey}));

    // Drawn over white, each shows through where its own key was.
    Fill(Opaque(255, 255, 255));
    DrawImageRect(0, 0, 0, 0, 3, 1, beforeOptions, 1, 0);
    DrawImageRect(0, 1, 0, 0, 3, 1, afterOptions, 1, 0);
    EXPECT_EQ(At(0, 0), Opaque(255, 255, 255));
    EXPECT_EQ(At(1, 0), green);
    EXPECT_EQ(At(0, 1), black);
    EXPECT_EQ(At(1, 1), Opaque(255, 255, 255));
    ReleaseHandle(beforeOptions);
    ReleaseHandle(afterOptions);
}

TEST_F(ImageFileTest, MissingBrokenAndUnsafeFilesFailWithMinusOne) {
    WritePng("good.png", 1, 1, {Opaque(1, 2, 3)});
    FILE* junk = fopen("junk.png", "wb");
    fputs("not a png at all", junk);
    fclose(junk);
    std::filesystem::create_directory("sub");
    WritePng("sub/inner.png", 1, 1, {Opaque(1, 2, 3)});
    const std::string absolute = (Folder / "good.png").string();
    struct Case {
        const char* Path;
        bool Loads;
    };
    const Case cases[] = {
        {"good.png", true},
        {"./sub/inner.png", true},
        {"missing.png", false},
        {"junk.png", false},
        {"sub", false},
        {"", false},
        {"../good.png", false},
        {"sub/../good.png", false},
        {absolute.c_str(), false},
        {"c:good.png", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        const int image = LoadImageFile(c.Path);
        EXPECT_EQ(image > 0, c.Loads) << (c.Path ? c.Path : "(null)");
        if (!c.Loads) {
            EXPECT_EQ(image, -1);
        }
        ReleaseHandle(image);
    }
}

// A picture decoded ahead is used only for the very file, with the very colour key, that the load then finds;
// anything else is decoded (or refused) by the load as it would be without the prefetch.
TEST_F(ImageFileTest, APrefetchedPictureIsExactlyWhatTheLoadWouldDecode) {
    const uint32_t black = Opaque(0, 0, 0), green = Opaque(0, 255, 0);
    const std::vector<uint32_t> texels = {black, green, Argb(128, 1, 2, 3), Argb(0, 7, 8, 9), Opaque(9, 9, 9), black};
    const std::vector<uint32_t> keyed = {Argb(0, 0, 0, 0), green, Argb(128, 1, 2, 3), Argb(0, 7, 8, 9), Opaque(9, 9, 9),
                                         Argb(0, 0, 0, 0)};
    WritePng("a.png", 3, 2, texels);
    FILE* junk = fopen("junk.png", "wb");
    fputs("not a png at all", junk);
    fclose(junk);
    const int64_t start = HeadlessPrefetchedImageLoads();

    PrefetchImageFile("a.png");
    PrefetchImageFile("a.png"); // asked twice, decoded once
    int image = LoadImageFile("a.png");
    EXPECT_EQ(Texels(image), keyed);
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 1);
    ReleaseHandle(image);
    image = LoadImageFile("a.png"); // taken once: decoded again
    EXPECT_EQ(Texels(image), keyed);
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 1);
    ReleaseHandle(image);

    // The key changed after the prefetch.
    PrefetchImageFile("a.png");
    SetTransparentColor(0, 255, 0);
    image = LoadImageFile("a.png");
    EXPECT_EQ(Texels(image), (std::vector<uint32_t>{black, Argb(0, 0, 255, 0), Argb(128, 1, 2, 3), Argb(0, 7, 8, 9),
                                                    Opaque(9, 9, 9), black}));
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 1);
    ReleaseHandle(image);
    SetTransparentColor(0, 0, 0);

    // The file was replaced after it was decoded (files are decoded in the order asked, so once b.png is in, a.png
    // was decoded before it).
    WritePng("b.png", 1, 1, {green});
    PrefetchImageFile("a.png");
    PrefetchImageFile("b.png");
    ReleaseHandle(LoadImageFile("b.png"));
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 2);
    std::filesystem::remove("a.png");
    WritePng("a.png", 2, 1, {green, black});
    image = LoadImageFile("a.png");
    EXPECT_EQ(Texels(image), (std::vector<uint32_t>{green, Argb(0, 0, 0, 0)}));
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 2);
    ReleaseHandle(image);

    // Missing, broken and unsafe files are refused by the load as before.
    for (const char* path : {"missing.png", "junk.png", "../a.png"}) {
        PrefetchImageFile(path);
        EXPECT_EQ(LoadImageFile(path), -1) << path;
    }
    PrefetchImageFile(nullptr);
    EXPECT_EQ(HeadlessPrefetchedImageLoads() - start, 2);
}

TEST_F(ImageFileTest, TheSurfaceSavesAsPng) {
    Fill(Opaque(5, 5, 5)); // not the colour key, which would turn see-through when read back
    DrawRectangle(1, 1, 3, 2, MakeColor(200, 100, 50), 1);
    ASSERT_EQ(SaveImagePng(Target, "surface.png"), 0);
    const int copy = LoadImageFile("surface.png");
    EXPECT_EQ(Texels(copy), Texels(Target));
    ReleaseHandle(copy);
    EXPECT_EQ(SaveImagePng(-1, "nothing.png"), -1);
    EXPECT_EQ(SaveImagePng(Target, "no/such/folder/x.png"), -1);
}

} // namespace
