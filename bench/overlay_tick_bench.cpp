// One overlay tick at 1920 x 1080 on the headless backend: the paint handlers, the compose and
// the copy, as the 10 ms timer runs them. Each case runs beside the same tick with the whole
// frame composed, and counts the pixels composed per tick and the texts that the platform was
// asked to render per tick (each a GDI or Pango render on a real system, far dearer than the
// headless font's).
#include "app/Quorvel.h"
#include "overlay/Unit1.h"
#include "palette/Unit2.h"
#include "ui/Forms.h"
#include "ui/Runtime.h"
#include "ui/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

class Run {
  public:
    explicit Run(bool composeEverything) {
        ui::headless::HeadlessPlatform::Options options;
        options.ScreenWidth = 1920;
        options.ScreenHeight = 1080;
        FPlatform = std::make_unique<ui::headless::HeadlessPlatform>(options);
        ui::InstallPlatform(FPlatform.get());
        ui::Screen = &FScreen;
        FApplication = std::make_unique<ui::TApplication>();
        ui::Application = FApplication.get();
        StartQuorvel();
        ui::Application->Run();
        Form1->SetComposeEverything(composeEverything);
        FPlatform->SetCursorPos({700, 500});
        FPlatform->Advance(20);
        Renders();
    }
    ~Run() {
        FApplication->DestroyForms();
        FApplication.reset();
        ui::Application = nullptr;
        ui::Screen = nullptr;
        ui::InstallPlatform(nullptr);
    }
    ui::headless::HeadlessPlatform& Platform() { return *FPlatform; }
    // Texts rendered since the last call.
    std::size_t Renders() {
        const std::size_t renders = FPlatform->RenderedTexts.size();
        FPlatform->RenderedTexts.clear();
        return renders;
    }

  private:
    std::unique_ptr<ui::headless::HeadlessPlatform> FPlatform;
    ui::TScreen FScreen;
    std::unique_ptr<ui::TApplication> FApplication;
};

void Report(benchmark::State& state, long long composed, long long ticks, Run& run) {
    state.counters["composed_px_per_tick"] =
        benchmark::Counter(static_cast<double>(composed) / static_cast<double>(ticks));
    state.counters["renders_per_tick"] =
        benchmark::Counter(static_cast<double>(run.Renders()) / static_cast<double>(ticks));
}

void BM_TickMouseStill(benchmark::State& state) {
    Run run(state.range(0) != 0);
    long long composed = 0, ticks = 0;
    for (auto _ : state) {
        run.Platform().Advance(10);
        composed += Form1->LastComposedPixels();
        ++ticks;
    }
    Report(state, composed, ticks, run);
}

void BM_TickMouseMovedOnePixelBothLines(benchmark::State& state) {
    Run run(state.range(0) != 0);
    Form2->CB1->SetChecked(true);
    Form2->CB2->SetChecked(true);
    run.Platform().Advance(10);
    long long composed = 0, ticks = 0;
    int x = 700;
    for (auto _ : state) {
        x = x == 700 ? 701 : 700;
        run.Platform().SetCursorPos({x, 500});
        run.Platform().Advance(10);
        composed += Form1->LastComposedPixels();
        ++ticks;
    }
    Report(state, composed, ticks, run);
}

// The pointer moves diagonally to a new place at every tick, so that the two readouts show two
// numbers that no tick has shown lately.
void BM_TickReadoutsChange(benchmark::State& state) {
    Run run(state.range(0) != 0);
    long long composed = 0, ticks = 0;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 500;
        run.Platform().SetCursorPos({200 + step, 300 + step});
        run.Platform().Advance(10);
        composed += Form1->LastComposedPixels();
        ++ticks;
    }
    Report(state, composed, ticks, run);
}

void BM_DragMove(benchmark::State& state) {
    Run run(state.range(0) != 0);
    run.Platform().MouseDown({400, 12}, ui::mbLeft);
    long long composed = 0, ticks = 0;
    int x = 400;
    for (auto _ : state) {
        x = x == 400 ? 401 : 400;
        run.Platform().MouseMove({x, 40});
        composed += Form1->LastComposedPixels();
        ++ticks;
    }
    Report(state, composed, ticks, run);
    run.Platform().MouseUp({x, 40}, ui::mbLeft);
}

} // namespace

BENCHMARK(BM_TickMouseStill)->ArgName("full")->Arg(0)->Arg(1);
BENCHMARK(BM_TickMouseMovedOnePixelBothLines)->ArgName("full")->Arg(0)->Arg(1);
BENCHMARK(BM_TickReadoutsChange)->ArgName("full")->Arg(0)->Arg(1);
BENCHMARK(BM_DragMove)->ArgName("full")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
