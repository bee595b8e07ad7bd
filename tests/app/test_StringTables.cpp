/*
 * Tests the per-language string tables and the switch between languages. Each table must be
 * sorted, with id ranges that do not overlap. Every language must cover exactly the id ranges of
 * the Japanese table, which comes first and serves as the reference, with the same %n placeholders
 * and, outside "ja", no Japanese script. The tests also check how LanguageFromSetting maps a
 * setting, how SetLanguage switches texts, menus and dialogs, and how FormatString fills
 * placeholders. LanguageTest puts Japanese back after its test, because the chosen language
 * outlives the test.
 */
#include "platform/framework/StringTable.h"
#include "res/Resource.h"
#include "res/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The language chosen for one test, Japanese again after it.
class LanguageTest : public ::testing::Test {
protected:
    // TearDown runs even when an ASSERT in the test body fails, so later tests that expect
    // Japanese texts still find them.
    void TearDown() override { SetLanguage(kDefaultLanguage); }
};

// Code points of Japanese script: CJK punctuation, kana, ideographs, full-width and half-width
// forms.
bool IsJapanese(char32_t c)
{
    // Covers U+3000 to U+30FF, U+3400 to U+9FFF and U+FF00 to U+FFEF. The last range includes the
    // half-width katakana.
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A minimal UTF-8 decoder. The lead byte gives the count of continuation bytes: below 0x80 none,
// below 0xE0 one, below 0xF0 two, otherwise three. Its payload is lead & (0x3F >> extra), and each
// continuation byte adds six bits. For EF BD B1: 0xEF & 0x0F = 0xF, then 0x3FD, then 0xFF71. A
// sequence cut short at the end stops the inner loop and ends the outer one.
std::u32string Decode(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += extra + 1;
    }
    return out;
}

bool HasJapanese(const std::string& text)
{
    for (char32_t c : Decode(text)) {
        if (IsJapanese(c))
            return true;
    }
    return false;
}

// The placeholders "%1" to "%9" a text holds.
std::multiset<char> Placeholders(const std::string& text)
{
    std::multiset<char> found;
    // Stopping at i + 1 < size ignores a trailing '%'. The multiset keeps repeats, so "%1 %1"
    // gives two '1's, and "%10" counts as '1'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text[i + 1]);
    }
    return found;
}

// Keys by the whole (firstId, lastId) range, so a range must match as a unit. For a repeated
// range, emplace keeps the first text.
std::map<std::pair<int, int>, std::string> Entries(const StringTable& table)
{
    std::map<std::pair<int, int>, std::string> entries;
    for (std::size_t i = 0; i < table.count; ++i)
        entries.emplace(std::pair(table.entries[i].firstId, table.entries[i].lastId), table.entries[i].text);
    return entries;
}

TEST(StringTables, EachIsSortedWithoutOverlapsAndJapaneseComesFirst)
{
    // The other tests use front() as the reference, so it must be the Japanese table.
    ASSERT_GE(AllStringTables().size(), 2u);
    EXPECT_STREQ(AllStringTables().front()->code, "ja");
    for (const StringTable* table : AllStringTables()) {
        SCOPED_TRACE(table->code);
        for (std::size_t i = 0; i < table->count; ++i) {
            const StringEntry& entry = table->entries[i];
            EXPECT_LE(entry.firstId, entry.lastId) << entry.firstId;
            if (i > 0) {
                // Strictly less: [5,5] followed by [6,6] passes, but [5,6] followed by [6,6]
                // fails.
                EXPECT_LT(table->entries[i - 1].lastId, entry.firstId) << "out of order at " << entry.firstId;
            }
        }
    }
}

