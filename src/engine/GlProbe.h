#pragma once
// Which OpenGL a window on this display gets, asked of a short-lived copy of this program: a
// driver, once loaded, stays in the process, and a software rasteriser's compiler alone holds
// tens of megabytes. Where OpenGL is itself drawn in software, our own software renderer draws
// the same pictures with a fraction of the memory.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace eng {

class GlProbe {
public:
    // The option that makes the program answer the probe (see runChild) and nothing else.
    static constexpr const char* FLAG = "--probe-gl";

    GlProbe() = default;
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Runs `program FLAG` with its output piped back; false when it cannot be started.
    bool start(const std::string& program);
    // The OpenGL renderer's name as the child found it, or "" (no OpenGL, no answer within
    // `timeoutMs`, a child that failed). The child is always reaped.
    std::string wait(int timeoutMs);

    // In the child: opens a hidden OpenGL window, prints GL_RENDERER and returns the exit code.
    static int runChild();
    // True for the names Mesa's and others' software rasterisers give themselves.
    static bool isSoftwareRasteriser(std::string_view renderer);

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    void reap(bool kill);
};

}  // namespace eng
