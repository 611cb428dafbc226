/*
 * Checks that Settings keeps integers and strings in a JSON file across reloads, and what it does
 * when that file is missing, damaged, unreadable or impossible to write. Most tests work in a
 * temporary directory through one fixture: they change values through one Settings object, then
 * look at the raw file, its mode and its neighbours, or open a second object on the same path.
 * Captured log lines show how often a problem was reported. The last test uses a Settings with no
 * file at all.
 */
#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Sorted because directory iteration has no defined order, and callers compare the result with a
// fixed list.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    // Nested and missing: the first write has to make both levels.
    fs::path dir() const { return tmp / "config" / "felt"; }
    fs::path file() const { return dir() / "settings.json"; }
    void writeFile(const std::string& text) {
        fs::create_directories(dir());
        TempDir::write(file(), text);
    }
    // Declared before tmp, so it is destroyed after it and still captures while the directory is
    // being removed.
    LogCapture logs;
    TempDir tmp;
};

TEST_F(SettingsTest, ValuesSurviveAReload) {
    // The two ends of the 64-bit range show that numbers never pass through a double, which would
    // round the largest one up to 2^63.
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    const std::string awkward = "quote \" backslash \\ newline \n tab \t 万 🂡";
    {
        Settings s(file());
        EXPECT_TRUE(s.setInt("volume", 7));
        EXPECT_TRUE(s.setInt("big", big));
        EXPECT_TRUE(s.setInt("small", small));
        EXPECT_TRUE(s.setString("name", awkward));
        EXPECT_TRUE(s.setString("", "empty key"));
        EXPECT_TRUE(s.setString("blank", ""));
        EXPECT_TRUE(s.setInt("gone", 1));
        EXPECT_TRUE(s.remove("gone"));
        EXPECT_TRUE(s.setInt("volume", 8));  // overwrite
        EXPECT_TRUE(s.setString("kind", "text"));
        EXPECT_TRUE(s.setInt("kind", 3));  // a key may change its kind
    }
    // The first object is gone by now, so what this one returns can only have come from the file.
    Settings s(file());
    EXPECT_EQ(s.loadProblem(), "");
    EXPECT_EQ(s.getInt("volume"), 8);
    EXPECT_EQ(s.getInt("big"), big);
    EXPECT_EQ(s.getInt("small"), small);
    EXPECT_EQ(s.getString("name"), awkward);
    EXPECT_EQ(s.getString(""), "empty key");
    EXPECT_TRUE(s.has("blank"));
    EXPECT_EQ(s.getString("blank", "default"), "");
    EXPECT_FALSE(s.has("gone"));
    EXPECT_EQ(s.getInt("kind"), 3);
    // Keys come back sorted, with the empty key first and the removed one absent.
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"", "big", "blank", "kind", "name", "small", "volume"}));
    EXPECT_EQ(logs.problems(""), 0);
}

TEST_F(SettingsTest, AskingForTheOtherKindGivesTheDefault) {
    Settings s(file());
    s.setInt("n", 5);
    s.setString("s", "5");
    EXPECT_EQ(s.getString("n", "dflt"), "dflt");
    EXPECT_EQ(s.getInt("s", -1), -1);
    EXPECT_EQ(s.getInt("missing", 42), 42);
    EXPECT_EQ(s.getString("missing", "x"), "x");
}

TEST_F(SettingsTest, WritesReplaceTheFileWholeAndPrivately) {
    Settings s(file());
    EXPECT_FALSE(fs::exists(dir())) << "reading alone creates nothing";
    ASSERT_TRUE(s.setInt("a", 1));
    EXPECT_EQ(TempDir::mode(tmp / "config"), 0700u);
    EXPECT_EQ(TempDir::mode(dir()), 0700u);
    EXPECT_EQ(TempDir::mode(file()), 0600u);

    // A second name for the old file keeps the old bytes: the new file came in by rename,
    // it was not written over the old one in place.
    fs::create_hard_link(file(), tmp / "old-link");
    // Taken before the second write, so a write in place would show up as a change seen through
    // the hard link.
    std::string before = TempDir::read(file());
    ASSERT_TRUE(s.setString("b", "two"));
    EXPECT_EQ(TempDir::read(tmp / "old-link"), before);
    EXPECT_NE(TempDir::read(file()), before);
    EXPECT_EQ(TempDir::mode(file()), 0600u);
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"settings.json"}) << "no temporary file left behind";

    // The whole document is compared, so the file must be a flat object with numbers stored as
    // numbers and nothing added beside the entries.
    auto doc = nlohmann::json::parse(TempDir::read(file()));
    EXPECT_EQ(doc, nlohmann::json({{"a", 1}, {"b", "two"}}));
}

TEST_F(SettingsTest, AFileThatWasLooserBecomesPrivate) {
    writeFile(R"({"a": 1})");
    ::chmod(file().c_str(), 0644);
    Settings s(file());
    ASSERT_TRUE(s.setInt("a", 2));
    EXPECT_EQ(TempDir::mode(file()), 0600u);
}

