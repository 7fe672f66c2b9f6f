/* Starts a program and waits until a top-level window of the given WM_CLASS name is mapped
 * and painted (its centre pixel is no longer the black of an empty server), then prints the
 * seconds from the start and the program's process id, and leaves the program running (its
 * output goes to /dev/null, so that a caller reading ours is not kept waiting).
 *
 *   first_paint CLASS PROGRAM [ARGUMENTS...]
 *
 * Exit code 1 when the window did not appear within 60 seconds. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static int IsPainted(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return 0;
    }
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == NULL) {
        return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel != 0;
}

/* Whether a painted window of the class hangs below the window (window managers and
 * toolkits may wrap the program's window in a parent). */
static int FindPainted(Display* display, Window window, const char* name, int depth) {
    XClassHint hint;
    if (XGetClassHint(display, window, &hint)) {
        const int match = hint.res_name != NULL && strcmp(hint.res_name, name) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (match && IsPainted(display, window)) {
            return 1;
        }
    }
    if (depth == 0) {
        return 0;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return 0;
    }
    int found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = FindPainted(display, children[i], name, depth - 1);
    }
    XFree(children);
    return found;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_paint CLASS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "first_paint: no display\n");
        return 2;
    }
    const double start = Now();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, argv[2], &actions, NULL, argv + 2, environ) != 0) {
        fprintf(stderr, "first_paint: cannot start %s\n", argv[2]);
        return 2;
    }
    while (Now() - start < 60.0) {
        if (FindPainted(display, DefaultRootWindow(display), argv[1], 2)) {
            printf("%.3f %d\n", Now() - start, (int)pid);
            return 0;
        }
        usleep(2000);
    }
    printf("timeout %d\n", (int)pid);
    return 1;
}
