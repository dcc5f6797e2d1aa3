/*
 * Runs the stage card as three states on the frame loop. Update moves the zoom, flash and fades
 * forward, and Draw reads those same fields to paint a black shadow banner, then the banner, then
 * the title and name in the plain fonts, then the outlined fonts on top at the flash alpha. The
 * constructor fixes both texts once from the current map's stage value. The task ends itself with
 * DeadFlag once the name and the banner have both faded out.
 */
#include "screens/StageTitleTask.h"

#include "core/MapData.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int BannerTop = 64;
constexpr int ShadowCellOffset = 192;

// Characters of a UTF-8 text.
int CharacterCount(const char* text) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). "EDEN" gives 4, and a
    // two-byte character counts once.
    int n = 0;
    for (const char* p = text; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

const char* StageTitleTask::StageNameOf(int stageNumber) {
    switch (stageNumber) {
    case 1:
        return "EDEN'S BORDER";
    case 2:
        return "WIRED FOREST";
    case 3:
        return "FACTORY FORTRESS";
    case 4:
        return "ARTIFICAL VOLCANO";
    case 5:
        return "EDEN";
    default:
        return "";
    }
}

StageTitleTask::StageTitleTask() : Character(-1, 0, 0) {
    Graphic = EffectSheet;
    SrcX = 0;
    SrcY = 416;
    Width = 192;
    Height = 80;
    HitShape = ShapeNone;
    // Integer division: a stage value of 23 gives stage 2. Values 0 to 9 give stage 0, which gets
    // the empty name.
    int stageNumber = Current().StageValue / 10;
    FormatString(TitleText, sizeof TitleText, "STAGE %d", stageNumber);
    FormatString(StageName, sizeof StageName, "%s", StageNameOf(stageNumber));
    State = Unfolding;
    CharRegist(TableGeneral);
    DrawLayer = 3;
}

// The steps follow on in one update, like the white-out's.
void StageTitleTask::Update() {
    // Unfolding adds 0.05 a frame, so after about 20 frames the zoom passes 0.99 and snaps to 1.0.
    // The flash then falls by 12 from 255 and drops below 1 after 22 frames.
    bool holdFrame = false;
    if (State == Unfolding) {
        TitleZoom += 0.05;
        if (TitleZoom > 0.99) {
            TitleZoom = 1.0;
            TitleAlpha = NameAlpha = TitleFlash = 255;
            State = Flashing;
        }
    }
    if (State == Flashing) {
        TitleFlash -= 12;
        if (TitleFlash < 1) {
            TitleFlash = 0;
            // Frame restarts at 1 and holdFrame skips this update's increment, so the 50-frame
            // hold counts from the end of the flash.
            Frame = 1;
            State = Showing;
            holdFrame = true;
        }
    }
    // The timer falls 12 a frame from 255 and first reaches 192 or below on the sixth fading
    // frame. Only from then does the name spread and lose 6 of alpha a frame.
    if (State == Showing && Frame > 50) {
        TitleTimer = std::max(TitleTimer - 12, 0);
        TitleAlpha = std::max(TitleAlpha - 12, 0);
        BannerAlpha = std::max(BannerAlpha - 12, 0);
        BannerShadow = std::max(BannerShadow - 12, 0);
        if (TitleTimer <= 192) {
            NameSpacing += 1;
            NameAlpha -= 6;
            if (NameAlpha < 1) {
                NameAlpha = 0;
                // Both the name and the banner must be out before the task ends. The banner (224,
                // minus 12 a frame) empties well before the name does.
                if (BannerAlpha == 0)
                    DeadFlag = 1;
            }
        }
    }
    if (!holdFrame)
        ++Frame;
    DrawRegist();
}

// Two mirrored halves meeting at the screen's middle: thin and very wide at first, 384 x 80 at the end.
void StageTitleTask::DrawBanner(int srcX) const {
    // The height scales with z while each half's reach is Width / z. At z = 0.5 the strip is 40
    // high and each half reaches 384 pixels from x 256; at z = 1 it is 80 high and reaches 192. A
    // zero zoom returns early, before any division.
    double z = TitleZoom;
    if (z <= 0.0)
        return;
    int centreY = Height / 2 + BannerTop;
    int y1 = int(centreY - Height * z / 2);
    int y2 = int(centreY + Height * z / 2);
    int reach = int(Width / z);
    DrawImageRectStretched(256 - reach, y1, 256, y2, srcX, SrcY, Width, Height, Graphic, 1);
    // The right half passes its x bounds in reverse order.
    DrawImageRectStretched(256 + reach, y1, 256, y2, srcX, SrcY, Width, Height, Graphic, 1);
}

void StageTitleTask::Draw() {
    if (DeadFlag)
        return;
    SetBrightness(0, 0, 0);
    // The shadow's alpha is scaled by the banner's, so the shadow fades along with it: 224 and 224
    // give 224 * 224 / 255 = 196.
    SetBlendMode(BlendAlpha, BannerShadow * BannerAlpha / 255);
    DrawBanner(SrcX + ShadowCellOffset);
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendAlpha, BannerAlpha);
    DrawBanner(SrcX);

    int lineY = Height / 2 + 36;
    int nameY = Height / 2 + 48;
    SetBlendMode(BlendAlpha, TitleAlpha);
    DrawStringCentered(TitleText, 0, 512, lineY, 0, 0);

    int n = CharacterCount(StageName);
    int s = NameSpacing;
    // A name of 160 or more characters is not drawn.
    if (n < 160) {
        SetBlendMode(BlendAlpha, NameAlpha);
        // Each character advances 16 plus the spacing, so the name spans n * (s + 16) less one
        // gap. With s = 0 and 4 characters it starts at 256 - 32 = 224.
        DrawStringW(StageName, s / 2 - n * (s + 16) / 2 + 256, nameY, 1, s);
    }

    // The outlined fonts over the plain ones.
    SetBlendMode(BlendAlpha, TitleFlash);
    DrawStringCentered(TitleText, 0, 512, lineY, 3, 0);
    // (32 - n) * 8 is the same centred position at zero spacing (4 characters give 224). The flash
    // has ended before the spacing starts to grow.
    if (n < 160)
        DrawStringW(StageName, (32 - n) * 8, nameY, 2, 0);
    SetBlendMode(BlendNone, 0);
}
