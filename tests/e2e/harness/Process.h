// The harness's child processes (Xvfb, wine, wineserver): started with an environment of their
// own, known by their pid, waited for with a deadline and ended by that pid.
//
// A test that fails half way, or a test binary that dies, must leave nothing running: a Process
// ends its child when it goes, and each child asks the kernel to kill it should the harness die
// first (PR_SET_PDEATHSIG). Nothing is ever ended by name.
#pragma once

#include "Wait.h"

#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A whole environment, name to value.
using Environment = std::map<std::string, std::string>;

// The harness's own environment, to start from.
Environment CurrentEnvironment();

class Process {
  public:
    struct Options {
        // Where the child's standard output and error go: a file descriptor of the harness, or
        // -1 for the harness's own.
        int Stdout = -1;
        int Stderr = -1;
        // A descriptor of the harness that the child gets as its descriptor 3 (Xvfb's
        // -displayfd), or -1.
        int Fd3 = -1;
        // The signal that ends the child when its Process goes while it runs; if it has not
        // ended within a few seconds, SIGKILL follows.
        int StopSignal = SIGKILL;
    };

    // Starts argv[0] (found through PATH) with `environment` as its whole environment.
    static Process Start(const std::vector<std::string>& argv, const Environment& environment,
                         const Options& options);
    static Process Start(const std::vector<std::string>& argv, const Environment& environment) {
        return Start(argv, environment, Options{});
    }

    // No process.
    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t Pid() const { return FPid; }
    const std::string& Name() const { return FName; }
    bool Running();
    // The exit code once the child has ended (128 + the signal that killed it), or nothing if
    // it still runs at the deadline.
    std::optional<int> WaitForExit(const Deadline& deadline);
    // Sends `signal`; if the child has not ended by the deadline, kills it. Returns its exit
    // code.
    int End(int signal, const Deadline& deadline = Deadline(std::chrono::seconds(5)));

  private:
    Process(pid_t pid, std::string name, int stopSignal)
        : FPid(pid), FName(std::move(name)), FStopSignal(stopSignal) {}
    bool Reap(bool block);

    pid_t FPid = -1;
    std::string FName;
    int FStopSignal = SIGKILL;
    std::optional<int> FExitCode;
};

// A file in memory for a child's output, read once the child has written it.
class OutputFile {
  public:
    OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    int Fd() const { return FFd; }
    std::string Contents() const;

  private:
    int FFd = -1;
};

struct CommandResult {
    int ExitCode = 0;
    std::string Stdout;
    std::string Stderr;
};

// The resident set of a running process (VmRSS of /proc/PID/status), in KiB; nothing once the
// process has gone. For a wine process that is the Windows program with all of Wine in it (and,
// where Wine's 32-bit side is emulated, the emulator).
std::optional<long> ResidentSetKiB(pid_t pid);

// Runs a command to its end and returns what it printed. A command still running at the
// deadline is killed and throws HarnessError.
CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& environment,
                         const Deadline& deadline);

} // namespace e2e