TEST_F(SettingsTest, AChangeThatChangesNothingWritesNothing) {
    Settings s(file());
    s.setInt("a", 1);
    // Deleting the file makes any write visible, since a write would bring it back. Both calls
    // below still return true, because having nothing to do counts as success.
    fs::remove(file());
    EXPECT_TRUE(s.setInt("a", 1));
    EXPECT_TRUE(s.remove("never-there"));
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsTest, InvalidUtf8IsStoredReplacedNotThrown) {
    Settings s(file());
    // The literal is split because a hex escape takes every hex digit that follows, and c and d
    // are hex digits.
    ASSERT_TRUE(s.setString("bad", "ab\xff" "cd"));
    // The bad byte becomes U+FFFD, three bytes in UTF-8. The value in memory is replaced at once,
    // so it already equals what a reload gives.
    EXPECT_EQ(s.getString("bad"), "ab\xEF\xBF\xBD" "cd");
    EXPECT_EQ(Settings(file()).getString("bad"), s.getString("bad"));
}

struct CorruptCase {
    const char* label;
    std::string text;
    std::vector<std::string> keptKeys;  // entries still read
    bool copyKept;                      // the first write keeps a .corrupt copy
};

// Found by GoogleTest when it prints a parameter. Without it the output would be a dump of the
// object's bytes instead of the label.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }

// Joins the fixture's file helpers and log capture with a parameter, which TEST_P needs.
class CorruptSettings : public SettingsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptSettings, ReportedOnceReadAsEmptyAndUntouchedUntilAChange) {
    const CorruptCase& c = GetParam();
    writeFile(c.text);
    Settings s(file());
    EXPECT_NE(s.loadProblem(), "");
    EXPECT_EQ(logs.problems("settings.json"), 1) << "reported once, naming the file";
    EXPECT_EQ(s.keys(), c.keptKeys);
    for (int i = 0; i < 3; ++i) {
        // The only kept key in these cases is volume with the value 4; where nothing is kept, the
        // caller's default 9 comes back. The key b never holds a usable string, so it always gives
        // its default.
        EXPECT_EQ(s.getInt("volume", 9), c.keptKeys.empty() ? 9 : 4);
        EXPECT_EQ(s.getString("b", "dflt"), "dflt");
    }
    EXPECT_EQ(logs.problems("settings.json"), 1) << "reading does not report again";
    EXPECT_EQ(TempDir::read(file()), c.text) << "left as it was";

    ASSERT_TRUE(s.setInt("fresh", 1));
    Settings reread(file());
    EXPECT_EQ(reread.loadProblem(), "");
    std::vector<std::string> keys = c.keptKeys;
    // Inserted at the front because keys() is sorted and "fresh" comes before "volume". A new case
    // that keeps a key sorting before "fresh" would need another position.
    keys.insert(keys.begin(), "fresh");
    EXPECT_EQ(reread.keys(), keys);
    fs::path copy = file();
    // Appends to the file name itself, giving settings.json.corrupt, where the / operator would
    // have added a path component.
    copy += ".corrupt";
    EXPECT_EQ(fs::exists(copy), c.copyKept);
    if (c.copyKept) {
        EXPECT_EQ(TempDir::read(copy), c.text);
    }
}

// Text that fails to parse keeps nothing: "cut short" loses volume even though its entry is
// complete. In the last case the JSON is valid and volume stays, but the other entries are
// dropped, so it is still reported and copied. Its "huge" is 2^64 - 1, too large for a signed
// 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Settings, CorruptSettings,
    ::testing::Values(CorruptCase{"cut short", R"({"volume": 4, "b":)", {}, true},
                      CorruptCase{"empty file", "", {}, true},
                      CorruptCase{"not json at all", "volume=4\n", {}, true},
                      CorruptCase{"trailing garbage", R"({"volume": 4} x)", {}, true},
                      CorruptCase{"an array", "[1, 2]", {}, true},
                      CorruptCase{"a string", R"("volume")", {}, true},
                      CorruptCase{"null", "null", {}, true},
                      CorruptCase{"bad utf8", "{\"b\": \"\xff\"}", {}, true},
                      CorruptCase{"larger than a settings file can be", std::string(Settings::MAX_FILE_BYTES + 1, '['),
                                  {}, true},
                      CorruptCase{"nested deeper than a flat object",
                                  std::string(200, '[') + std::string(200, ']'), {}, true},
                      CorruptCase{"values of other kinds are ignored",
                                  R"({"volume": 4, "b": true, "f": 1.5, "o": {}, "l": [], "z": null,
                                      "huge": 18446744073709551615})",
                                  {"volume"}, true}),
    [](const auto& tp) {
        // Labels that differ only in punctuation or spaces would turn into the same name, and
        // GoogleTest rejects duplicates.
        std::string n = tp.param.label;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SettingsTest, AnUnreadableFileIsReportedAndNeverCrashes) {
    fs::create_directories(file());  // a directory where the file should be
    Settings s(file());
    EXPECT_EQ(logs.problems("settings.json"), 1);
    EXPECT_TRUE(s.keys().empty());
    EXPECT_FALSE(s.setInt("a", 1)) << "cannot rename over a directory";
    // A different value, so this is a second real change and a second failed write, not a call
    // with nothing to do.
    EXPECT_FALSE(s.setInt("a", 2));
    EXPECT_EQ(s.getInt("a"), 2) << "kept in memory";
    EXPECT_EQ(logs.problems("cannot write"), 1) << "a run of failed writes is reported once";
    EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"settings.json"}) << "no temporary file left behind";
}

