/*
 * Drives a text field through the life of its input focus: attaching by touch or by call,
 * composing with an input method, committing, deleting and detaching. A fixture puts one field on
 * the scene and turns each event it reports into a letter of a shared string, so a test can
 * compare the text and the exact order of events. Input mostly goes straight to the field's own
 * handlers; one test goes through the static SDL router instead, which needs a focused field.
 * Typing tests attach first, because a detached field refuses text.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/TextField.h"

namespace eng::test {
namespace {

using ui::TextFieldEventType;

class TextFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        field = ui::TextField::create("请输入账号");
        field->setContentSize({300, 40});
        field->setPosition({400, 300});
        // The event's number picks the letter, so the literal has to follow the order of the enum:
        // value 0 gives A, value 3 gives d.
        field->addEventListener([this](ui::TextField*, TextFieldEventType e) { events += "ADId"[int(e)]; });
        scene->addChild(field);
    }
    void tap(Vec2 p) {
        auto& ev = Director::getInstance().getEventDispatcher();
        ev.dispatchTouch(TouchPhase::Began, 0, p);
        ev.dispatchTouch(TouchPhase::Ended, 0, p);
    }
    // Every string drawn by a label under the node.
    static void drawnTexts(const Node& n, std::vector<std::string>& out) {
        // Only the label's own visible flag counts, and children are visited even below a hidden
        // node. A parent comes before its children, so the expected lists depend on child order.
        if (auto* l = dynamic_cast<const Label*>(&n); l && l->isVisible()) out.push_back(l->getString());
        for (auto& c : n.getChildren()) drawnTexts(*c, out);
    }
    ui::TextFieldPtr field;
    std::string events;  // A attach, D detach, I insert, d delete
};

TEST_F(TextFieldTest, ATapAttachesAndATapElsewhereEnterOrBackDetaches) {
    EXPECT_FALSE(field->onTextInput("x"));  // not attached: typing goes nowhere
    tap({400, 300});
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(ui::TextField::focused(), field.get());
    tap({100, 100});
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(ui::TextField::focused(), nullptr);
    for (Key k : {Key::Enter, Key::Back}) {
        tap({400, 300});
        EXPECT_TRUE(field->onKey(k));
        EXPECT_FALSE(field->isAttached());
    }
    EXPECT_EQ(events, "ADADAD");
    EXPECT_EQ(field->getString(), "");

    // A second field takes the focus from the first.
    auto other = ui::TextField::create();
    // With a height of 40 and 100 between their positions in y, the two fields cannot overlap, so
    // the tap below hits just this one.
    other->setContentSize({300, 40});
    other->setPosition({400, 200});
    scene->addChild(other);
    field->attachWithIME();
    tap({400, 200});
    EXPECT_TRUE(other->isAttached());
    EXPECT_FALSE(field->isAttached());
}

TEST_F(TextFieldTest, CompositionShowsWhileComposingAndTheCommitInsertsIt) {
    field->attachWithIME();
    std::vector<std::string> drawn;
    drawnTexts(*field, drawn);
    EXPECT_EQ(drawn, std::vector<std::string>{"请输入账号"});  // the placeholder while empty

    EXPECT_TRUE(field->onTextEditing("ni", 2));
    EXPECT_TRUE(field->onTextEditing("ni'hao", 6));
    EXPECT_EQ(field->getComposition(), "ni'hao");
    EXPECT_EQ(field->getString(), "");
    drawn.clear();
    drawnTexts(*field, drawn);
    EXPECT_EQ(drawn, std::vector<std::string>{"ni'hao"});  // composing text replaces the placeholder
    // Composing raises no insert event, so the attach is still the only entry.
    EXPECT_EQ(events, "A");

    // Two characters in one commit give a single I, and the commit also ends the composition.
    EXPECT_TRUE(field->onTextInput("你好"));
    EXPECT_EQ(field->getString(), "你好");
    EXPECT_EQ(field->getComposition(), "");
    EXPECT_EQ(events, "AI");
    // Backspace while composing belongs to the IME.
    field->onTextEditing("s", 1);
    field->onKey(Key::Backspace);
    EXPECT_EQ(field->getString(), "你好");
    // The s is still uncommitted here, so detaching has something to drop.
    field->detachWithIME();
    EXPECT_EQ(field->getComposition(), "");  // an unfinished composition is dropped
}

struct InputCase {
    const char* name;
    int maxLength;  // 0: no limit
    bool digitsOnly;
    std::vector<std::string> typed;
    std::string expected;
    std::string events;
};

class TextFieldInputTest : public TextFieldTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TextFieldInputTest, KeepsWhatFits) {
    const InputCase& c = GetParam();
    // A maxLength of 0 turns the limit off, so the 0 set on the next line does not cut the text to
    // nothing.
    field->setMaxLengthEnabled(c.maxLength > 0);
    field->setMaxLength(c.maxLength);
    field->setDigitsOnly(c.digitsOnly);
    field->attachWithIME();
    // Drops the A of the attach, leaving only what the typing causes.
    events.clear();
    for (auto& t : c.typed) field->onTextInput(t);
    EXPECT_EQ(field->getString(), c.expected);
    EXPECT_EQ(events, c.events);
}

// Length counts characters, not bytes. In the first case four of five places are taken, so one
// character of the second string still fits and it earns an I. In DigitsAndLength the letters go
// before the limit is applied: 9a8b7c6 becomes 9876 and then 987, while cutting first would leave
// only 98.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldInputTest,
    ::testing::Values(
        InputCase{"ChineseCountsOneEach", 5, false, {"你好世界", "欢迎光临"}, "你好世界欢", "II"},
        InputCase{"FullFieldTakesNothing", 3, false, {"abc", "d", "好"}, "abc", "I"},
        InputCase{"MixedScripts", 4, false, {"a好", "😀b", "c"}, "a好😀b", "II"},
        InputCase{"DigitsOnlyDropsOthers", 0, true, {"12a3", "一二4", "x"}, "1234", "II"},
        InputCase{"DigitsAndLength", 3, true, {"9a8b7c6"}, "987", "I"},
        InputCase{"NoNewlines", 0, false, {"a\nb\tc"}, "abc", "I"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextFieldTest, ALongerPresetIsCutToTheMaxLength) {
    field->setString("一二三四五六");
    field->setMaxLengthEnabled(true);
    // Six characters are already in the field; setting the limit cuts them to four at once,
    // without waiting for new input.
    field->setMaxLength(4);
    EXPECT_EQ(field->getString(), "一二三四");
    field->setString("abcdef");
    EXPECT_EQ(field->getString(), "abcd");
    EXPECT_EQ(field->getStringLength(), 4u);
}

TEST_F(TextFieldTest, BackspaceRemovesOneWholeCharacter) {
    field->attachWithIME();
    // These characters take 1, 3 and 4 bytes in UTF-8, so deleting by byte would leave broken text
    // after the first press.
    field->onTextInput("a你😀");
    events.clear();
    std::vector<std::string> seen;
    // Four presses for three characters: the last finds the field empty, which adds a second empty
    // string to seen but no fourth d.
    for (int i = 0; i < 4; ++i) {
        field->onKey(Key::Backspace);
        seen.push_back(field->getString());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a你", "a", "", ""}));
    EXPECT_EQ(events, "ddd");  // nothing left to delete: no event
}

TEST_F(TextFieldTest, PasswordModeDrawsOnlyBullets) {
    field->setPasswordEnabled(true);
    field->attachWithIME();
    field->onTextInput("秘密pw1");
    field->onTextEditing("mi", 2);
    EXPECT_EQ(field->getString(), "秘密pw1");
    // Five characters give five bullets, whatever their byte length. The composing mi is not part
    // of this text; a label of its own draws it as two bullets.
    EXPECT_EQ(field->getDisplayedText(), "•••••");
    std::vector<std::string> drawn;
    drawnTexts(*field, drawn);
    EXPECT_EQ(drawn, (std::vector<std::string>{"•••••", "••"}));
    field->setPasswordStyleText("*");
    EXPECT_EQ(field->getDisplayedText(), "*****");
    field->setPasswordEnabled(false);
    EXPECT_EQ(field->getDisplayedText(), "秘密pw1");
}

TEST_F(TextFieldTest, TextWiderThanTheFieldKeepsItsEndInView) {
    field->attachWithIME();
    field->onTextInput("一二三四五六七八九十一二三四五六七八九十");
    const Label* text = nullptr;
    // Only a label holding the full string matches, so text shortened to fit, instead of shifted,
    // would fail the assert below.
    for (auto& c : field->getChildren())
        if (auto* l = dynamic_cast<const Label*>(c.get()); l && l->getString() == field->getString()) text = l;
    ASSERT_TRUE(text);
    const Rect bb = text->getBoundingBox();
    EXPECT_LT(bb.minX(), 0);
    EXPECT_NEAR(bb.maxX(), 300, 3);  // the end, and the cursor after it, show at the right edge
}

TEST_F(TextFieldTest, SdlEventsReachTheFocusedField) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "牌");
    EXPECT_FALSE(ui::TextField::routeSdlEvent(e));  // nobody focused
    field->attachWithIME();
    SDL_Event ed{};
    ed.type = SDL_TEXTEDITING;
    std::strcpy(ed.edit.text, "pai");
    EXPECT_TRUE(ui::TextField::routeSdlEvent(ed));
    EXPECT_EQ(field->getComposition(), "pai");
    // The event refused above is accepted now that a field has the focus, and its text takes the
    // place of the composition pai.
    EXPECT_TRUE(ui::TextField::routeSdlEvent(e));
    EXPECT_EQ(field->getString(), "牌");
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // The commit ended the composition, so backspace acts on the text again.
    k.key.keysym.sym = SDLK_BACKSPACE;
    EXPECT_TRUE(ui::TextField::routeSdlEvent(k));
    EXPECT_EQ(field->getString(), "");
    k.key.keysym.sym = SDLK_RETURN;
    EXPECT_TRUE(ui::TextField::routeSdlEvent(k));
    EXPECT_FALSE(field->isAttached());
}

TEST_F(TextFieldTest, LeavingTheStageClosesTheKeyboard) {
    field->attachWithIME();
    // The fixture's own pointer keeps the field alive after the removal, so its state can still be
    // read.
    field->removeFromParent();
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(events, "AD");
}

}  // namespace
}  // namespace eng::test
