#pragma once

#include "platform/system/DesktopIntegration.h"
#include "platform/system/Registry.h"

#include <string>
#include <vector>

// What Gridwick writes per user on a Linux desktop; the uninstaller keeps its own copy of the
// names: the desktop entry (under its own id, and under the installed program's id as earlier
// versions wrote it), the board type's MIME definition, the application and board icons at every
// size, the board type's default association, and the record of the folders that registration
// made.
constexpr const char* kUninstDesktopId = "io.github.gridwick.Gridwick.Local.desktop";
constexpr const char* kUninstInstalledDesktopId = "io.github.gridwick.Gridwick.desktop";
constexpr const char* kUninstBoardMimeType = "application/x-gridwick-board";
constexpr const char* kUninstDesktopKey = "Software\\SAVOKI.\\Gridwick\\Desktop";
constexpr const char* kUninstCreatedValue = "Created";

// The files, paths below the user's data folder.
std::vector<std::string> UninstDesktopFiles();

// Removes those files and Gridwick's entries from the board type's default association, updates
// the user's desktop and MIME databases, and removes the folders that registration made when
// they are empty. Reads the registry only. True when none of the files and none of the
// association is left.
bool RemoveDesktopData(CDesktopIntegration& desktop, CRegistry& registry);
