/* Typing latency of a terminal window: finds the top-level window of the given title, waits
 * until it is shown, has the pointer and the keyboard focus and has stopped painting, types a
 * few keys that are not counted, then for each of COUNT keys presses and releases 'a' through
 * XTest and waits until the window's pixels change, and prints the median and the 99th
 * percentile of the times from the press to the change, in milliseconds.
 *
 * Every terminal is measured the same way. The window is watched through the X DAMAGE
 * extension: a damage object on the top-level window reports drawing into the window and
 * into its child windows, so a terminal that draws in a child window of its shell window is
 * seen as well as one that draws in its top-level window. The tool sleeps on the connection
 * until a damage report comes, then reads the window's pixels once to confirm that they
 * changed (a terminal may draw what was there already); the time of a key is when the report
 * that came before the confirmed change was read. Reading the pixels in a loop instead would
 * hold the single-threaded X server for a copy of the whole window at each read, so that the
 * terminal's drawing waits behind the reads and the change is seen a read or two late, by a
 * time that grows with the window's area. Only where the server lacks DAMAGE does the tool
 * read the pixels in a loop.
 *
 * The keyboard focus is set only once the window is viewable (an X server refuses to focus an
 * unmapped window, and the keys would then go wherever the pointer is), and the pointer is
 * put inside the window too, since some terminals take keys only while the pointer or the
 * focus is theirs. After each change the tool waits until the window's pixels have not
 * changed for a while before the next key, so that a late paint of one key (a status line, a
 * cursor) is not taken for the next key's echo.
 *
 * The pixels are read through shared memory (MIT-SHM) where the server offers it: a read
 * then costs a copy in the server rather than the whole picture sent over the connection.
 *
 *   key_latency TITLE COUNT
 *
 * Exit code 1 when the window is not found and shown within 30 seconds or a key shows
 * nothing within 5 seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <math.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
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
        const int match =
            name.nitems == strlen(title) && memcmp(name.value, title, name.nitems) == 0;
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

/* Reads a window's pixels: into shared memory when the server offers it, else over the
 * connection. */
typedef struct {
    Display* display;
    Window window;
    int width, height;
    XImage* shared; /* NULL: read over the connection */
    XShmSegmentInfo segment;
} Reader;

