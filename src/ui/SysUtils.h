// Errors and small helpers that the program uses by their platform names.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace ui {

// The base of every error the toolkit or the program raises; the error box shows Message.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

class EAssertionFailed : public Exception {
    using Exception::Exception;
};

class EOutOfResources : public Exception {
    using Exception::Exception;
};

// What the toolkit raises (as EOutOfResources) when the system refuses it a timer, or a window
// for a form or a control.
inline constexpr const char* kTimerRefused = "タイマーを取得できません";
inline constexpr const char* kWindowRefused = "ウィンドウを作成できません";
// What the error box says of a request for memory that the system refused.
inline constexpr const char* kOutOfMemory = "メモリが不足しています";

std::string IntToStr(int value);

// number * numerator / denominator, rounded to the nearest integer, halves away from zero (the
// platform's MulDiv, by which it scales a length from one resolution to another).
int MulDiv(int number, int numerator, int denominator);

// Raises EAssertionFailed with "<message> (<source file name>, <line> 行)" naming the line of
// the call when `condition` is false.
void Assert(bool condition, const std::string& message,
            std::source_location where = std::source_location::current());

// The check message of a failed Assert, as Assert builds it.
std::string AssertMessage(const std::string& message, const char* file, unsigned line);

// Switched on by the program; the platform reports blocks still allocated at program end.
extern bool ReportMemoryLeaksOnShutdown;

} // namespace ui
