// felt-testserver: both conversations on 127.0.0.1 from a scenario file, for trying the client
// locally. Prints every frame it receives.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "TestServer.h"

namespace {
// Set by the signal handlers and polled by the loop in main. A handler may do very little, so it
// only stores to this volatile sig_atomic_t, and the loop does the actual leaving.
volatile std::sig_atomic_t g_stop = 0;

void usage() {
    std::puts(
        "usage: felt-testserver [--scenario FILE] [--login-port N] [--game-port N] [--quiet]\n"
        "                       [--dealer] [--seed N] [--bots N] [--turn-time S] [--blinds S/B] [--chips N]\n"
        "                       [--level-time S] [--sng-wait S] [--mtt-start S]\n"
        "  --scenario FILE  scenario in JSON (default: the login road and the game login)\n"
        "  --login-port N   login conversation port (default 29200; 0 = any free port)\n"
        "  --game-port N    game conversation port (default 0 = any free port)\n"
        "  --dealer         run the cash tables (also switched on by any option below)\n"
        "  --seed N         seed of the shuffles and the bots (default 1)\n"
        "  --bots N         bots kept at the tables that have bots (default 4; 0 = none)\n"
        "  --turn-time S    seconds a player has to act (default 15)\n"
        "  --blinds S/B     blinds of the first beginner room (default 5/10)\n"
        "  --chips N        chips of a player the peer has not seen yet (default 200000)\n"
        "  --level-time S   seconds of a tournament's blind level (default 60)\n"
        "  --sng-wait S     bots fill a sit-and-go this long after its first sign-up (default 15)\n"
        "  --mtt-start S    the scheduled tournament starts this long after the peer (default 300)");
}
}  // namespace

int main(int argc, char** argv) {
    std::string scenarioPath = felt::testserver::Scenario::defaultPath();
    // Login port first, then game port; 0 leaves the choice of a free port to the start of the
    // server.
    felt::testserver::Ports ports{29200, 0};
    bool quiet = false;
    // Whether this holds a value matters as much as what it holds: empty means no dealer flag was
    // given, and the scenario's own setting stays in force.
    std::optional<felt::testserver::DealerOptions> dealer;
    // Creates the options with their defaults on first use and returns the same object afterwards,
    // so dealer flags add up in any order and a bare --dealer just switches the defaults on.
    auto dealerOptions = [&]() -> felt::testserver::DealerOptions& {
        if (!dealer) dealer.emplace();
        return *dealer;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value after the current flag and moves the shared index onto it, so the loop's
        // own ++i then skips it. With "--seed 7" at i = 1 it returns argv[2], leaves i at 2, and
        // parsing resumes at 3. A flag in last place without its value ends the program with
        // status 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // Flags are handled left to right, so a repeated one keeps its last value. A level time
        // under one second is raised to 1.
        if (a == "--scenario") scenarioPath = next();
        else if (a == "--login-port") ports.login = static_cast<uint16_t>(std::stoi(next()));
        else if (a == "--game-port") ports.game = static_cast<uint16_t>(std::stoi(next()));
        else if (a == "--quiet") quiet = true;
        else if (a == "--dealer") dealerOptions();
        else if (a == "--seed") dealerOptions().seed = std::stoull(next());
        else if (a == "--bots") dealerOptions().bots = std::stoi(next());
        else if (a == "--turn-time") dealerOptions().turnTime = std::stod(next());
        else if (a == "--chips") dealerOptions().startChips = std::stoll(next());
        else if (a == "--level-time") dealerOptions().levelTime = std::max(1.0, std::stod(next()));
        else if (a == "--sng-wait") dealerOptions().sngWait = std::stod(next());
        else if (a == "--mtt-start") dealerOptions().mttStart = std::stod(next());
        else if (a == "--blinds") {
            const std::string b = next();
            const auto slash = b.find('/');
            if (slash == std::string::npos) {
                usage();
                return 2;
            }
            // For "5/10" the slash is at index 1, giving small 5 and big 10.
            dealerOptions().blinds = {std::stoll(b.substr(0, slash)), std::stoll(b.substr(slash + 1))};
            // Equal blinds such as 10/10 pass; 0/10 and 10/5 are refused. The dealer pointer is
            // valid here because the line above created the options.
            if (dealer->blinds.small <= 0 || dealer->blinds.big < dealer->blinds.small) {
                usage();
                return 2;
            }
        }
        else {
            usage();
            // Asking for help counts as success; an unknown flag gives 2, the status of every
            // usage error here.
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    spdlog::set_level(quiet ? spdlog::level::warn : spdlog::level::debug);
    try {
        // The scenario is loaded before the server exists, so a failure reported by exception ends
        // in the catch below with status 1. When dealer flags were given, their whole option set
        // replaces the scenario's, including fields left at their defaults.
        auto scenario = felt::testserver::Scenario::fromFile(scenarioPath);
        // Flags win over the scenario's own dealer options.
        if (dealer) scenario.dealer = dealer;
        felt::testserver::TestServer server(std::move(scenario), ports);
        server.start();
        // The ports are asked of the started server, not taken from the flags, since a requested 0
        // says nothing about the port in use.
        std::printf("felt-testserver: login 127.0.0.1:%u game 127.0.0.1:%u\n", server.loginPort(), server.gamePort());
        // Output to a pipe or file is usually block-buffered, so without the flush a script
        // waiting for the ports might not see them while the loop runs.
        std::fflush(stdout);
        std::signal(SIGINT, [](int) { g_stop = 1; });
        std::signal(SIGTERM, [](int) { g_stop = 1; });
        auto last = std::chrono::steady_clock::now();
        while (!g_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto now = std::chrono::steady_clock::now();
            // Passes the measured seconds since the last pass, not a fixed 0.005, because a sleep
            // can overrun; a 12 ms pass hands over 0.012. The steady clock keeps the step from
            // going negative when the system time is changed.
            server.update(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "felt-testserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