static void OpenReader(Reader* reader, Display* display, Window window, int width, int height) {
    memset(reader, 0, sizeof *reader);
    reader->display = display;
    reader->window = window;
    reader->width = width;
    reader->height = height;
    if (!XShmQueryExtension(display)) {
        return;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XShmCreateImage(display, attributes.visual, (unsigned)attributes.depth, ZPixmap,
                                    NULL, &reader->segment, (unsigned)width, (unsigned)height);
    if (image == NULL) {
        return;
    }
    reader->segment.shmid = shmget(
        IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    if (reader->segment.shmid < 0) {
        XDestroyImage(image);
        return;
    }
    reader->segment.shmaddr = image->data = shmat(reader->segment.shmid, NULL, 0);
    reader->segment.readOnly = False;
    /* Marked for removal at once: it goes when both sides have detached. */
    const int attached = image->data != (char*)-1 && XShmAttach(display, &reader->segment);
    XSync(display, False);
    shmctl(reader->segment.shmid, IPC_RMID, NULL);
    if (!attached) {
        if (image->data != (char*)-1) {
            shmdt(image->data);
        }
        image->data = NULL;
        XDestroyImage(image);
        return;
    }
    reader->shared = image;
}

static size_t ImageBytes(const XImage* image) {
    return (size_t)image->bytes_per_line * (size_t)image->height;
}

/* The window's pixels into `pixels` (grown as needed); 0 when they cannot be read. */
static int ReadPixels(Reader* reader, char** pixels, size_t* size) {
    XImage* image = reader->shared;
    if (image != NULL) {
        if (!XShmGetImage(reader->display, reader->window, image, 0, 0, AllPlanes)) {
            return 0;
        }
    } else {
        image = XGetImage(reader->display, reader->window, 0, 0, (unsigned)reader->width,
                          (unsigned)reader->height, AllPlanes, ZPixmap);
        if (image == NULL) {
            return 0;
        }
    }
    if (*size != ImageBytes(image)) {
        *size = ImageBytes(image);
        *pixels = realloc(*pixels, *size);
    }
    memcpy(*pixels, image->data, *size);
    if (image != reader->shared) {
        XDestroyImage(image);
    }
    return 1;
}

/* Whether the window's pixels now differ from `before`. */
static int Changed(Reader* reader, const char* before, size_t size) {
    XImage* image = reader->shared;
    if (image != NULL) {
        return XShmGetImage(reader->display, reader->window, image, 0, 0, AllPlanes) &&
               ImageBytes(image) == size && memcmp(image->data, before, size) != 0;
    }
    image = XGetImage(reader->display, reader->window, 0, 0, (unsigned)reader->width,
                      (unsigned)reader->height, AllPlanes, ZPixmap);
    if (image == NULL) {
        return 0;
    }
    const int changed = ImageBytes(image) == size && memcmp(image->data, before, size) != 0;
    XDestroyImage(image);
    return changed;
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

/* Waits until the window is viewable; 0 when it is not within 30 seconds. */
static int WaitViewable(Display* display, Window window, XWindowAttributes* attributes) {
    for (int tries = 0; tries < 3000; ++tries) {
        if (XGetWindowAttributes(display, window, attributes) &&
            attributes->map_state == IsViewable) {
            return 1;
        }
        usleep(10000);
    }
    return 0;
}

/* Whether the keyboard focus is the window or one of its descendants. */
static int HasFocus(Display* display, Window window) {
    Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == window) {
            return 1;
        }
        Window root, parent, *children = NULL;
        unsigned int count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) {
            return 0;
        }
        if (children != NULL) {
            XFree(children);
        }
        focus = parent;
    }
    return 0;
}

/* Puts the pointer in the middle of the window and the keyboard focus on it (again, while a
 * window manager or the terminal itself moves the focus during its start). */
static int TakeFocus(Display* display, Window window, const XWindowAttributes* attributes) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, attributes->width / 2, attributes->height / 2);
    for (int tries = 0; tries < 300; ++tries) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        if (HasFocus(display, window)) {
            return 1;
        }
        usleep(10000);
    }
    return 0;
}

/* Watches a window for changes of its pixels: by damage reports where the server offers
 * DAMAGE, else by reading the pixels in a loop. */
typedef struct {
    Reader reader;
    Damage damage; /* 0: no DAMAGE, the pixels are read in a loop */
    int damageEvents;
} Watcher;

static void OpenWatcher(Watcher* watcher, Display* display, Window window, int width, int height) {
    memset(watcher, 0, sizeof *watcher);
    OpenReader(&watcher->reader, display, window, width, height);
    int errors = 0;
    int major = 1, minor = 1;
    if (XDamageQueryExtension(display, &watcher->damageEvents, &errors) &&
        XDamageQueryVersion(display, &major, &minor)) {
        /* One report each time the damage goes from none to some; subtracting it re-arms. */
        watcher->damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    }
}

/* Sleeps on the connection until a damage report comes and returns when it was read, or -1
 * when none came before `deadline`. Events read from the connection while a reply was
 * awaited (the pixels read to confirm a report) wait in the library's queues, not on the
 * connection: they are taken first, and their time is when they are found there. */
