#pragma once
// The engine logs through spdlog's default logger; the executable decides where it goes.
#include <spdlog/spdlog.h>

namespace eng::log {
using spdlog::debug;
using spdlog::error;
using spdlog::info;
using spdlog::warn;
}  // namespace eng::log