// A file that exists but cannot be read may hold everything: it is never replaced, the changes
// wait in memory, and once it reads again they are merged over what it held.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(dir());
    // The link target is a bare file name, resolved inside dir(), so the link points at itself.
    fs::create_symlink(file().filename(), file());  // a loop: every open fails, even for root
    Settings s(file());
    EXPECT_EQ(logs.problems("settings.json"), 1);
    EXPECT_FALSE(s.setInt("fresh", 1));
    // symlink_status looks at the link itself; following the loop would fail.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file()))) << "still what it was";
    EXPECT_EQ(s.getInt("fresh"), 1);

    // Removes the link, so that writeFile can create a regular file in its place.
    fs::remove(file());
    writeFile(R"({"old": 7, "fresh": 0})");
    // This write reads the file again and lays the waiting changes over it: old 7 stays, fresh
    // goes from 0 to the waiting 1, and later is added.
    ASSERT_TRUE(s.setInt("later", 2));
    Settings reread(file());
    EXPECT_EQ(reread.getInt("old"), 7) << "what the file held survives";
    EXPECT_EQ(reread.getInt("fresh"), 1) << "changes made meanwhile win";
    EXPECT_EQ(reread.getInt("later"), 2);
}

// The original of a corrupt file goes only once its copy is complete.
TEST_F(SettingsTest, ACorruptFileStaysWhenItsCopyCannotBeMade) {
    const std::string text = R"({"user_device": "1234567_abc", "volume": })";
    writeFile(text);
    fs::path copy = file();
    copy += ".corrupt";
    fs::create_directories(copy);  // the copy cannot land
    Settings s(file());
    EXPECT_FALSE(s.setInt("fresh", 1));
    EXPECT_EQ(TempDir::read(file()), text);
    fs::remove(copy);
    // Same key and value as the failed call, yet it has to write: the earlier change never reached
    // the disk, so it does not count as unchanged.
    ASSERT_TRUE(s.setInt("fresh", 1));
    EXPECT_EQ(TempDir::read(copy), text);
}

// The parser's own message quotes the text around the fault; the device id sits there.
TEST_F(SettingsTest, AParseErrorNamesThePlaceNotTheTextAndKeysCanBeRecovered) {
    // The fault is the doubled comma after volume. One string lies before it and one after, so
    // recovering both means searching the raw text rather than keeping what was parsed up to the
    // error.
    writeFile(R"({"user_device": "1234567_abc", "volume": 4,, "ip": "10.0.0.1"})");
    Settings s(file());
    EXPECT_NE(s.loadProblem().find("at byte"), std::string::npos) << s.loadProblem();
    EXPECT_EQ(s.loadProblem().find("1234567"), std::string::npos);
    EXPECT_EQ(logs.problems("1234567"), 0);
    EXPECT_EQ(s.recoverString("user_device"), "1234567_abc");
    EXPECT_EQ(s.recoverString("ip"), "10.0.0.1");
    EXPECT_EQ(s.recoverString("volume"), "") << "not a string";
    // With no file there is no text to search, and the result is empty.
    EXPECT_EQ(Settings(fs::path(tmp / "none.json")).recoverString("user_device"), "");
}

TEST_F(SettingsTest, AModeZeroFileIsKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    writeFile(R"({"old": 7})");
    fs::permissions(file(), fs::perms::none);
    Settings s(file());
    EXPECT_FALSE(s.setInt("fresh", 1));
    // Read permission has to come back first, or the check below could not open the file either.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(TempDir::read(file()), R"({"old": 7})");
}

TEST(SettingsMemory, WithoutAFileNothingTouchesTheDisk) {
    Settings s;
    // Returns true although nothing is stored on disk: without a file, keeping the value in memory
    // is all that is asked.
    EXPECT_TRUE(s.setInt("a", 1));
    EXPECT_TRUE(s.setString("b", "x"));
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_EQ(s.getString("b"), "x");
    EXPECT_TRUE(s.file().empty());
}

}  // namespace
}  // namespace eng
