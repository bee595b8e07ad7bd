/*
 * Splits, joins and normalises '/'-separated paths as plain text, without consulting the file
 * system.
 */
#include "platform/system/PathName.h"

#include <vector>

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // For "/a" the slash is at 0, so the folder is "/". For "a/b" the folder is "a", and for "a/"
    // it is also "a".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // For "a/" the name is empty.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty name joined to a non-empty folder gives the folder with a trailing '/', e.g. "x"
    // and "" give "x/".
    if (folder.empty() || (!name.empty() && name.front() == '/'))
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string MakeAbsolutePath(const std::string& path, const std::string& currentFolder)
{
    if (path.empty())
        return path;
    std::string full = path;
    if (full.front() != '/') {
        if (currentFolder.empty() || currentFolder.front() != '/')
            return path;
        full = JoinPath(currentFolder, path);
    }
    // Only the text is looked at: ".." takes out the name before it, as the user typed it.
    std::vector<std::string> parts;
    // Scanning starts after the leading '/'. Empty parts from doubled or trailing slashes are
    // dropped, so "/a//b/./../c" gives "/a/c". A ".." at the root stays at the root, so "/.."
    // gives "/".
    std::size_t start = 1;
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return result.empty() ? std::string("/") : result;
}