static double WaitDamage(Watcher* watcher, double deadline) {
    Display* display = watcher->reader.display;
    for (;;) {
        if (XEventsQueued(display, QueuedAfterFlush) == 0) {
            const double left = deadline - Now();
            if (left <= 0.0) {
                return -1.0;
            }
            struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            if (poll(&connection, 1, (int)ceil(left)) <= 0) {
                continue;
            }
            XEventsQueued(display, QueuedAfterReading);
        }
        const double readAt = Now();
        int damaged = 0;
        while (XQLength(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            damaged |= event.type == watcher->damageEvents + XDamageNotify;
        }
        if (damaged) {
            return readAt;
        }
    }
}

/* Waits until the window's pixels differ from `before` and returns when the change was seen,
 * or -1 when they did not change before `deadline`. With DAMAGE, that is when the report that
 * came before the confirmed change was read. */
static double WaitChange(Watcher* watcher, const char* before, size_t size, double deadline) {
    if (watcher->damage == 0) {
        while (Now() < deadline) {
            if (Changed(&watcher->reader, before, size)) {
                return Now();
            }
        }
        return -1.0;
    }
    for (;;) {
        const double reported = WaitDamage(watcher, deadline);
        if (reported < 0.0) {
            return -1.0;
        }
        /* Re-armed before the pixels are read: drawing after the read is reported anew. */
        XDamageSubtract(watcher->reader.display, watcher->damage, None, None);
        if (Changed(&watcher->reader, before, size)) {
            return reported;
        }
    }
}

/* Waits until the window's pixels have not changed for `quietMs` (at most 5 seconds), and
 * leaves the last pixels in `pixels`; 0 when they cannot be read. */
static int WaitQuiet(Watcher* watcher, char** pixels, size_t* size, double quietMs) {
    if (!ReadPixels(&watcher->reader, pixels, size)) {
        return 0;
    }
    const double end = Now() + 5000.0;
    double quietSince = Now();
    for (;;) {
        const double deadline = quietSince + quietMs < end ? quietSince + quietMs : end;
        if (WaitChange(watcher, *pixels, *size, deadline) < 0.0) {
            return 1;
        }
        if (!ReadPixels(&watcher->reader, pixels, size)) {
            return 0;
        }
        quietSince = Now();
    }
}

static void TypeKey(Display* display, KeyCode key) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

/* Types one key and returns the milliseconds until the window's pixels changed, or -1 when
 * nothing changed within 5 seconds; `before` holds the pixels before the key. */
static double TimeKey(Watcher* watcher, KeyCode key, const char* before, size_t size) {
    const double start = Now();
    TypeKey(watcher->reader.display, key);
    const double changed = WaitChange(watcher, before, size, start + 5000.0);
    return changed < 0.0 ? -1.0 : changed - start;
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
    XWindowAttributes attributes;
    if (window == 0 || !WaitViewable(display, window, &attributes)) {
        fprintf(stderr, "key_latency: no window titled %s shown\n", argv[1]);
        return 1;
    }
    if (!TakeFocus(display, window, &attributes)) {
        fprintf(stderr, "key_latency: %s does not take the focus\n", argv[1]);
        return 1;
    }
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    enum { kWarmUpKeys = 5 };
    const double kQuietMs = 30.0;
    double* times = calloc((size_t)count, sizeof(double));
    Watcher watcher;
    OpenWatcher(&watcher, display, window, attributes.width, attributes.height);
    char* before = NULL;
    size_t size = 0;
    if (!WaitQuiet(&watcher, &before, &size, 300.0)) {
        fprintf(stderr, "key_latency: cannot read the pixels of %s\n", argv[1]);
        return 1;
    }
    for (int i = -kWarmUpKeys; i < count; ++i) {
        const double time = TimeKey(&watcher, key, before, size);
        if (time < 0.0) {
            fprintf(stderr, "key_latency: key %d showed nothing\n", i);
            return 1;
        }
        if (i >= 0) {
            times[i] = time;
        }
        if (!WaitQuiet(&watcher, &before, &size, kQuietMs)) {
            return 1;
        }
    }
    qsort(times, (size_t)count, sizeof(double), Compare);
    printf("%.2f %.2f\n", times[count / 2],
           times[(count * 99) / 100 < count ? (count * 99) / 100 : count - 1]);
    free(times);
    free(before);
    XCloseDisplay(display);
    return 0;
}
