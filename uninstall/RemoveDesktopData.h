#pragma once

#include "platform/DesktopIntegration.h"

#include <string>
#include <vector>

// What Gridwick writes per user on a Linux desktop; the uninstaller keeps its own copy of the
// names: the desktop entry, the board type's MIME definition, the application and board icons
// at every size, and the board type's default association.
constexpr const char* kUninstDesktopId = "io.github.gridwick.Gridwick.desktop";
constexpr const char* kUninstBoardMimeType = "application/x-gridwick-board";

// The files, paths below the user's data folder.
std::vector<std::string> UninstDesktopFiles();

// Removes those files and Gridwick's entry from the board type's default association, and
// updates the user's desktop and MIME databases. True when none of them is left.
bool RemoveDesktopData(CDesktopIntegration& desktop);
