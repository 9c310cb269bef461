// The figures that tell a leak or a runaway over a long run: every few seconds the program's
// resident set and, where Wine reports them, what Windows counts for it (handles, threads, GDI
// and USER objects), each sample printed and kept as a row of samples.csv; and, at the end,
// each figure's course from the samples, with the warm-up set apart, since Wine and the
// emulator grow while every path runs for the first time and only growth after that counts.
#pragma once

#include "Desktop.h"
#include "Inspector.h"
#include "Wait.h"

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e::soak {

inline constexpr std::chrono::seconds kSampleInterval{5};

// The columns of samples.csv, one row per sample.
inline constexpr const char* kCsvColumns =
    "seconds,rss_kib,handles,threads,gdi_objects,user_objects";

struct Sample {
    double Seconds = 0;
    std::optional<long> Resident; // KiB
    WinResources Counts;
};

// One figure's course: first, after the warm-up, last, highest, and the least-squares slope per
// minute over the samples from the warm-up's end on.
struct Course {
    std::string Name;
    std::optional<long> First, AfterWarmUp, Last, Max;
    // The lowest of the first and of the last few samples after the warm-up.
    std::optional<long> HeldAfterWarmUp, HeldAtEnd;
    double AfterWarmUpAt = 0;
    std::optional<double> SlopePerMinute;
    int Samples = 0;
};

Course CourseOf(const std::string& name, const std::vector<Sample>& samples, double warmUpEnd,
                const std::function<std::optional<long>(const Sample&)>& figure);

std::ostream& operator<<(std::ostream& out, const Course& c);

// Samples one program. Windows' counts come from an inspector that runs beside the test, which
// goes on with its actions meanwhile; a sample is kept once its counts have come.
class Sampler {
  public:
    // `pid` is the Linux process of the program (its resident set), `windowsPid` the same
    // process as Windows knows it; without `windowsCounts` no inspector runs. `csv` takes a row
    // per sample while it can.
    Sampler(const Desktop& desktop, pid_t pid, long windowsPid, bool windowsCounts,
            std::ostream& csv);

    void Start(double seconds);

    // Keeps the sample under way once the inspector has its counts, by the deadline.
    void Finish(const Deadline& deadline);

    // Whether a sample waits for its counts.
    bool UnderWay() const { return FQuery.has_value(); }

    const std::vector<Sample>& Samples() const { return FSamples; }

  private:
    void Record();

    const Desktop& FDesktop;
    pid_t FPid;
    long FWindowsPid;
    bool FWindowsCounts;
    std::ostream& FCsv;
    std::vector<Sample> FSamples;
    Sample FPending;
    std::optional<ResourceQuery> FQuery;
};

} // namespace e2e::soak
