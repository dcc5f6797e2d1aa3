/* Times the real game's frames from inside its process without changing what it does: loaded with LD_PRELOAD
 * (bench/window_frames.sh does this), it wraps the SDL_RenderPresent and nanosleep calls of the thread that
 * presents, and at exit writes to the file named by MORVA_FRAME_PROBE_OUT (read only here, never by the game):
 *
 *   frames N longest_ms X at_frame K late L longest_cpu_ms C at_frame J
 *
 * A frame's time is the wall time from one present to the next less what the game thread slept in between (its
 * pacing wait): the frame's update and drawing, and whatever was loaded between two frames (a map switch loads
 * between the last frame of one scene and the first of the next). The pacing's last 0.3 ms are spun, not slept,
 * and count as frame time. The first SKIP frames (MORVA_FRAME_PROBE_SKIP, default 60: the start-up and the title
 * coming in) are not counted; L is how many of the others took longer than a frame period (16.7 ms). C is the
 * most CPU time the game thread spent between two presents, which a busy machine does not lengthen. With
 * MORVA_FRAME_PROBE_LIST set, every frame's time goes to that file, one "frame ms" line each. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double ThreadCpuMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static pthread_t presenter;
static int havePresenter = 0;
static double lastPresent = 0.0, slept = 0.0, longest = 0.0, lastCpu = 0.0, longestCpu = 0.0;
static long frames = 0, longestAt = 0, late = 0, longestCpuAt = 0, skip = -1;
enum { Kept = 1 << 16 };
static float times[Kept]; /* every frame's time, for MORVA_FRAME_PROBE_LIST */

int nanosleep(const struct timespec* request, struct timespec* remaining) {
    static int (*real)(const struct timespec*, struct timespec*) = NULL;
    if (!real)
        real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
    if (!havePresenter || !pthread_equal(pthread_self(), presenter))
        return real(request, remaining);
    const double start = NowMs();
    const int result = real(request, remaining);
    slept += NowMs() - start;
    return result;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = NULL;
    if (!real)
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    const double now = NowMs(), cpu = ThreadCpuMs();
    if (skip < 0) {
        const char* text = getenv("MORVA_FRAME_PROBE_SKIP");
        skip = text ? atol(text) : 60;
        presenter = pthread_self();
        havePresenter = 1;
    }
    const double frame = now - lastPresent - slept;
    if (frames < Kept)
        times[frames] = (float)frame;
    if (frames > skip && frame > 1000.0 / 60.0)
        ++late;
    if (frames > skip && frame > longest) {
        longest = frame;
        longestAt = frames;
    }
    if (frames > skip && cpu - lastCpu > longestCpu) {
        longestCpu = cpu - lastCpu;
        longestCpuAt = frames;
    }
    ++frames;
    lastPresent = now;
    lastCpu = cpu;
    slept = 0.0;
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("MORVA_FRAME_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    fprintf(out, "frames %ld longest_ms %.2f at_frame %ld late %ld longest_cpu_ms %.2f at_frame %ld\n", frames,
            longest, longestAt, late, longestCpu, longestCpuAt);
    fclose(out);
    const char* list = getenv("MORVA_FRAME_PROBE_LIST");
    FILE* all = list ? fopen(list, "w") : NULL;
    if (!all)
        return;
    for (long i = 1; i < frames && i < Kept; ++i)
        fprintf(all, "%ld %.2f\n", i, times[i]);
    fclose(all);
}
