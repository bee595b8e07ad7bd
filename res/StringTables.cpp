// The string tables Gridwick has, and the document string's fields.
#include "platform/framework/StringTable.h"
#include "res/Resource.h"
#include "res/Resources.h"

extern const StringTable kJapaneseStringTable;
extern const StringTable kEnglishStringTable;

// Returns every string table in a fixed order. The vector is built on first call and lives on, so
// a caller may keep the reference.
const std::vector<const StringTable*>& AllStringTables()
{
    static const std::vector<const StringTable*> tables = {&kJapaneseStringTable, &kEnglishStringTable};
    return tables;
}

std::string GetDocStringField(int index)
{
    // Splits the IDR_MAINFRAME text the same way: index counts the newlines to skip, and a field
    // that is not there comes back empty.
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
