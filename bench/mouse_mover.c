/* Moves the X pointer for a given time, as a user sweeping the mouse does: one XTest motion per
 * period (a millisecond unless another rate is given) along a square of 400 pixels around the
 * screen's middle, so that every 10 ms tick of the overlay finds the mouse somewhere new. A small
 * program rather than an xdotool loop, whose process starts would cost the CPU being measured.
 * The moves keep to deadlines on the monotonic clock, so the rate asked for is the rate sent.
 * Usage: mouse_mover SECONDS [RATE]   (RATE moves a second, 1000 unless given; DISPLAY from the
 * environment). Prints the number of moves sent. */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void Advance(struct timespec* t, long nanoseconds) {
    t->tv_nsec += nanoseconds;
    while (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        ++t->tv_sec;
    }
}

static int Before(const struct timespec* a, const struct timespec* b) {
    return a->tv_sec < b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec < b->tv_nsec);
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: %s SECONDS [RATE]\n", argv[0]);
        return 2;
    }
    const double seconds = atof(argv[1]);
    const double rate = argc == 3 ? atof(argv[2]) : 1000.0;
    if (seconds < 0 || rate <= 0 || rate > 1e6) {
        fprintf(stderr, "mouse_mover: SECONDS must be >= 0 and RATE in (0, 1000000]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "mouse_mover: cannot open the display\n");
        return 1;
    }
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const int side = 400, left = width / 2 - side / 2, top = height / 2 - side / 2;
    const long period = (long)(1e9 / rate);
    struct timespec next, end;
    clock_gettime(CLOCK_MONOTONIC, &next);
    end = next;
    end.tv_sec += (time_t)seconds;
    Advance(&end, (long)((seconds - (double)(time_t)seconds) * 1e9));
    long moves = 0;
    for (int step = 0; Before(&next, &end); step = (step + 1) % (4 * side)) {
        const int edge = step / side, along = step % side;
        const int x = edge == 0 ? along : edge == 1 ? side : edge == 2 ? side - along : 0;
        const int y = edge == 0 ? 0 : edge == 1 ? along : edge == 2 ? side : side - along;
        XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
        XFlush(display);
        ++moves;
        Advance(&next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
    XCloseDisplay(display);
    printf("%ld\n", moves);
    return 0;
}
