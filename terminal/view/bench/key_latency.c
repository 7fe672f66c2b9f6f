/* Typing latency of a terminal window: finds the top-level window of the given title, then
 * for each of COUNT keys presses and releases 'a' through XTest and reads the window's
 * pixels back until they change, and prints the median and the 99th percentile of the
 * times from the press to the changed pixels, in milliseconds.
 *
 *   key_latency TITLE COUNT
 *
 * Exit code 1 when the window is not found within 30 seconds or a key shows nothing within
 * 5 seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

static Window FindTitled(Display* display, Window window, const char* title, int depth) {
    /* The name as bytes, whatever its type (STRING or UTF8_STRING). */
    XTextProperty name;
    if (XGetWMName(display, window, &name) && name.value != NULL) {
        const int match = name.nitems == strlen(title) &&
                          memcmp(name.value, title, name.nitems) == 0;
        XFree(name.value);
        if (match) {
            return window;
        }
    }
    if (depth == 0) {
        return 0;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = FindTitled(display, children[i], title, depth - 1);
        }
        XFree(children);
    }
    return found;
}

/* The window's pixels, or NULL. */
static XImage* Capture(Display* display, Window window, int width, int height) {
    return XGetImage(display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes,
                     ZPixmap);
}

static int Differs(const XImage* a, const XImage* b) {
    return memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) != 0;
}

/* Windows of other clients may go while they are looked at. */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: key_latency TITLE COUNT\n");
        return 2;
    }
    const int count = atoi(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || count < 1) {
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Window window = 0;
    for (int tries = 0; tries < 300 && window == 0; ++tries) {
        window = FindTitled(display, DefaultRootWindow(display), argv[1], 4);
        if (window == 0) {
            usleep(100000);
        }
    }
    if (window == 0) {
        fprintf(stderr, "key_latency: no window titled %s\n", argv[1]);
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(500000);
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    double* times = calloc((size_t)count, sizeof(double));
    for (int i = 0; i < count; ++i) {
        XImage* before = Capture(display, window, attributes.width, attributes.height);
        const double start = Now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        int changed = 0;
        while (!changed && Now() - start < 5000.0) {
            XImage* after = Capture(display, window, attributes.width, attributes.height);
            changed = before != NULL && after != NULL && Differs(before, after);
            if (after != NULL) {
                XDestroyImage(after);
            }
        }
        times[i] = Now() - start;
        if (before != NULL) {
            XDestroyImage(before);
        }
        if (!changed) {
            fprintf(stderr, "key_latency: key %d showed nothing\n", i);
            return 1;
        }
        usleep(20000);
    }
    qsort(times, (size_t)count, sizeof(double), Compare);
    printf("%.2f %.2f\n", times[count / 2], times[(count * 99) / 100 < count ? (count * 99) / 100 : count - 1]);
    free(times);
    XCloseDisplay(display);
    return 0;
}
