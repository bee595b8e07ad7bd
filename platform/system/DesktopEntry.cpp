/*
 * Converts between plain text and the escaped form of desktop entry string values, and builds and
 * reads Exec arguments on top of that. QuoteDesktopExecArgument quotes one argument, then applies
 * the string escapes, then doubles each %. DesktopExecProgram undoes those layers in the reverse
 * order before it takes the first argument.
 */
#include "platform/system/DesktopEntry.h"

std::string EscapeDesktopString(const std::string& text)
{
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

std::string UnescapeDesktopString(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            text += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else {
            text += c;
        }
    }
    return text;
}

std::string QuoteDesktopExecArgument(const std::string& text)
{
    static const char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
    std::string argument;
    if (text.empty() || text.find_first_of(kReserved) != std::string::npos) {
        argument += '"';
        for (const char c : text) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                argument += '\\';
            argument += c;
        }
        argument += '"';
    } else {
        argument = text;
    }
    // The escapes of every string value, and %, which would start a field code.
    std::string value;
    // The string escape doubles the backslashes that quoting added. For example, a"b is quoted as
    // "a\"b" and then written as "a\\"b".
    for (const char c : EscapeDesktopString(argument)) {
        if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

std::string DesktopExecProgram(const std::string& execValue)
{
    // The string value's escapes first, then the doubled %.
    std::string text;
    const std::string unescaped = UnescapeDesktopString(execValue);
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        text += unescaped[i];
        // Only %% collapses to a single %. A field code such as %f stays as it is, and it is cut
        // off later at the space after the program.
        if (unescaped[i] == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%')
            ++i;
    }
    // Leading spaces are skipped. An unquoted program runs up to the next space only, so a tab
    // does not end it.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return {};
    std::string program;
    if (text[i] != '"') {
        const std::size_t end = text.find(' ', i);
        return text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    for (++i; i < text.size(); ++i) {
        if (text[i] == '"')
            return program;
        // Inside the quotes a backslash takes the next character literally. A backslash in the
        // last position is copied, and then the loop ends without finding a closing quote.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        program += text[i];
    }
    return {}; // no closing quote
}
