#include "res/StringTable.h"

#include "res/Resource.h"
#include "res/Resources.h"

#include <algorithm>
#include <iterator>

extern const StringTable kJapaneseStringTable;
extern const StringTable kEnglishStringTable;

namespace {

const StringTable* g_pChosen = &kJapaneseStringTable;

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
    const StringEntry* begin = g_pChosen->entries;
    const StringEntry* end = begin + g_pChosen->count;
    const StringEntry* it = std::lower_bound(
        begin, end, id, [](const StringEntry& entry, int wanted) { return entry.lastId < wanted; });
    if (it == end || id < it->firstId)
        return nullptr;
    return it;
}

} // namespace

const std::vector<const StringTable*>& AllStringTables()
{
    static const std::vector<const StringTable*> tables = {&kJapaneseStringTable, &kEnglishStringTable};
    return tables;
}

bool SetLanguage(std::string_view code)
{
    const StringTable* table = FindTable(code);
    g_pChosen = table != nullptr ? table : &kJapaneseStringTable;
    return table != nullptr;
}

std::string_view GetLanguage()
{
    return g_pChosen->code;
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

std::string GetDocStringField(int index)
{
    const std::string doc = LoadString(IDR_MAINFRAME);
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        start = doc.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const std::size_t end = doc.find('\n', start);
    return doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
