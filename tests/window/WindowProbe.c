/* Looks at the game's real window from outside, as a window manager would, for the window tests:
 *
 *   morva_window_probe find CAPTION SECONDS   waits for a mapped top-level window with that caption; prints
 *                                             "id width height"
 *   morva_window_probe shot ID [FILE.ppm]     prints "lit distinct": pixels that are not black and distinct
 *                                             colours of the window's contents (24-bit visuals); saves them as PPM
 *   morva_window_probe close ID               asks the window to close as a window manager's close button does
 *                                             (WM_DELETE_WINDOW); fails when the window does not take part
 *   morva_window_probe key ID KEYSYM MS       gives the window the keyboard focus and holds the key (an X keysym
 *                                             name such as Return) down for MS milliseconds
 *
 * Exits 1 with one line on stderr when something is not as asked. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Every failure prints its one stderr line here and returns 1, which main uses as the exit status. */
static int Fail(const char* what) {
    fprintf(stderr, "morva_window_probe: %s\n", what);
    return 1;
}

static void SleepMilliseconds(long ms) {
    /* Milliseconds are split into seconds and nanoseconds, so 1500 becomes 1 s and 500000000 ns;
       no remaining time is asked for, so a sleep cut short by a signal is not resumed. */
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}

/* Returning normally means a protocol error, such as a query about a window that has just gone,
   only makes that call fail; Xlib's default handler would end the program. */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The caption as _NET_WM_NAME (UTF-8) or else WM_NAME; a fresh string or NULL. */
static char* Caption(Display* display, Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    /* Up to 256 32-bit units, or 1024 bytes, of _NET_WM_NAME are requested as UTF8_STRING, so a
       longer caption is cut; with format 8, count is in bytes. */
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8 && format == 8) {
        /* The caption is copied into malloc'd memory so the caller frees either kind of caption
           with free. */
        char* caption = malloc(count + 1);
        memcpy(caption, data, count);
        caption[count] = 0;
        XFree(data);
        return caption;
    }
    /* A property of some other type may still have returned data, which must be released before
       the WM_NAME fallback. */
    if (data)
        XFree(data);
    char* name = NULL;
    /* XFetchName reads WM_NAME; strdup gives the same free-able ownership as the branch above. */
    if (XFetchName(display, window, &name) && name) {
        char* caption = strdup(name);
        XFree(name);
        return caption;
    }
    return NULL;
}

/* Searches depth first, stopping at the first match. With depth 2 from Find, it searches the
   root's children, grandchildren and great-grandchildren, so a client window nested inside a frame
   window is still found. */
