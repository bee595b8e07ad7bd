#include "app/qt/ShortenPathForMenu.h"

#include <cstddef>

namespace {

// Code points in text[from, to).
int CountChars(const std::string& text, std::size_t from = 0, std::size_t to = std::string::npos)
{
    if (to > text.size())
        to = text.size();
    int count = 0;
    for (std::size_t i = from; i < to; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

std::string ShortenPathForMenu(const std::string& path, int maxChars)
{
    const int total = CountChars(path);
    if (total <= maxChars)
        return path;
    const std::size_t lastSlash = path.rfind('/');
    const std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    const int nameChars = CountChars(name);
    if (lastSlash == std::string::npos || nameChars >= maxChars)
        return name;

    // The part kept in front: the root and the first directory ("/home"), or the first
    // component of a relative path.
    std::size_t volumeEnd = path.find('/', path[0] == '/' ? 1 : 0);
    if (volumeEnd == std::string::npos || volumeEnd >= lastSlash)
        volumeEnd = lastSlash;
    const int volumeChars = CountChars(path, 0, volumeEnd);
    // "<volume>/...<tail>" where tail starts with "/" and ends with the file name.
    if (volumeChars + 4 + 1 + nameChars > maxChars)
        return name;
    std::size_t tail = volumeEnd;
    while (volumeChars + 4 + CountChars(path, tail) > maxChars)
        tail = path.find('/', tail + 1);
    return path.substr(0, volumeEnd) + "/..." + path.substr(tail);
}

std::string RecentFileMenuText(int index, const std::string& path, int maxChars)
{
    std::string shown;
    for (char c : ShortenPathForMenu(path, maxChars)) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    const int number = index + 1;
    if (number < 10)
        return "&" + std::to_string(number) + " " + shown;
    return std::to_string(number) + " " + shown;
}
