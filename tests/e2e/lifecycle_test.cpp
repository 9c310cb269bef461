// The program's task-bar entry: minimising it hides the overlay and the palette, restoring it
// shows both again, and its Close ends the program without asking, as the system's commands to
// the application window ask. It carries the program's icon at the sizes the system draws.
#include "Icons.h"
#include "OverlayE2e.h"

namespace {

using namespace e2e;

class Lifecycle : public OverlayE2e {
  protected:
    // The window that carries the task-bar entry.
    Hwnd ApplicationWindow() {
        for (const auto& window : Inspector(*FDesktop).Windows()) {
            if (window.Class == "TApplication")
                return window.Handle;
        }
        return 0;
    }

    WindowMatch Program() const {
        const pid_t pid = FQuorvel.Pid();
        return [pid](const XWindow& w) { return OfPid(pid)(w) && w.Geometry.Width > 1; };
    }
};

TEST_F(Lifecycle, TaskBarEntryMinimisesAndRestoresBothWindows) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const Hwnd application = ApplicationWindow();
    ASSERT_NE(application, 0u) << "no application window";

    Inspector(*FDesktop).Post(application, msg::kSysCommand, msg::kScMinimize);
    EXPECT_TRUE(WaitForNoWindow(X(), Program(), Deadline())) << "a window is still shown";
    EXPECT_TRUE(WaitForPixels(X(), {{300, 0, kBeneath}, {0, 300, kBeneath}}));
    EXPECT_TRUE(FQuorvel.Running());

    Inspector(*FDesktop).Post(application, msg::kSysCommand, msg::kScRestore);
    EXPECT_TRUE(WaitForWindow(
        X(), [&](const XWindow& w) { return w.Id == FPalette->Id && w.Viewable; }, Deadline()))
        << "the palette is not shown again";
    EXPECT_TRUE(WaitForPixels(X(), {{300, 0, kBlue}, {0, 300, kBlue}, {124, 10, kBlack}}));
}

TEST_F(Lifecycle, TaskBarEntryCloseEndsTheProgramWithoutAsking) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const Hwnd application = ApplicationWindow();
    ASSERT_NE(application, 0u) << "no application window";

    Inspector(*FDesktop).Post(application, msg::kClose);
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running; windows shown: "
                          << (FindWindow(X(), Program()) ? "yes" : "none");
    EXPECT_EQ(*exitCode, 0);
}

// The application window hands the desktop its big icon at 32 pixels and its small one at 16
// (the system's icon sizes at 96 pixels per inch), each the icon's own image of that size: the
// task bar's 16 pixels are not the big image scaled down.
TEST_F(Lifecycle, TaskBarEntryCarriesTheIconsOwnImageAtEachSize) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Not mapped, and so among the windows that X lists but does not show.
    const pid_t pid = FQuorvel.Pid();
    std::optional<XWindow> entry;
    for (const XWindow& w : TopLevelWindows(X()))
        if (w.Pid == pid && w.Title == "Quorvel" && w.Geometry.Width == 1)
            entry = w;
    ASSERT_TRUE(entry) << "no application window on the X side";

    std::vector<IconImage> shown;
    PollUntil(
        [&] {
            shown = WindowIconImages(X(), entry->Id);
            return !shown.empty();
        },
        Deadline());
    std::vector<int> sizes;
    for (const IconImage& image : shown) {
        EXPECT_EQ(image.Width, image.Height);
        sizes.push_back(image.Width);
    }
    std::sort(sizes.begin(), sizes.end());
    ASSERT_EQ(sizes, (std::vector<int>{16, 32}));

    for (const IconImage& drawn : IcoFileImages(QuorvelIconFile())) {
        const auto same = std::find_if(shown.begin(), shown.end(), [&](const IconImage& image) {
            return image.Width == drawn.Width;
        });
        if (same == shown.end())
            continue;
        SCOPED_TRACE(drawn.Width);
        EXPECT_EQ(same->Argb, drawn.Argb) << "not the icon's own image of this size";
    }
}

} // namespace
