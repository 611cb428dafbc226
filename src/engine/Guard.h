#pragma once
// Every callback the engine runs (timers, listeners, touches, actions, packet handlers) runs
// under guard(): an exception is logged with its place and a backtrace, handed to the reporting
// hook, and the frame goes on.
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

struct ErrorReport {
    std::string place;      // "File.cpp_123"
    std::string message;
    std::string traceback;  // message, then the call stack
    std::string kind;       // "C++" for native code; kept for the reporting interface
};

using ErrorReporter = std::function<void(const ErrorReport&)>;

// Replaces the reporting hook; returns the previous one.
ErrorReporter setErrorReporter(ErrorReporter reporter);

// An error that remembers where it was raised and the call stack at that point.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::source_location loc = std::source_location::current());
    const std::string& place() const { return place_; }
    const std::string& backtrace() const { return backtrace_; }

private:
    std::string place_;
    std::string backtrace_;
};

// Bad data from outside (a server's body that does not parse): an expected result, reported
// with its place but without the cost of a backtrace, so a flood of it stays cheap.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message, std::source_location loc = std::source_location::current());
    const std::string& place() const { return place_; }

private:
    std::string place_;
};

// "File.cpp_123" for a source location.
std::string placeOf(const std::source_location& loc);

// The current call stack as text, one frame a line.
std::string currentBacktrace(int skip = 1);

// Reports an exception caught at `place` through the hook and the log.
void reportException(std::string_view place, std::exception_ptr ex);

// Runs fn; returns false when it threw (the error has been reported).
template <class F>
bool guard(std::string_view place, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        reportException(place, std::current_exception());
        return false;
    }
}

template <class F>
bool guard(F&& fn, std::source_location loc = std::source_location::current()) {
    return guard(placeOf(loc), std::forward<F>(fn));
}

}  // namespace eng
