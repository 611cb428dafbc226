/*
 * Turns caught exceptions into log entries and reports for a replaceable hook. guard() catches
 * whatever a callback throws and passes it to reportException(), which rethrows it to learn its
 * type and fills in an ErrorReport. Error and DataError record their place when constructed, and
 * Error its call stack too, because that stack is gone once the exception has been caught.
 */
#include "engine/Guard.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/Log.h"

namespace eng {

namespace {
// A function-local static is built on first use, so a hook can be set even during static
// initialisation.
ErrorReporter& reporterSlot() {
    static ErrorReporter r;
    return r;
}

std::string baseName(std::string_view path) {
    auto pos = path.find_last_of('/');
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}
}  // namespace

ErrorReporter setErrorReporter(ErrorReporter reporter) {
    ErrorReporter old = std::move(reporterSlot());
    reporterSlot() = std::move(reporter);
    return old;
}

std::string placeOf(const std::source_location& loc) {
    return baseName(loc.file_name()) + "_" + std::to_string(loc.line());
}

std::string currentBacktrace(int skip) {
    void* frames[48];
    int n = ::backtrace(frames, 48);
    // backtrace_symbols returns one malloc'd block holding the array and its strings, so a single
    // free releases it all. If it returns null, each frame is shown as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, n), &std::free);
    std::string out;
    for (int i = skip; i < n; ++i) {
        out += "  ";
        out += symbols ? symbols.get()[i] : "?";
        out += '\n';
    }
    return out;
}

Error::Error(const std::string& message, std::source_location loc)
    : std::runtime_error(message), place_(placeOf(loc)), backtrace_(currentBacktrace(2)) {}

DataError::DataError(const std::string& message, std::source_location loc)
    : std::runtime_error(message), place_(placeOf(loc)) {}

void reportException(std::string_view place, std::exception_ptr ex) {
    ErrorReport report;
    report.place = std::string(place);
    report.kind = "C++";
    std::string stack;
    try {
        // `ex` must not be null. DataError and Error are caught ahead of std::exception, their
        // base, which would otherwise take them and lose the raise place.
        std::rethrow_exception(ex);
    } catch (const DataError& e) {
        report.message = e.what();
        report.place += " (raised at " + e.place() + ")";
        report.traceback = report.message;
        log::warn("bad data at {}: {}", report.place, report.message);
        if (auto& r = reporterSlot()) {
            try {
                r(report);
            } catch (...) {
                log::error("error reporter failed while reporting {}", report.place);
            }
        }
        return;
    } catch (const Error& e) {
        report.message = e.what();
        report.place += " (raised at " + e.place() + ")";
        stack = e.backtrace();
    } catch (const std::exception& e) {
        report.message = e.what();
        // The throwing frames are already unwound, so this stack shows where the exception was
        // caught. Skipping 2 hides currentBacktrace and this function.
        stack = currentBacktrace(2);
    } catch (...) {
        report.message = "unknown exception";
        stack = currentBacktrace(2);
    }
    report.traceback = report.message + "\nstack traceback:\n" + stack;
    log::error("error at {}: {}\n{}", report.place, report.message, stack);
    if (auto& r = reporterSlot()) {
        // A failing reporter must not take the frame down either.
        try {
            r(report);
        } catch (...) {
            log::error("error reporter failed while reporting {}", report.place);
        }
    }
}

}  // namespace eng
