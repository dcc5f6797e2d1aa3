// Compositor throughput: 2000 16x16 sprites per blend mode into the 512x288 surface, beside the same workload
// drawn through SDL2's software renderer, so one run shows the ratio. SDL's renderer has no subtractive, flash or
// glow blending: those modes are reported as skipped on its side.
#include "platform/Compositor.h"
#include "platform/Platform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Sprites drawn per iteration on both sides; also the number of fixed positions and the
// per-iteration item count.
constexpr int SpriteCount = 2000;
constexpr int SpriteSide = 16;
// Given to the compositor as the blend parameter and to SDL as the texture alpha mod, so both
// sides blend at the same strength.
constexpr int BlendParam = 160;

// A round sprite with a soft edge: clear corners, partly see-through rim, opaque middle.
std::vector<uint32_t> SpriteTexels() {
    std::vector<uint32_t> texels(SpriteSide * SpriteSide);
    for (int y = 0; y < SpriteSide; ++y)
        for (int x = 0; x < SpriteSide; ++x) {
            // dx and dy are doubled offsets from the centre (7.5, 7.5), so d is four times the
            // squared distance: corner (0,0) gives d 450 and is clear, while (8,8) gives d 2 and
            // is opaque.
            const int dx = 2 * x - 15, dy = 2 * y - 15, d = dx * dx + dy * dy;
            const uint32_t alpha = d > 225 ? 0 : d > 150 ? 128 : 255;
            // Packed as ARGB8888, the format the SDL side declares: alpha on top, red from x,
            // green from y, blue fixed.
            texels[y * SpriteSide + x] = (alpha << 24) | (uint32_t(x * 16) << 16) | (uint32_t(y * 16) << 8) | 0x40;
        }
    return texels;
}

// Fixed positions, some hanging off the edges, so both sides clip the same sprites.
struct Spot {
    int X, Y;
};
const std::vector<Spot>& Spots() {
    // Built once on first use, so every benchmark and both renderers draw the same positions.
    static const std::vector<Spot> spots = [] {
        std::vector<Spot> out;
        uint32_t seed = 12345;
        for (int i = 0; i < SpriteCount; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The range 528 less 8 gives x from -8 to 519, so a 16-pixel sprite can hang up to 8
            // pixels past either edge; y works the same on 288.
            const int x = int((seed >> 8) % (512 + 16)) - 8;
            seed = seed * 1103515245u + 12345u;
            const int y = int((seed >> 8) % (288 + 16)) - 8;
            out.push_back({x, y});
        }
        return out;
    }();
    return spots;
}

void Compositor(benchmark::State& state, int mode, bool rotated) {
    const int surface = CreateOffscreenImage(512, 288, 0);
    compositor::Image image;
    image.Width = image.Height = SpriteSide;
    image.Pixels = SpriteTexels();
    const int sprite = compositor::AddImage(std::move(image));
    SetDrawTarget(surface);
    // Set once before timing and reset to BlendNone afterwards, so the next benchmark does not
    // inherit the mode.
    SetBlendMode(mode, BlendParam);
    for (auto _ : state) {
        ClearDrawTarget();
        int i = 0;
        for (const Spot& s : Spots()) {
            // Rotated sprites are given their centre (s + 8) and turn 0.01 radians further per
            // sprite.
            if (rotated)
                DrawImageRectRotated(s.X + 8, s.Y + 8, 0, 0, SpriteSide, SpriteSide, 1.0, 0.01 * i++, sprite, 1, 0);
            else
                DrawImageRect(s.X, s.Y, 0, 0, SpriteSide, SpriteSide, sprite, 1, 0);
        }
        benchmark::ClobberMemory();
    }
    // Items are sprites, so the report reads as sprites per second.
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    SetBlendMode(BlendNone, 0);
    ReleaseHandle(sprite);
    ReleaseHandle(surface);
}

void SdlSoftware(benchmark::State& state, int mode, bool rotated) {
    SDL_BlendMode blend;
    Uint8 alphaMod = 255;
    // Only three modes map onto SDL blending; BlendNone keeps full alpha, while alpha and add take
    // BlendParam as the alpha mod.
    switch (mode) {
    case BlendNone:
        blend = SDL_BLENDMODE_BLEND;
        break;
    case BlendAlpha:
        blend = SDL_BLENDMODE_BLEND;
        alphaMod = BlendParam;
        break;
    case BlendAdd:
        blend = SDL_BLENDMODE_ADD;
        alphaMod = BlendParam;
        break;
    default:
        // Returns before anything is created, so there is nothing to free.
        state.SkipWithError("SDL's software renderer has no such blend mode");
        return;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 512, 288, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each creation is tried only if the one before succeeded; a failure anywhere leaves sprite
    // null and reports SDL's error.
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    std::vector<uint32_t> texels = SpriteTexels();
    // The surface reads texels in place with a pitch of four bytes per pixel, so texels must
    // outlive it.
    SDL_Surface* spriteSurface = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), SpriteSide, SpriteSide, 32,
                                                                    SpriteSide * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* sprite = renderer && spriteSurface ? SDL_CreateTextureFromSurface(renderer, spriteSurface) : nullptr;
    if (!sprite) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(sprite, blend);
        SDL_SetTextureAlphaMod(sprite, alphaMod);
        for (auto _ : state) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            int i = 0;
            for (const Spot& s : Spots()) {
                const SDL_Rect dst = {s.X, s.Y, SpriteSide, SpriteSide};
                if (rotated)
                    SDL_RenderCopyEx(renderer, sprite, nullptr, &dst, 0.01 * i++ * 180.0 / M_PI, nullptr,
                                     SDL_FLIP_NONE);
                else
                    SDL_RenderCopy(renderer, sprite, nullptr, &dst);
            }
            // Forces SDL's batched draws to run inside the timed iteration.
            SDL_RenderFlush(renderer);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * SpriteCount);
    }
    // Freed in reverse order of creation, each guarded because a failed setup may leave any of
    // them null.
    if (sprite)
        SDL_DestroyTexture(sprite);
    if (spriteSurface)
        SDL_FreeSurface(spriteSurface);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (target)
        SDL_FreeSurface(target);
}

void BM_CompositorSprites(benchmark::State& state) {
    Compositor(state, int(state.range(0)), false);
}
void BM_SdlSoftwareSprites(benchmark::State& state) {
    SdlSoftware(state, int(state.range(0)), false);
}
void BM_CompositorRotatedSprites(benchmark::State& state) {
    Compositor(state, int(state.range(0)), true);
}
void BM_SdlSoftwareRotatedSprites(benchmark::State& state) {
    SdlSoftware(state, int(state.range(0)), true);
}

void BlendModes(benchmark::internal::Benchmark* b) {
    b->ArgName("mode");
    for (int mode : {0, 1, 2, 3, 10, 12, 13})
        b->Arg(mode);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_CompositorSprites)->Apply(BlendModes);
BENCHMARK(BM_SdlSoftwareSprites)->Apply(BlendModes);
// The rotated variants run only mode 1.
BENCHMARK(BM_CompositorRotatedSprites)->Arg(1)->ArgName("mode")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlSoftwareRotatedSprites)->Arg(1)->ArgName("mode")->Unit(benchmark::kMicrosecond);

} // namespace
