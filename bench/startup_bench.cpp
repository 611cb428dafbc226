// Start-up to first frame and peak memory of `felt --headless --frames 1`, as a player's machine
// runs it: a fresh process each time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

std::string feltPath() {
    const char* p = std::getenv("FELT_BIN");
    return p ? p : FELT_BIN;
}

void BM_StartupFirstFrame(benchmark::State& state) {
    const std::string bin = feltPath();
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(bin.c_str()), const_cast<char*>("--headless"),
                        const_cast<char*>("--frames"), const_cast<char*>("1"), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start felt");
            break;
        }
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("felt failed");
            break;
        }
        peakKb = std::max(peakKb, ru.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_StartupFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
