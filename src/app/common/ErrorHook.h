#pragma once
// The script-error hook: every error caught by eng::guard (timers, listeners, touches, actions,
// packet handlers, the boot) comes here after the engine has printed it with its place and
// traceback. On Android it is also reported to the activity; the client then goes on.
#include "engine/Guard.h"

namespace felt {

void scriptErrorHook(const eng::ErrorReport& report);
// Makes scriptErrorHook the engine's error reporter.
void installScriptErrorHook();

}  // namespace felt
