// Runs the real program on the headless backend: the start-up up to the message loop, with a
// virtual screen, so a test can tick the timer, move the mouse and read the overlay's pixels.
#pragma once

#include "app/Quorvel.h"
#include "overlay/Unit1.h"
#include "palette/Unit2.h"
#include "ui/Forms.h"
#include "ui/Runtime.h"
#include "ui/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A virtual primary screen of width x height pixels, its work area the whole screen unless given.
inline ui::headless::HeadlessPlatform::Options ScreenOf(int width, int height,
                                                        std::optional<ui::TRect> workArea = {}) {
    ui::headless::HeadlessPlatform::Options options;
    options.ScreenWidth = width;
    options.ScreenHeight = height;
    options.WorkArea = workArea;
    return options;
}

class HeadlessRun {
  public:
    explicit HeadlessRun(ui::headless::HeadlessPlatform::Options options = {}) : Platform(options) {
        ui::InstallPlatform(&Platform);
        ui::Screen = &FScreen;
        FApplication = std::make_unique<ui::TApplication>();
        ui::Application = FApplication.get();
    }
    ~HeadlessRun() {
        FApplication->DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        FApplication.reset();
        ui::Application = nullptr;
        ui::Screen = nullptr;
        ui::InstallPlatform(nullptr);
    }
    // Start-up and the show that the message loop's start does.
    void Start() {
        StartQuorvel();
        ui::Application->Run();
        Platform.DeliverPaints();
    }
    // One timer tick of the overlay.
    void Tick() { Platform.Advance(10); }
    ui::TColor Overlay(int x, int y) const { return Form1->Surface().Pixel(x, y); }
    ui::headless::HeadlessWindow& OverlayWindow() const { return *Platform.FindWindow("TForm1"); }
    ui::headless::HeadlessWindow& PaletteWindow() const { return *Platform.FindWindow("TForm2"); }
    // The centre of the palette's check box or panel with this caption, on the screen.
    ui::TPoint PaletteControlCentre(const std::string& caption) const {
        if (const auto* box = Platform.FindCheckBox(caption)) {
            const ui::TRect r = box->ScreenRect();
            return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        }
        for (const ui::TPanel* panel : {Form2->Pl2, Form2->Pl3})
            if (panel->Caption() == caption)
                return panel->ClientToScreen({panel->Width() / 2, panel->Height() / 2});
        ADD_FAILURE() << "the palette has no control " << caption;
        return {};
    }
    ui::TPoint PaletteClientToScreen(ui::TPoint p) const {
        const ui::TRect c = PaletteWindow().ClientRect();
        return {c.Left + p.X, c.Top + p.Y};
    }

    ui::headless::HeadlessPlatform Platform;

  private:
    ui::TScreen FScreen;
    std::unique_ptr<ui::TApplication> FApplication;
};
