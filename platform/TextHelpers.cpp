// Small text helpers the map loader and the pop-up texts use.
#include "platform/Platform.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

int FormatString(char* buffer, size_t size, const char* format, ...) {
    if (!format) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(size > 0 ? buffer : nullptr, buffer ? size : 0, format, args);
    va_end(args);
    return n;
}

int CompareStrings(const char* a, const char* b) {
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return strcmp(a, b);
}

// An optional sign, then decimal digits; whatever follows is ignored. Values past the 32-bit range stick at the
// limit, so an absurdly long number in a map file cannot overflow.
int ParseInteger(const char* text) {
    if (!text)
        return 0;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    const long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit)
            value = limit;
    }
    return int(negative ? -value : value);
}
