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
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

std::string feltPath() {
    const char* p = std::getenv("FELT_BIN");
    return p ? p : FELT_BIN;
}

// Runs `felt --headless --frames 1` with `args` added and, when given, its own raster cache;
// the wall time in ms (-1 when it did not start or did not end well) and its peak memory.
double runFelt(const std::string& bin, std::vector<std::string> args, const std::string& cacheHome, long* peakKb) {
    std::vector<std::string> envs;
    if (!cacheHome.empty()) envs.push_back("XDG_CACHE_HOME=" + cacheHome);
    for (char** e = environ; *e; ++e)
        if (cacheHome.empty() || std::string_view(*e).rfind("XDG_CACHE_HOME=", 0) != 0) envs.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), {bin, "--headless", "--frames", "1"});
    std::vector<char*> argv;
    for (auto& x : args) argv.push_back(x.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    if (peakKb) *peakKb = std::max(*peakKb, ru.ru_maxrss);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartupFirstFrame(benchmark::State& state) {
    const std::string bin = feltPath();
    long peakKb = 0;
    for (auto _ : state) {
        if (runFelt(bin, {}, {}, &peakKb) < 0) {
            state.SkipWithError("felt failed");
            break;
        }
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_StartupFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One start with nothing of the player's on disk (settings, the raster cache), run; then the same
// start again, now warm. Pairs alternate, so both see the same machine.
double startOnce(const std::string& bin, const std::string& home) {
    return runFelt(bin, {"--config-dir", home + "/config", "--data-dir", home + "/data"}, home + "/cache", nullptr);
}

void BM_StartupColdThenWarm(benchmark::State& state) {
    const std::string bin = feltPath();
    std::vector<double> cold, warm;
    for (auto _ : state) {
        char tmpl[] = "/tmp/felt-start-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary directory");
            break;
        }
        const double c = startOnce(bin, tmpl), w = startOnce(bin, tmpl);
        std::filesystem::remove_all(tmpl);
        if (c < 0 || w < 0) {
            state.SkipWithError("felt failed");
            break;
        }
        cold.push_back(c);
        warm.push_back(w);
    }
    if (cold.empty()) return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["cold_ms"] = median(cold);
    state.counters["warm_ms"] = median(warm);
    state.counters["cold_over_warm"] = median(cold) / median(warm);
}
BENCHMARK(BM_StartupColdThenWarm)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
