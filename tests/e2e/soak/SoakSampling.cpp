/*
 * Takes samples of a running program in two stages and later reduces them to one course per
 * figure. Start reads the resident set at once and, when Windows' counts are wanted, leaves the
 * sample pending on a query; Finish adds the counts and hands it to Record, which keeps and prints
 * it. A new Start should wait until UnderWay is false, since it overwrites the pending sample.
 * CourseOf then works on the kept samples alone.
 */
#include "SoakSampling.h"

#include "Process.h"

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <iostream>

namespace e2e::soak {

namespace {

std::string CsvField(const std::optional<long>& value) {
    return value ? std::to_string(*value) : "";
}

} // namespace

Course CourseOf(const std::string& name, const std::vector<Sample>& samples, double warmUpEnd,
                const std::function<std::optional<long>(const Sample&)>& figure) {
    Course course;
    course.Name = name;
    double n = 0, st = 0, sv = 0, stt = 0, stv = 0;
    std::vector<long> afterWarmUp;
    for (const Sample& s : samples) {
        const auto value = figure(s);
        if (!value)
            continue;
        ++course.Samples;
        if (!course.First)
            course.First = value;
        course.Last = value;
        course.Max = std::max(course.Max.value_or(*value), *value);
        // Samples from the warm-up still count towards First, Last and Max, but not towards the
        // slope or the held figures.
        if (s.Seconds < warmUpEnd)
            continue;
        if (!course.AfterWarmUp) {
            course.AfterWarmUp = value;
            course.AfterWarmUpAt = s.Seconds;
        }
        afterWarmUp.push_back(*value);
        const double t = s.Seconds / 60;
        const auto v = static_cast<double>(*value);
        n += 1;
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
    }
    // A slope needs two samples at different times, or the divisor would be zero. Values 100, 110
    // and 120 at minutes 1, 2 and 3 give (3 * 680 - 6 * 330) / (3 * 14 - 6 * 6) = 10 per minute.
    if (n >= 2 && n * stt - st * st > 0)
        course.SlopePerMinute = (n * stv - st * sv) / (n * stt - st * st);
    if (!afterWarmUp.empty()) {
        // Takes up to three samples from each end, but no more than half, so that the two groups
        // share none: 5 samples give 2 and 6 give 3. A single sample serves as both ends and shows
        // no growth.
        const auto few = static_cast<std::ptrdiff_t>(
            std::max<std::size_t>(1, std::min<std::size_t>(3, afterWarmUp.size() / 2)));
        course.HeldAfterWarmUp = *std::min_element(afterWarmUp.begin(), afterWarmUp.begin() + few);
        course.HeldAtEnd = *std::min_element(afterWarmUp.end() - few, afterWarmUp.end());
    }
    return course;
}

std::ostream& operator<<(std::ostream& out, const Course& c) {
    const auto text = [](const std::optional<long>& v) {
        return v ? std::to_string(*v) : std::string("not reported");
    };
    out << c.Name << ": first " << text(c.First) << ", after warm-up " << text(c.AfterWarmUp);
    if (c.AfterWarmUp)
        out << " (at " << std::fixed << std::setprecision(0) << c.AfterWarmUpAt << " s)";
    out << ", last " << text(c.Last) << ", max " << text(c.Max) << ", slope after warm-up ";
    // A slope exists only with samples after the warm-up, so the fixed notation set above is
    // already in force here.
    if (c.SlopePerMinute)
        out << std::showpos << std::setprecision(2) << *c.SlopePerMinute << std::noshowpos
            << " per minute";
    else
        out << "not known";
    return out << " (" << c.Samples << " samples)";
}

Sampler::Sampler(const Desktop& desktop, pid_t pid, long windowsPid, bool windowsCounts,
                 std::ostream& csv)
    : FDesktop(desktop), FPid(pid), FWindowsPid(windowsPid), FWindowsCounts(windowsCounts),
      FCsv(csv) {}

void Sampler::Start(double seconds) {
    FPending = Sample{seconds, ResidentSetKiB(FPid), {}};
    if (FWindowsCounts)
        FQuery.emplace(FDesktop, FWindowsPid);
    else
        Record();
}

void Sampler::Finish(const Deadline& deadline) {
    if (!FQuery)
        return;
    const auto counts = FQuery->WaitForResult(deadline);
    // The query stays open when its counts are not there by the deadline, so a later call can
    // still complete the same sample.
    if (!counts)
        return;
    FPending.Counts = *counts;
    FQuery.reset();
    Record();
}

void Sampler::Record() {
    FSamples.push_back(FPending);
    std::cout << "soak: " << std::fixed << std::setprecision(0) << FPending.Seconds
              << " s, resident " << CsvField(FPending.Resident) << " KiB";
    // Windows' counts exist only for the exe.
    if (FPending.Counts.Handles || FPending.Counts.Threads)
        std::cout << ", handles " << CsvField(FPending.Counts.Handles) << ", threads "
                  << CsvField(FPending.Counts.Threads);
    std::cout << std::endl;
    // The fields must keep the order of kCsvColumns, and a missing figure leaves its field empty
    // so that the columns stay aligned. Each row is flushed, so earlier rows remain if the run
    // breaks off.
    if (FCsv)
        FCsv << std::fixed << std::setprecision(1) << FPending.Seconds << ","
             << CsvField(FPending.Resident) << "," << CsvField(FPending.Counts.Handles) << ","
             << CsvField(FPending.Counts.Threads) << "," << CsvField(FPending.Counts.GdiObjects)
             << "," << CsvField(FPending.Counts.UserObjects) << std::endl;
}

} // namespace e2e::soak
