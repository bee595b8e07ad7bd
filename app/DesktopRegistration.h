#pragma once

#include "platform/system/DesktopIntegration.h"
#include "platform/system/Registry.h"

#include <string>
#include <vector>

// Gridwick on the desktop: the board type, its desktop entry, icons and association, the Linux
// counterpart of the shell registration.

// The entry of the program installed for everyone (by the package or an install).
constexpr const char* kGridwickDesktopId = "io.github.gridwick.Gridwick.desktop";
// The entry that a program that is not installed writes for its user. Its own id, so that it
// never hides the installed program's entry.
constexpr const char* kGridwickLocalDesktopId = "io.github.gridwick.Gridwick.Local.desktop";
constexpr const char* kGridwickBoardMimeType = "application/x-gridwick-board";
constexpr const char* kGridwickIconName = "io.github.gridwick.Gridwick";
constexpr const char* kGridwickBoardIconName = "application-x-gridwick-board";
// Where registration remembers the folders (and the mimeapps.list) that it made, one absolute
// path a line, below HKEY_CURRENT_USER.
constexpr const char* kGridwickDesktopKey = "Software\\SAVOKI.\\Gridwick\\Desktop";
constexpr const char* kGridwickCreatedValue = "Created";

// The desktop entry and the shared MIME info definition as installed; the entry's Exec holds
// the placeholder @GRIDWICK_EXEC@ in place of the program. Generated from the desktop/ folder.
extern const char* const kGridwickDesktopEntryTemplate;
extern const char* const kGridwickMimeInfo;

// The files of the per-user registration, paths below the data folder: the local desktop entry
// whose Exec and TryExec are programPath (so that the desktop ignores it once that program is
// gone), the MIME definition and the application and board icons as PNG files at every size of
// DesktopIconSizes.
std::vector<CXdgFile> GridwickDesktopFiles(const std::string& programPath);

// The desktop entry of a program installed for everyone at programPath, as an install writes it.
std::string InstalledDesktopEntry(const std::string& programPath);

// The icon files alone, paths below a data folder (icons/hicolor/<n>x<n>/...), for the build.
std::vector<CXdgFile> GridwickIconFiles();

// The local entry as the type's default, with the installed program's entry before it: once
// the package is installed, boards open with the installed program.
CXdgAssociation GridwickAssociation();

// At every start. When the program is installed for everyone (an entry of ours in the system's
// data folders whose program is there), per-user files would only hide it: those of earlier
// starts are removed, as UnregisterDesktopFileTypes does. Otherwise writes the per-user
// registration for the program at programPath: only what is missing or differs, then the
// default association of the board type when none resolves; the folders that it makes are
// remembered in the registry. Either way an entry that an earlier version wrote under the
// installed program's id goes when its program is gone or it is exactly what that version wrote.
// Answers true when nothing needed writing or everything was written.
bool RegisterDesktopFileTypes(
    CDesktopIntegration& desktop, CRegistry& registry, const std::string& programPath);

// Removes exactly the per-user files, the association and the folders (when empty) that
// RegisterDesktopFileTypes writes, and forgets those folders. True when none of the files and
// no association of ours is left.
bool UnregisterDesktopFileTypes(CDesktopIntegration& desktop, CRegistry& registry);
