/* Starts a program, waits until a top-level window of the given WM_CLASS name is mapped and
 * until the program has painted it, then prints the seconds from the start to the first frame
 * the program drew, the seconds to the map, and the program's process id, and leaves the
 * program running (its output goes to /dev/null, so that a caller reading ours is not kept
 * waiting).
 *
 *   first_paint CLASS PROGRAM [ARGUMENTS...]
 *
 * A window counts as painted once its pixels hold more than one colour. At the map the server
 * fills a window with its background, one colour (or leaves the black of the empty screen when
 * the window has none), so neither case counts before the program drew something of its own.
 *
 * The map is awaited as an event, not polled, and after it the window is read through shared
 * memory every 2 ms: the server spends little time on us while it serves the program.
 *
 * Exit code 1 (and "timeout - PID") when the window was not painted within 60 seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static const double kTimeout = 60.0;

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* A read of a window that went away or shrank fails; the next round reads it again. */
static int failed;
static int NoteError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    failed = 1;
    return 0;
}

/* Whether the window's instance name or class is `name` (mlterm's instance is "xterm" and
 * only its class says "mlterm"). */
static int HasClass(Display* display, Window window, const char* name) {
    XClassHint hint;
    if (!XGetClassHint(display, window, &hint)) {
        return 0;
    }
    const int match = (hint.res_name != NULL && strcmp(hint.res_name, name) == 0) ||
                      (hint.res_class != NULL && strcmp(hint.res_class, name) == 0);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

/* Waits for an event until the monotonic time `deadline`; returns 0 when none came. */
static int WaitEvent(Display* display, XEvent* event, double deadline) {
    while (!XPending(display)) {
        const int milliseconds = (int)((deadline - Now()) * 1000.0);
        struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        if (milliseconds <= 0) {
            return 0;
        }
        poll(&wait, 1, milliseconds);
    }
    XNextEvent(display, event);
    return 1;
}

/* Pixels of 24 and 32 bits arrive as 32-bit words; the top byte of a depth-24 one is padding. */
static int HasTwoColours(const XImage* image) {
    const unsigned int mask = image->depth == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const unsigned int first = *(const unsigned int*)image->data & mask;
    for (int y = 0; y < image->height; ++y) {
        const unsigned int* row =
            (const unsigned int*)(image->data + (size_t)y * (size_t)image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
            if ((row[x] & mask) != first) {
                return 1;
            }
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_paint CLASS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL || !XShmQueryExtension(display) ||
        DefaultDepth(display, DefaultScreen(display)) < 24) {
        fprintf(stderr, "first_paint: no display of 24 bits with shared memory\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XSelectInput(display, root, SubstructureNotifyMask);
    /* One segment as large as the screen serves any window on it. */
    XShmSegmentInfo segment;
    const size_t largest =
        (size_t)DisplayWidth(display, screen) * (size_t)DisplayHeight(display, screen) * 4;
    segment.shmid = shmget(IPC_PRIVATE, largest, IPC_CREAT | 0600);
    segment.shmaddr = segment.shmid >= 0 ? shmat(segment.shmid, NULL, 0) : (char*)-1;
    segment.readOnly = False;
    if (segment.shmaddr == (char*)-1 || !XShmAttach(display, &segment)) {
        fprintf(stderr, "first_paint: no shared memory\n");
        return 2;
    }
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, NULL); /* gone once both ends let go */

    const double start = Now();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, argv[2], &actions, NULL, argv + 2, environ) != 0) {
        fprintf(stderr, "first_paint: cannot start %s\n", argv[2]);
        return 2;
    }

    Window window = None;
    double mapped = 0.0;
    int width = 0, height = 0, depth = 0;
    Visual* visual = NULL;
    XEvent event;
    while (window == None) {
        if (!WaitEvent(display, &event, start + kTimeout)) {
            printf("timeout - %d\n", (int)pid);
            return 1;
        }
        const double received = Now();
        if (event.type == MapNotify && HasClass(display, event.xmap.window, argv[1])) {
            mapped = received;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes)) {
                window = event.xmap.window;
                width = attributes.width;
                height = attributes.height;
                depth = attributes.depth;
                visual = attributes.visual;
            }
        }
    }
    while (Now() - start < kTimeout) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == ConfigureNotify && event.xconfigure.window == window) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            }
        }
        if ((size_t)width * (size_t)height * 4 > largest) {
            height = (int)(largest / 4 / (size_t)(width > 0 ? width : 1));
        }
        XImage* image =
            XShmCreateImage(display, visual, (unsigned int)depth, ZPixmap, segment.shmaddr,
                            &segment, (unsigned int)width, (unsigned int)height);
        failed = 0;
        const int read = image != NULL && XShmGetImage(display, window, image, 0, 0, AllPlanes);
        XSync(display, False);
        const double seen = Now();
        const int painted = read && !failed && HasTwoColours(image);
        if (image != NULL) {
            image->data = NULL; /* the segment's */
            XDestroyImage(image);
        }
        if (painted) {
            printf("%.4f %.4f %d\n", seen - start, mapped - start, (int)pid);
            return 0;
        }
        usleep(2000);
    }
    printf("timeout - %d\n", (int)pid);
    return 1;
}
