/* Moves the X pointer without pause for a given time, as a user sweeping the mouse does: one
 * XTest motion every millisecond along a square of 400 pixels around the screen's middle, so
 * that every 10 ms tick of the overlay finds the mouse somewhere new. A small program rather
 * than an xdotool loop, whose process starts would cost the CPU being measured.
 * Usage: mouse_mover SECONDS (DISPLAY from the environment). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s SECONDS\n", argv[0]);
        return 2;
    }
    const double seconds = atof(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mouse_mover: cannot open the display\n");
        return 1;
    }
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const int side = 400, left = width / 2 - side / 2, top = height / 2 - side / 2;
    const struct timespec pause = {0, 1000000};
    const double end = Now() + seconds;
    long moves = 0;
    for (int step = 0; Now() < end; step = (step + 1) % (4 * side)) {
        const int edge = step / side, along = step % side;
        const int x = edge == 0 ? along : edge == 1 ? side : edge == 2 ? side - along : 0;
        const int y = edge == 0 ? 0 : edge == 1 ? along : edge == 2 ? side : side - along;
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XFlush(display);
        ++moves;
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    printf("%ld\n", moves);
    return 0;
}
