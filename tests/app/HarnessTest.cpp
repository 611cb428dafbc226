/*
 * Boots the client through the harness, finds a node that must appear and one that must not, and
 * checks that a screenshot reaches the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/harness/ClientHarness.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace felt::test {
namespace {

TEST(ClientHarness, BootsTheClientAndSavesWhatIsOnScreen) {
    ClientHarness client;
    ASSERT_TRUE(client.booted());
    ASSERT_NE(client.scene(), nullptr);
    EXPECT_NE(client.waitFor("Sprite_bg"), nullptr);
    EXPECT_EQ(client.find("no_such_node"), nullptr);

    const auto file = std::filesystem::temp_directory_path() / "felt-harness-boot.png";
    ASSERT_TRUE(client.screenshot(file));
    // The floor of 1000 bytes rules out an empty or barely started file.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace felt::test
