/*
 * Shared platform helpers: a counter that hands out handles, a check that a data path is relative
 * with no ".." component, and release of any handle by trying images first, then sounds.
 */
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <cstring>

int AllocateHandle() {
    static int next = 0;
    // Pre-increment from 0, so the first handle is 1.
    return ++next;
}

bool IsSafeDataPath(const char* path) {
    if (!path || !*path || path[0] == '/' || path[0] == '\\' || strchr(path, ':'))
        return false;
    // Look at every component between separators.
    const char* p = path;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        // Only a component of exactly two dots is rejected; "..." or "..a" pass.
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p = *end ? end + 1 : end;
    }
    return true;
}

int ReleaseHandle(int handle) {
    if (handle <= 0)
        return 0;
    // Sound release is only tried when no image had this handle.
    if (!ReleaseImage(handle))
        ReleaseSound(handle);
    return 0;
}