static Window FindMapped(Display* display, Window parent, const char* caption, int depth) {
    Window root, up, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        /* A window that is not viewable is skipped along with its whole subtree. */
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = Caption(display, children[i]);
        if (name && strcmp(name, caption) == 0)
            found = children[i];
        free(name);
        if (!found && depth > 0)
            found = FindMapped(display, children[i], caption, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

static int Find(Display* display, const char* caption, double seconds) {
    /* Polls every 100 ms, trying seconds * 10 + 1 times; for example, 2 seconds gives tries at 0,
       100 and so on up to 2000 ms, which is 21. */
    for (long waited = 0; waited <= (long)(seconds * 1000); waited += 100) {
        Window window = FindMapped(display, DefaultRootWindow(display), caption, 2);
        XWindowAttributes attributes;
        /* The attributes are read again for the printed size; a window that has gone since the
           search makes this fail, and polling continues. */
        if (window && XGetWindowAttributes(display, window, &attributes)) {
            printf("%lu %d %d\n", (unsigned long)window, attributes.width, attributes.height);
            return 0;
        }
        SleepMilliseconds(100);
    }
    return Fail("no mapped window with that caption");
}

static int Shot(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return Fail("no such window");
    XImage* image =
        XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return Fail("the window's contents cannot be read");
    FILE* out = path ? fopen(path, "wb") : NULL;
    if (path && !out) {
        XDestroyImage(image);
        return Fail("the screenshot cannot be written");
    }
    if (out)
        fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    /* The 2^21 bytes hold 2^24 bits, one per 24-bit colour, so distinct colours are counted in one
       pass without sorting. */
    unsigned char* seen = calloc(1u << 21, 1); /* one bit per 24-bit colour */
    long distinct = 0;
    long lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            /* The fixed shifts of 16 and 8 fit the 24-bit visuals named in the usage, where red is
               bits 16 to 23, green 8 to 15 and blue 0 to 7. */
            unsigned char rgb[3] = {(unsigned char)((pixel & image->red_mask) >> 16),
                                    (unsigned char)((pixel & image->green_mask) >> 8),
                                    (unsigned char)(pixel & image->blue_mask)};
            if (out)
                fwrite(rgb, 1, 3, out);
            /* The three bytes are packed back into one 24-bit value; only pure black is not
               counted as lit. */
            unsigned long colour = ((unsigned long)rgb[0] << 16) | ((unsigned long)rgb[1] << 8) | rgb[2];
            if (colour != 0)
                ++lit;
            /* colour >> 3 picks the byte and colour & 7 the bit; for example, colour 0x000013 is
               byte 2, bit 3. */
            if (!(seen[colour >> 3] & (1u << (colour & 7)))) {
                seen[colour >> 3] |= (unsigned char)(1u << (colour & 7));
                ++distinct;
            }
        }
    if (out)
        fclose(out);
    XDestroyImage(image);
    free(seen);
    /* The counts are printed only after the PPM file is closed. */
    printf("%ld %ld\n", lit, distinct);
    return 0;
}

static int Close(Display* display, Window window) {
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* protocols = NULL;
    int count = 0;
    int takesPart = 0;
    /* The window's WM_PROTOCOLS list must name WM_DELETE_WINDOW; if it does not, the close is
       refused without sending anything. */
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            takesPart |= protocols[i] == deleteWindow;
        XFree(protocols);
    }
    if (!takesPart)
        return Fail("the window does not take WM_DELETE_WINDOW");
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    /* The message follows the WM_PROTOCOLS convention: format 32, the first long holding the
       WM_DELETE_WINDOW atom and the second a timestamp. */
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    /* With an empty event mask, XSendEvent delivers the message to the client that created the
       window. */
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return Fail("the close request cannot be sent");
    /* The sync makes the request reach the server before main closes the display and exits. */
    XSync(display, False);
    return 0;
}

static int SendKey(Display* display, Window window, int press, unsigned int keycode) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    /* Propagation is on and the matching key mask is given, so the synthetic event goes to clients
       selecting that key event on the window; 0 is returned when it cannot be sent. */
    if (!XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event))
        return 0;
    XSync(display, False);
    return 1;
}

static int Key(Display* display, Window window, const char* name, long milliseconds) {
    KeySym symbol = XStringToKeysym(name);
    /* The keysym name is looked up and then mapped through the current keyboard map; keycode 0
       means the name is unknown or no key produces it. */
    KeyCode keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (!keycode)
        return Fail("no such key");
    /* Focus is moved and synced before the press, so the press arrives after the focus change. */
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    if (!SendKey(display, window, 1, keycode))
        return Fail("the key press cannot be sent");
    /* The key is held for the given time between one press and one release; no repeat events are
       sent in between. */
    SleepMilliseconds(milliseconds);
    if (!SendKey(display, window, 0, keycode))
        return Fail("the key release cannot be sent");
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3)
        return Fail("usage: find CAPTION SECONDS | shot ID [FILE.ppm] | close ID | key ID KEYSYM MS");
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return Fail("no X display (DISPLAY)");
    XSetErrorHandler(IgnoreErrors); /* windows come and go while we look */
    int result;
    /* find and key need exact argument counts, while shot and close accept extra arguments; a
       window id that is not a number parses as 0. */
    if (strcmp(argv[1], "find") == 0 && argc == 4)
        result = Find(display, argv[2], atof(argv[3]));
    else if (strcmp(argv[1], "shot") == 0)
        result = Shot(display, (Window)strtoul(argv[2], NULL, 10), argc > 3 ? argv[3] : NULL);
    else if (strcmp(argv[1], "close") == 0)
        result = Close(display, (Window)strtoul(argv[2], NULL, 10));
    else if (strcmp(argv[1], "key") == 0 && argc == 5)
        result = Key(display, (Window)strtoul(argv[2], NULL, 10), argv[3], atol(argv[4]));
    else
        result = Fail("usage: find CAPTION SECONDS | shot ID [FILE.ppm] | close ID | key ID KEYSYM MS");
    /* Every command path reaches this line, so the display is closed before the result becomes the
       exit status. */
    XCloseDisplay(display);
    return result;
}
