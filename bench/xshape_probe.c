/* The floor of a colour-keyed overlay on X without a compositor, for bench/linux_cpu.sh to
 * measure beside the program: a full-screen override-redirect window whose 10 ms timer reads
 * the pointer and, when it has moved, draws two one-pixel cross-hair lines and two ruler bars
 * 25 pixels thick, and reshapes the window to them with one XShapeCombineRectangles for the
 * bounding shape and one for the input shape. Bare Xlib and XShape: what any such overlay pays.
 *
 * With --rescan the shape comes instead from a picture of the whole screen, drawn in memory and
 * rescanned at each move for its non-key pixels, sent as Y-X bands: the cost of deriving the
 * shape from the frame without keeping it.
 *
 * Usage: xshape_probe [--rescan]   (DISPLAY from the environment; runs until ended) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <unistd.h>

enum { kRuler = 25 };
static const uint32_t kKey = 0xFF00FF;
static const unsigned long kRulerColour = 0xC0C0C0;
static const unsigned long kLineColour = 0xFF0000;

/* The screen's picture and the rectangles of its shape, for --rescan. Both keep their memory
 * from move to move. */
typedef struct {
    int Width, Height;
    uint32_t* Pixels;
    XRectangle* Rects;
    size_t Count, Capacity;
} Picture;

static void FillPicture(Picture* p, int left, int top, int right, int bottom, uint32_t pixel) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            p->Pixels[(size_t)y * (size_t)p->Width + (size_t)x] = pixel;
}

static void AddRect(Picture* p, int x, int y, int width, int height) {
    if (p->Count == p->Capacity) {
        p->Capacity = p->Capacity ? 2 * p->Capacity : 256;
        p->Rects = realloc(p->Rects, p->Capacity * sizeof *p->Rects);
        if (p->Rects == NULL) {
            fprintf(stderr, "xshape_probe: out of memory\n");
            exit(1);
        }
    }
    p->Rects[p->Count++] =
        (XRectangle){(short)x, (short)y, (unsigned short)width, (unsigned short)height};
}

/* Every row scanned; a row whose runs are those of the band above it joins that band. */
static void ScanPicture(Picture* p) {
    p->Count = 0;
    size_t band = 0;
    for (int y = 0; y < p->Height; ++y) {
        const size_t row = p->Count;
        const uint32_t* pixels = p->Pixels + (size_t)y * (size_t)p->Width;
        for (int x = 0; x < p->Width;) {
            while (x < p->Width && pixels[x] == kKey)
                ++x;
            const int begin = x;
            while (x < p->Width && pixels[x] != kKey)
                ++x;
            if (x > begin)
                AddRect(p, begin, y, x - begin, 1);
        }
        int same = p->Count - row == row - band;
        for (size_t i = 0; same && i < row - band; ++i)
            same = p->Rects[band + i].x == p->Rects[row + i].x &&
                   p->Rects[band + i].width == p->Rects[row + i].width;
        if (!same) {
            band = row;
            continue;
        }
        for (size_t i = band; i < row; ++i)
            ++p->Rects[i].height;
        p->Count = row;
    }
}

static void Reshape(Display* display, Window window, XRectangle* rects, int count, int ordering) {
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rects, count, ShapeSet, ordering);
    XShapeCombineRectangles(display, window, ShapeInput, 0, 0, rects, count, ShapeSet, ordering);
}

