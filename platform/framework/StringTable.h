#pragma once

#include "platform/system/WindowsHeader.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every text the programs show, one string table per language, and the choice among them. The
// tables are resources: each is a source file of its own (res/StringTable_<code>.cpp) that lists
// (id, text) pairs sorted by id; adding a language is adding its file, naming it in
// res/CMakeLists.txt and in the list of tables in res/StringTables.cpp.
// Texts are UTF-8; "%1", "%2" mark where FormatString puts its arguments.

// One entry of a table: one text may serve a run of ids. Command ids are unsigned, the other ids
// int; both are written as they stand.
struct StringEntry {
    constexpr StringEntry(int id, const char* s)
        : firstId(id)
        , lastId(id)
        , text(s)
    { }
    constexpr StringEntry(unsigned id, const char* s)
        : StringEntry(static_cast<int>(id), s)
    { }
    constexpr StringEntry(unsigned first, unsigned last, const char* s)
        : firstId(static_cast<int>(first))
        , lastId(static_cast<int>(last))
        , text(s)
    { }

    int firstId;
    int lastId;
    const char* text;
};

struct StringTable {
    const char* code; // the language's ISO 639-1 code: "ja", "en"
    const StringEntry* entries; // sorted by id, runs not overlapping
    std::size_t count;
};

// Every table, Japanese first: the program's resources define it.
const std::vector<const StringTable*>& AllStringTables();

// The code of the language Gridwick speaks unless GRIDWICK_LANG asks for another: "ja".
constexpr std::string_view kDefaultLanguage = "ja";

// Chooses the table every text comes from, once at start before the first text is shown: the one
// whose code is code; any other code keeps the Japanese table. Answers whether a table has code.
bool SetLanguage(std::string_view code);
// The code of the chosen table.
std::string_view GetLanguage();
// The language that the environment's GRIDWICK_LANG asks for: its value when a table has it
// ("en"), the default language otherwise (unset, empty, or a language without a table).
std::string_view LanguageFromSetting(const char* value);

// The chosen table's text with that id, or an empty string when the table has none.
std::string LoadString(int id);
// Whether the chosen table holds id (an empty text still counts).
bool HasString(int id);
// The text with that id, each "%n" replaced by the n-th of args (counted from 1).
std::string FormatString(int id, std::initializer_list<std::string_view> args);

// Data built from the chosen language's texts (a menu, a dialog template): built by make at its
// first use in each language, and kept.
template <class T> class CPerLanguage {
public:
    explicit CPerLanguage(T (*make)())
        : m_make(make)
    { }

    const T& Get()
    {
        const std::string_view language = GetLanguage();
        for (const auto& [code, value] : m_built) {
            if (code == language)
                return value;
        }
        return m_built.emplace_back(language, m_make()).second;
    }

private:
    T (*m_make)();
    std::deque<std::pair<std::string_view, T>> m_built; // a deque keeps every value in its place
};
