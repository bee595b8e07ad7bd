/*
 * Chooses among the string tables and looks texts up in the chosen one. Until SetLanguage runs,
 * lookups use the first table. FindEntry binary-searches that table's id runs, and LoadString,
 * HasString and FormatString all go through it.
 */
#include "platform/framework/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Null until a language is chosen: the first table, the default language's.
const StringTable* g_pChosen = nullptr;

const StringTable& Chosen()
{
    return g_pChosen != nullptr ? *g_pChosen : *AllStringTables().front();
}

const StringTable* FindTable(std::string_view code)
{
    for (const StringTable* table : AllStringTables()) {
        if (table->code == code)
            return table;
    }
    return nullptr;
}

const StringEntry* FindEntry(int id)
{
    const StringEntry* begin = Chosen().entries;
    const StringEntry* end = begin + Chosen().count;
    // Finds the first entry whose run ends at or after id; id belongs to it only if the run also
    // starts at or before id. With runs 10 to 12 and 20, id 11 finds 10 to 12, while id 15 finds
    // 20 and fails.
    const StringEntry* it = std::lower_bound(
        begin, end, id, [](const StringEntry& entry, int wanted) { return entry.lastId < wanted; });
    if (it == end || id < it->firstId)
        return nullptr;
    return it;
}

} // namespace

bool SetLanguage(std::string_view code)
{
    const StringTable* table = FindTable(code);
    // An unknown code selects the first table rather than keeping an earlier choice.
    g_pChosen = table != nullptr ? table : AllStringTables().front();
    return table != nullptr;
}

std::string_view GetLanguage()
{
    return Chosen().code;
}

std::string_view LanguageFromSetting(const char* value)
{
    if (value != nullptr) {
        if (const StringTable* table = FindTable(value))
            return table->code;
    }
    return kDefaultLanguage;
}

std::string LoadString(int id)
{
    const StringEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->text : std::string();
}

bool HasString(int id)
{
    return FindEntry(id) != nullptr;
}

std::string FormatString(int id, std::initializer_list<std::string_view> args)
{
    const std::string format = LoadString(id);
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        const std::size_t index = static_cast<std::size_t>(next - '1');
        // An argument's own text is never scanned again, so a "%2" inside a file name stays.
        if (format[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            text += *std::next(args.begin(), static_cast<std::ptrdiff_t>(index));
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}
