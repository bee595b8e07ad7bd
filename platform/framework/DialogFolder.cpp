#include "platform/framework/DialogFolder.h"

#include "platform/system/FileSystem.h"
#include "platform/system/PathName.h"

#include <optional>

namespace {

std::optional<std::string> g_startFolder;
std::string g_lastFolder;

// Whether text is well-formed UTF-8: no stray or overlong bytes, no surrogates, nothing above
// U+10FFFF.
bool IsValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80)
            continue;
        int more = 0;
        unsigned lowest = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, lowest = 0x80, cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, lowest = 0x800, cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, lowest = 0x10000, cp = c & 0x07u;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (*p & 0x3Fu);
        }
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
    }
    return true;
}

// The nearest folder at or above folder that exists and that a dialog can show: the dialogs
// hold paths as text, so its path must be valid UTF-8. A relative folder counts from the working
// folder; "/" is the last resort.
std::string NearestShownFolder(const std::string& folder)
{
    CFileSystem& files = AfxGetFileSystem();
    std::string path = MakeAbsolutePath(folder, *g_startFolder);
    if (path.empty() || path.front() != '/')
        return "/";
    while (path != "/") {
        if (IsValidUtf8(path) && files.Status(path).folder)
            return path;
        path = FolderOfPath(path);
    }
    return "/";
}

} // namespace

std::string AfxGetDialogFolder(const std::string& currentPath)
{
    // The working folder is taken on first use, before any dialog could have changed it.
    if (!g_startFolder)
        g_startFolder = AfxGetFileSystem().CurrentFolder();
    if (std::string folder = FolderOfPath(currentPath); !folder.empty())
        return NearestShownFolder(folder);
    if (!g_lastFolder.empty())
        return NearestShownFolder(g_lastFolder);
    return NearestShownFolder(*g_startFolder);
}

void AfxNoteDialogChoice(const std::string& chosenPath)
{
    if (std::string folder = FolderOfPath(chosenPath); !folder.empty())
        g_lastFolder = folder;
}

void AfxResetDialogFolders(const std::string& startFolder)
{
    g_startFolder = startFolder;
    g_lastFolder.clear();
}
