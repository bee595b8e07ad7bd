#include "DialogFolder.h"

#include "FileSystem.h"

#include <optional>

namespace {

std::optional<std::string> g_startFolder;
std::string g_lastFolder;

// The folder part of path, without its last '/' (but "/" for a file at the root); empty
// when path has no folder part.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

std::string AfxGetDialogFolder(const std::string& currentPath)
{
    // The working folder is taken on first use, before any dialog could have changed it.
    if (!g_startFolder)
        g_startFolder = AfxGetFileSystem().CurrentFolder();
    if (std::string folder = FolderOf(currentPath); !folder.empty())
        return folder;
    if (!g_lastFolder.empty())
        return g_lastFolder;
    return *g_startFolder;
}

void AfxNoteDialogChoice(const std::string& chosenPath)
{
    if (std::string folder = FolderOf(chosenPath); !folder.empty())
        g_lastFolder = folder;
}

void AfxResetDialogFolders(const std::string& startFolder)
{
    g_startFolder = startFolder;
    g_lastFolder.clear();
}
