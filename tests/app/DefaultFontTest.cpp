/*
 * Checks that setDefaultFont gives text nodes the font from the shared config, and that config
 * lookups fall back to the caller's default.
 */
#include <gtest/gtest.h>

#include "app/common/GlobalFunctions.h"
#include "app/common/QmGlobalConfig.h"
#include "engine/EngineFixture.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace felt {
namespace {

class DefaultFontTest : public eng::test::EngineTest {
protected:
    void TearDown() override {
        // The config is shared by the whole process. One test removes the font key, so a fresh
        // config is put back for the tests that expect the standard values.
        QmGlobalConfig::shared() = QmGlobalConfig();
        EngineTest::TearDown();
    }
};

TEST_F(DefaultFontTest, TextNodesTakeTheConfiguredFontOthersAreLeftAlone) {
    auto label = eng::Label::create("德州", 20);
    // Starts from a different font, so that the change can be seen.
    label->setFontFamily("DejaVu Sans");
    setDefaultFont(label.get());
    EXPECT_EQ(label->getFontFamily(), "Droid Sans Fallback");
    auto plain = eng::Node::create();
    setDefaultFont(plain.get());  // nothing to set, nothing breaks
    setDefaultFont(nullptr);
}

TEST_F(DefaultFontTest, ArialWhenNoFontIsConfigured) {
    QmGlobalConfig::shared().remove("DEFAULT_FONT_NAME");
    auto label = eng::Label::create("a", 20);
    setDefaultFont(label.get());
    EXPECT_EQ(label->getFontFamily(), "Arial");
}

TEST(QmGlobalConfig, ValuesOrTheCallersDefault) {
    EXPECT_EQ(getQmConfig("DEFAULT_FONT_NAME", "Arial"), "Droid Sans Fallback");
    EXPECT_EQ(getQmConfig("IMG_DZ"), "dz/image/");
    EXPECT_EQ(getQmConfig("RES_DZ"), "dz/");
    // The default counts only for a missing key; the font lookup above ignores its "Arial".
    EXPECT_EQ(getQmConfig("NO_SUCH_KEY", "fallback"), "fallback");
}

}  // namespace
}  // namespace felt
