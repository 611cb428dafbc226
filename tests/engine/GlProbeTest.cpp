/*
 * Checks how the program learns which OpenGL renderer it would get: a child process is started,
 * its first line of output is read within a time limit, and the name is classed as software or
 * hardware. Shell scripts in a temporary directory play the child. In the failures tried here
 * wait() gives an empty string, which the classifier counts as not software.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "TempDir.h"
#include "engine/GlProbe.h"

namespace eng::test {
namespace {

TEST(GlProbeTest, TellsSoftwareRasterisersFromHardware) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa DRI swrast", true},
        // Hardware drivers built with LLVM name it too.
        {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GlProbe::isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

struct GlProbeChildTest : ::testing::Test {
    TempDir dir;
    // A stand-in for the program: a script answering the probe option.
    std::string script(const std::string& body) {
        const auto path = dir / "probe.sh";
        // Without the probe option as its first argument the script exits with 3 and prints
        // nothing, so a test that expects a name also proves that the option was passed.
        TempDir::write(path, "#!/bin/sh\n[ \"$1\" = \"--probe-gl\" ] || exit 3\n" + body + "\n");
        chmod(path.c_str(), 0700);
        return path.string();
    }
};

TEST_F(GlProbeChildTest, ReadsTheChildsOneLineAnswer) {
    GlProbe probe;
    ASSERT_TRUE(probe.start(script("echo 'llvmpipe (LLVM 15.0.6, 256 bits)'; echo more")));
    EXPECT_EQ(probe.wait(5000), "llvmpipe (LLVM 15.0.6, 256 bits)");
}

TEST_F(GlProbeChildTest, NoAnswerMeansUnknown) {
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"the child fails", "exit 1"},
        {"an answer cut off before its end", "printf 'llvmpipe'"},
    };
    for (const auto& c : cases) {
        GlProbe probe;
        ASSERT_TRUE(probe.start(script(c.body))) << c.what;
        EXPECT_EQ(probe.wait(5000), "") << c.what;
    }
}

TEST_F(GlProbeChildTest, AChildThatHangsIsKilledAtTheTimeout) {
    GlProbe probe;
    // With exec the process that was started is itself the one sleeping, so killing it leaves no
    // separate sleep behind.
    ASSERT_TRUE(probe.start(script("exec sleep 30")));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(probe.wait(200), "");
    // Ten seconds lies far from both the 200 ms limit and the 30 s sleep, so a slow machine passes
    // and an unkilled child does not.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << "waited for the child to end by itself";
}

TEST_F(GlProbeChildTest, AMissingProgramCannotStart) {
    GlProbe probe;
    EXPECT_FALSE(probe.start((dir / "absent").string()));
    EXPECT_EQ(probe.wait(100), "");
}

}  // namespace
}  // namespace eng::test
