/*
 * Starts an Xvfb server that picks a free display number itself, and learns the number through a
 * pipe. The constructor gives the write end to the server, then blocks until a whole line has
 * come, so once it returns the display accepts clients and its name is known. The server's output
 * goes to a log, which is quoted if the start fails.
 */
#include "Xvfb.h"

#include "Types.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace e2e {

namespace {

class Pipe {
  public:
    Pipe() {
        if (pipe2(FFds, O_CLOEXEC) != 0) {
            throw HarnessError(std::string("pipe2: ") + std::strerror(errno));
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseWriteEnd();
        close(FFds[0]);
    }
    int ReadEnd() const { return FFds[0]; }
    int WriteEnd() const { return FFds[1]; }
    void CloseWriteEnd() {
        if (FFds[1] >= 0) {
            close(FFds[1]);
            // Marks the end as closed, so the destructor does not close the same number again
            // after it may have been given to another file.
            FFds[1] = -1;
        }
    }

  private:
    int FFds[2] = {-1, -1};
};

// Xvfb writes the display number and a line break once it accepts clients.
std::string ReadDisplayNumber(int fd, Process& xvfb, const OutputFile& log,
                              const Deadline& deadline) {
    std::string text;
    // A read may bring only part of the line: "9" and then "9\n" make display 99.
    while (text.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.Left());
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char buffer[32];
        const ssize_t got = polled > 0 ? read(fd, buffer, sizeof buffer) : 0;
        // A timeout and a closed pipe both end up here with nothing read; whether the process
        // still runs tells them apart in the message.
        if (got <= 0) {
            const bool running = xvfb.Running();
            throw HarnessError(std::string(running ? "Xvfb did not say its display number in time"
                                                   : "Xvfb ended before it accepted clients") +
                               "; it said:\n" + log.Contents());
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

Process StartXvfb(ScreenSize size, const OutputFile& log, int displayFd) {
    Process::Options options;
    options.Fd3 = displayFd;
    options.Stdout = log.Fd();
    options.Stderr = log.Fd();
    options.StopSignal = SIGTERM;
    const std::string screen =
        std::to_string(size.Width) + "x" + std::to_string(size.Height) + "x24";
    // The 3 after -displayfd must match Options::Fd3. Without -noreset the server would reset when
    // its last client leaves and lose the properties set on the root window.
    return Process::Start(
        {"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", screen},
        CurrentEnvironment(), options);
}

} // namespace

Xvfb::Xvfb(ScreenSize size) {
    Pipe displayFd;
    FProcess = StartXvfb(size, FLog, displayFd.WriteEnd());
    // While this process holds a write end, the pipe never reports its end, and a server that died
    // early would be noticed only at the deadline.
    displayFd.CloseWriteEnd();
    FDisplayName =
        ":" + ReadDisplayNumber(displayFd.ReadEnd(), FProcess, FLog, Deadline(kDefaultWait));
}

} // namespace e2e
