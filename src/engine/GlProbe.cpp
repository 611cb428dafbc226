/*
 * Starts a child process that creates an OpenGL context and prints the renderer's name, then reads
 * that line back through a pipe. start() spawns the child and keeps its pid and the read end;
 * wait() collects the output up to a deadline and reaps the child. runChild() is the other side of
 * the pipe and must print a single line. isSoftwareRasteriser() classifies the resulting name.
 */
#include "engine/GlProbe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace eng {

GlProbe::~GlProbe() { reap(true); }

bool GlProbe::start(const std::string& program) {
    // Ends a probe still running from an earlier start(), so its pid and descriptor are not lost
    // when overwritten.
    reap(true);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipe ends are close-on-exec, but the copy made by dup2 is not, so the child keeps the
    // pipe solely as its stdout.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string flag = FLAG;
    char* argv[] = {const_cast<char*>(program.c_str()), flag.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() in wait() would never see end of file after
    // the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    pid_ = pid;
    fd_ = fds[0];
    return true;
}

std::string GlProbe::wait(int timeoutMs) {
    std::string out;
    if (fd_ < 0) return out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool done = false;
    while (!done && out.size() < 512) {
        // Recomputed on each pass, so interrupted polls and partial reads do not extend the total
        // time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buf[256];
        const ssize_t got = read(fd_, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) done = true;
        else out.append(buf, static_cast<size_t>(got));
    }
    // Without an end of file the child may still be running, on a timeout or after too much
    // output, so it is killed before waitpid, which would otherwise block.
    reap(!done);
    // Only a whole answer counts: one line, ended.
    const size_t nl = out.find('\n');
    if (!done || nl == std::string::npos) return {};
    out.resize(nl);
    return out;
}

void GlProbe::reap(bool kill) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return;
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

int GlProbe::runChild() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    int rc = 1;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = c ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (name) {
        std::string s(reinterpret_cast<const char*>(name));
        // A line break inside the name would make wait() cut it short at the first one.
        std::replace_if(s.begin(), s.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        std::printf("%s\n", s.c_str());
        rc = 0;
    }
    // stdout is fully buffered on a pipe; flushing before the teardown gets the answer out even if
    // the driver crashes there.
    std::fflush(stdout);
    if (c) SDL_GL_DeleteContext(c);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return rc;
}

bool GlProbe::isSoftwareRasteriser(std::string_view renderer) {
    std::string s(renderer);
    // tolower needs a value in unsigned char range, hence the lambda's parameter type.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace eng
