#include "app/common/ErrorHook.h"

#include "app/common/PlatformCalls.h"

namespace felt {

void scriptErrorHook(const eng::ErrorReport& report) {
    // Does nothing off Android; the answer is not read.
    sendScriptException(report.place, report.traceback, report.kind);
}

void installScriptErrorHook() { eng::setErrorReporter(scriptErrorHook); }

}  // namespace felt
