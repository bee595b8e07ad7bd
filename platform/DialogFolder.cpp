/*
 * Picks the folder a file dialog starts in: the current document's folder, else the folder of the
 * last chosen file, else the working folder taken on first use. AfxResetDialogFolders replaces the
 * start folder and forgets the last choice.
 */
#include "DialogFolder.h"

#include "FileSystem.h"
#include "platform/PathName.h"

#include <optional>

namespace {

std::optional<std::string> g_startFolder;
std::string g_lastFolder;

} // namespace

std::string AfxGetDialogFolder(const std::string& currentPath)
{
    // The working folder is taken on first use, before any dialog could have changed it.
    if (!g_startFolder)
        g_startFolder = AfxGetFileSystem().CurrentFolder();
    if (std::string folder = FolderOfPath(currentPath); !folder.empty())
        return folder;
    if (!g_lastFolder.empty())
        return g_lastFolder;
    return *g_startFolder;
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
