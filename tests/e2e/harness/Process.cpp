/*
 * Runs child processes through fork and execve and follows them by pid. Start prepares the program
 * path, arguments and environment in the parent, so that the child only rearranges descriptors and
 * calls exec. Every wait goes through Reap, which stores the exit code in FExitCode; from then on
 * that code answers and the pid is neither waited for nor signalled again. RunCommand joins these
 * parts with two OutputFile objects, which take the output without a pipe that could fill up and
 * block the child.
 */
#include "Process.h"

#include "Types.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Looked up before fork, since the child may only make async-signal-safe calls until exec.
std::string FindProgram(const std::string& name, const Environment& environment) {
    // A name with a slash is already a path and skips the search, as in a shell.
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const auto path = environment.find("PATH");
    const std::string dirs = path != environment.end() ? path->second : "/usr/bin:/bin";
    std::size_t begin = 0;
    while (begin <= dirs.size()) {
        // Without a further colon, find gives npos and min cuts it to the end of the string. For
        // "/usr/bin:/bin" the entries end at 8 and 13, then begin becomes 14 and the loop stops.
        const std::size_t end = std::min(dirs.find(':', begin), dirs.size());
        const std::string candidate = dirs.substr(begin, end - begin) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    throw HarnessError("cannot find the program " + name + " in PATH " + dirs);
}

std::string CommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const auto& arg : argv) {
        line += (line.empty() ? "" : " ") + arg;
    }
    return line;
}

} // namespace

// Close-on-exec keeps the file out of unrelated children; the copy that dup2 makes for the
// intended child does not carry the flag.
OutputFile::OutputFile() : FFd(memfd_create("e2e-output", MFD_CLOEXEC)) {
    if (FFd < 0) {
        throw HarnessError(ErrnoText("memfd_create"));
    }
}

OutputFile::~OutputFile() {
    close(FFd);
}

std::string OutputFile::Contents() const {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    off_t offset = 0;
    // The child's descriptor shares its file position with this one, so pread with an offset of
    // its own reads from the start without moving the place where the child writes next.
    while ((got = pread(FFd, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}

Environment CurrentEnvironment() {
    Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign separates, so "A=b=c" gives the name A and the value "b=c".
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return environment;
}

Process Process::Start(const std::vector<std::string>& argv, const Environment& environment,
                       const Options& options) {
    if (argv.empty()) {
        throw HarnessError("Process::Start: no program given");
    }
    const std::string program = FindProgram(argv[0], environment);
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : environment) {
        envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // These pointers lead into envStrings, so they are taken only once it is complete: a later
    // push_back could move the strings.
    std::vector<char*> envp;
    for (auto& entry : envStrings) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        throw HarnessError(ErrnoText("fork for " + argv[0]));
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the harness died before prctl took effect, no death signal would ever come; a changed
        // parent pid reveals that, and the child leaves by itself.
        if (getppid() != parent) {
            _exit(127);
        }
        if (options.Stdout >= 0) {
            dup2(options.Stdout, STDOUT_FILENO);
        }
        if (options.Stderr >= 0) {
            dup2(options.Stderr, STDERR_FILENO);
        }
        // dup2 of 3 onto itself would do nothing and leave a close-on-exec flag set, so here the
        // flag is cleared by hand.
        if (options.Fd3 == 3) {
            fcntl(3, F_SETFD, 0);
        } else if (options.Fd3 >= 0) {
            dup2(options.Fd3, 3);
        }
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
        }
        // Closing comes after all the dup2 calls, because it also closes their source descriptors
        // from this number up.
        const int firstToClose = options.Fd3 >= 0 ? 4 : 3;
        close_range(static_cast<unsigned>(firstToClose), ~0U, 0);
        execve(program.c_str(), args.data(), envp.data());
        // Reached only if execve failed, which the parent sees as exit code 127. _exit runs none
        // of the exit handlers copied from the harness and flushes none of its buffers.
        _exit(127);
    }
    return Process(pid, CommandLine(argv), options.StopSignal);
}

Process::Process(Process&& other) noexcept
    : FPid(other.FPid), FName(std::move(other.FName)), FStopSignal(other.FStopSignal),
      FExitCode(other.FExitCode) {
    // Without a pid the moved-from object ends nothing when it is destroyed.
    other.FPid = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended first, since its pid is about to be overwritten.
        if (FPid > 0 && !FExitCode) {
            End(FStopSignal);
        }
        FPid = other.FPid;
        FName = std::move(other.FName);
        FStopSignal = other.FStopSignal;
        FExitCode = other.FExitCode;
        other.FPid = -1;
    }
    return *this;
}

Process::~Process() {
    if (FPid > 0 && !FExitCode) {
        End(FStopSignal);
    }
}

// Returns whether the exit code is known. Without blocking, waitpid gives 0 for a child that still
// runs, which counts as false. An exit with 3 is stored as 3, a death by SIGKILL (9) as 137.
bool Process::Reap(bool block) {
    if (FExitCode) {
        return true;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = waitpid(FPid, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != FPid) {
        return false;
    }
    FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool Process::Running() {
    return FPid > 0 && !Reap(false);
}

std::optional<int> Process::WaitForExit(const Deadline& deadline) {
    if (FPid <= 0) {
        return std::nullopt;
    }
    PollUntil([this] { return Reap(false); }, deadline);
    return FExitCode;
}

int Process::End(int signal, const Deadline& deadline) {
    if (FPid <= 0) {
        return -1;
    }
    // A child that has ended keeps its pid until it is reaped, so a signal sent after this check
    // cannot hit another process that was given the same number.
    if (!Reap(false)) {
        kill(FPid, signal);
        if (!WaitForExit(deadline)) {
            kill(FPid, SIGKILL);
            Reap(true);
        }
    }
    return *FExitCode;
}

std::optional<long> ResidentSetKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            if (status >> kib)
                return kib;
            return std::nullopt;
        }
        // Skips the rest of the line, so that the next word read is again a key.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return std::nullopt;
}

CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& environment,
                         const Deadline& deadline) {
    OutputFile out;
    OutputFile err;
    Process::Options options;
    options.Stdout = out.Fd();
    options.Stderr = err.Fd();
    Process process = Process::Start(argv, environment, options);
    const auto exitCode = process.WaitForExit(deadline);
    if (!exitCode) {
        // The child is ended before its output is read, so the message holds all that it wrote.
        process.End(SIGKILL);
        throw HarnessError("`" + process.Name() + "` did not end in time; it printed:\n" +
                           out.Contents() + err.Contents());
    }
    return {*exitCode, out.Contents(), err.Contents()};
}

} // namespace e2e