// Every language has a text for every id of the Japanese table and no other, with the same
// placeholders; a language other than Japanese has no Japanese character in it.
TEST(StringTables, EveryLanguageHasEveryJapaneseIdAndNoOther)
{
    const auto japanese = Entries(*AllStringTables().front());
    for (const StringTable* table : AllStringTables()) {
        SCOPED_TRACE(table->code);
        const auto entries = Entries(*table);
        for (const auto& [ids, text] : japanese) {
            const auto it = entries.find(ids);
            if (it == entries.end()) {
                ADD_FAILURE() << "no text for " << ids.first;
                continue;
            }
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << ids.first;
            // A text may be empty in a language only where the Japanese text is empty too.
            EXPECT_EQ(it->second.empty(), text.empty()) << ids.first;
            if (std::string(table->code) != "ja") {
                EXPECT_FALSE(HasJapanese(it->second)) << ids.first << ": " << it->second;
            }
        }
        // Checks the reverse direction: no range that Japanese lacks.
        for (const auto& [ids, text] : entries)
            EXPECT_TRUE(japanese.count(ids)) << ids.first << " is not in the Japanese table: " << text;
    }
}

TEST(StringTables, GridwickLangChoosesATableAndAnythingElseIsJapanese)
{
    EXPECT_EQ(LanguageFromSetting("en"), "en");
    EXPECT_EQ(LanguageFromSetting("ja"), "ja");
    // nullptr stands for an unset setting. Matching is exact and case-sensitive, so "EN" and
    // "en_US" fall back to Japanese.
    for (const char* other : {static_cast<const char*>(nullptr), "", "fr", "EN", "en_US", "C"})
        EXPECT_EQ(LanguageFromSetting(other), "ja") << (other != nullptr ? other : "unset");
}

TEST_F(LanguageTest, TextsMenusAndDialogsFollowTheChosenLanguage)
{
    EXPECT_EQ(GetLanguage(), "ja");
    EXPECT_EQ(LoadString(AFX_IDP_FAILED_TO_OPEN_DOC), "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
    EXPECT_EQ((*FindMenu(IDR_MAINFRAME))[0].text, "ﾌｧｲﾙ(&F)");
    EXPECT_EQ(FindDialogTemplate(IDD_BOARD_SIZE)->caption, "盤面ｻｲｽﾞの入力");

    // SetLanguage reports true when a table exists for the code.
    ASSERT_TRUE(SetLanguage("en"));
    EXPECT_EQ(GetLanguage(), "en");
    EXPECT_EQ(LoadString(AFX_IDP_FAILED_TO_OPEN_DOC), "Failed to open document.");
    EXPECT_EQ((*FindMenu(IDR_MAINFRAME))[0].text, "&File");
    EXPECT_EQ(GetDocStringField(3), "Gridwick board (*.gwk)");
    // The registry's names do not depend on the language.
    EXPECT_EQ(GetDocStringField(5), "Gridwick.Document");
    for (int id : {IDD_ABOUTBOX, IDD_BOARD_SIZE, IDD_DISPLAY_SETTINGS}) {
        const DialogTemplate* dlg = FindDialogTemplate(id);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(HasJapanese(dlg->caption)) << id;
        for (const ControlTemplate& control : dlg->controls)
            EXPECT_FALSE(HasJapanese(control.text)) << id << ": " << control.text;
    }

    // A language without a table keeps Japanese.
    EXPECT_FALSE(SetLanguage("fr"));
    EXPECT_EQ(GetLanguage(), "ja");
    EXPECT_EQ(FindDialogTemplate(IDD_BOARD_SIZE)->caption, "盤面ｻｲｽﾞの入力");
}

TEST(StringTables, FormatStringPutsEachArgumentInItsPlaceOnce)
{
    EXPECT_EQ(
        FormatString(AFX_IDP_PARSE_INT_RANGE, {"10", "2000"}), "10 から 2000 までの整数を入力してください。");
    // An argument's own "%2" is not replaced again; the arguments may come in any order.
    EXPECT_EQ(FormatString(IDP_PATTERN_RULE, {"\"a%2.rle\"", "B36/S23"}),
        "\"a%2.rle\" のﾙｰﾙ B36/S23 はｺﾝｳｪｲのﾙｰﾙ (B3/S23) ではありません。Gridwick "
        "はｺﾝｳｪｲのﾙｰﾙで世代を進めます。");
    // A missing argument leaves its placeholder.
    EXPECT_EQ(FormatString(IDP_NOT_A_PATTERN, {}), "%1 はﾗｲﾌｹﾞｰﾑのﾊﾟﾀｰﾝではありません。");
    // An id without a string gives "" even when arguments are given.
    EXPECT_EQ(FormatString(-1, {"x"}), "");
}

} // namespace