/* The window takes the cross-hair at (x, y): its shape first, then its pixels. */
static void Show(Display* display, Window window, GC gc, Picture* picture, int width, int height,
                 int x, int y, int oldX, int oldY) {
    if (picture != NULL) {
        if (oldX >= 0) {
            FillPicture(picture, oldX, 0, oldX + 1, height, kKey);
            FillPicture(picture, 0, oldY, width, oldY + 1, kKey);
        }
        FillPicture(picture, 0, 0, width, kRuler, (uint32_t)kRulerColour);
        FillPicture(picture, 0, 0, kRuler, height, (uint32_t)kRulerColour);
        FillPicture(picture, x, 0, x + 1, height, (uint32_t)kLineColour);
        FillPicture(picture, 0, y, width, y + 1, (uint32_t)kLineColour);
        ScanPicture(picture);
        Reshape(display, window, picture->Rects, (int)picture->Count, YXBanded);
    } else {
        XRectangle rects[] = {{0, 0, (unsigned short)width, kRuler},
                              {0, 0, kRuler, (unsigned short)height},
                              {(short)x, 0, 1, (unsigned short)height},
                              {0, (short)y, (unsigned short)width, 1}};
        Reshape(display, window, rects, 4, Unsorted);
    }
    XSetForeground(display, gc, kRulerColour);
    XFillRectangle(display, window, gc, 0, 0, (unsigned)width, kRuler);
    XFillRectangle(display, window, gc, 0, 0, kRuler, (unsigned)height);
    XSetForeground(display, gc, kLineColour);
    XFillRectangle(display, window, gc, x, 0, 1, (unsigned)height);
    XFillRectangle(display, window, gc, 0, y, (unsigned)width, 1);
    XFlush(display);
}

int main(int argc, char** argv) {
    const int rescan = argc == 2 && strcmp(argv[1], "--rescan") == 0;
    if (argc > 2 || (argc == 2 && !rescan)) {
        fprintf(stderr, "usage: %s [--rescan]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "xshape_probe: cannot open the display\n");
        return 1;
    }
    int shapeEvent, shapeError;
    if (!XShapeQueryExtension(display, &shapeEvent, &shapeError)) {
        fprintf(stderr, "xshape_probe: the X server has no SHAPE extension\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);

    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, root, 0, 0, (unsigned)width, (unsigned)height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, window, "xshape_probe");
    /* So that bench/linux_cpu.sh finds the window by the process, as it finds the program's. */
    const long pid = (long)getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)&pid, 1);
    const GC gc = XCreateGC(display, window, 0, NULL);

    Picture picture = {width, height, NULL, NULL, 0, 0};
    if (rescan) {
        picture.Pixels = malloc((size_t)width * (size_t)height * sizeof *picture.Pixels);
        if (picture.Pixels == NULL) {
            fprintf(stderr, "xshape_probe: out of memory\n");
            return 1;
        }
        FillPicture(&picture, 0, 0, width, height, kKey);
    }

    Window child, pointerRoot;
    int x, y, windowX, windowY;
    unsigned int buttons;
    XQueryPointer(display, root, &pointerRoot, &child, &x, &y, &windowX, &windowY, &buttons);
    /* The shape before the first map, so that the full-screen window never shows whole. */
    Show(display, window, gc, rescan ? &picture : NULL, width, height, x, y, -1, -1);
    XMapRaised(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    Show(display, window, gc, rescan ? &picture : NULL, width, height, x, y, x, y);

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const struct itimerspec period = {{0, 10000000}, {0, 10000000}};
    if (timer < 0 || timerfd_settime(timer, 0, &period, NULL) != 0) {
        perror("xshape_probe: timerfd");
        return 1;
    }
    struct pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {timer, POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (poll(waits, 2, -1) < 0) {
            perror("xshape_probe: poll");
            return 1;
        }
        if (waits[0].revents & (POLLERR | POLLHUP))
            return 1;
        if (!(waits[1].revents & POLLIN))
            continue;
        uint64_t expirations;
        if (read(timer, &expirations, sizeof expirations) != (ssize_t)sizeof expirations)
            continue;
        int newX, newY;
        XQueryPointer(display, root, &pointerRoot, &child, &newX, &newY, &windowX, &windowY,
                      &buttons);
        if (newX == x && newY == y)
            continue;
        Show(display, window, gc, rescan ? &picture : NULL, width, height, newX, newY, x, y);
        x = newX;
        y = newY;
    }
}
