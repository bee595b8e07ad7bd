#include "platform/framework/ShownText.h"

#include "platform/framework/Utf8.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[*at], moved past; U+FFFD for a byte that starts no valid sequence.
char32_t NextCodePoint(std::string_view text, std::size_t* at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++*at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++*at;
        return kReplacement;
    }
    if (*at + length > text.size()) {
        ++*at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(*at + i) & 0xC0) != 0x80) {
            ++*at;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(*at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++*at;
        return kReplacement;
    }
    *at += length;
    return cp;
}

// The code point as it is shown.
char32_t Shown(char32_t cp)
{
    if (cp == '\n' || cp == '\r' || cp == '\t')
        return ' ';
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    const bool bidi = cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E)
        || (cp >= 0x2066 && cp <= 0x2069);
    return control || bidi ? kReplacement : cp;
}

// The first count code points of text.
std::vector<char32_t> Head(std::string_view text, std::size_t count, std::size_t* end)
{
    std::vector<char32_t> cps;
    std::size_t at = 0;
    while (at < text.size() && cps.size() < count)
        cps.push_back(NextCodePoint(text, &at));
    *end = at;
    return cps;
}

} // namespace

std::string ShownText(std::string_view text, std::size_t maxChars)
{
    if (maxChars < 3)
        maxChars = 3;
    std::size_t headEnd = 0;
    std::vector<char32_t> head = Head(text, maxChars + 1, &headEnd);
    std::vector<char32_t> tail;
    if (head.size() > maxChars) {
        // Too long: the start, "…" and the end (where a path keeps its file name).
        const std::size_t tailCount = (maxChars - 1) * 2 / 3;
        head.resize(maxChars - 1 - tailCount);
        // The end, read back from the last bytes only: at most 4 bytes a character.
        std::size_t from = text.size() > tailCount * 4 ? text.size() - tailCount * 4 : 0;
        while (from < text.size() && from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
            ++from;
        std::size_t end = 0;
        const std::string_view back = text.substr(from);
        std::vector<char32_t> all = Head(back, back.size(), &end);
        tail.assign(all.size() > tailCount ? all.end() - static_cast<std::ptrdiff_t>(tailCount) : all.begin(),
            all.end());
        head.push_back(0x2026);
    }
    std::string out;
    for (const char32_t cp : head)
        AppendUtf8(out, Shown(cp));
    for (const char32_t cp : tail)
        AppendUtf8(out, Shown(cp));
    return out;
}
