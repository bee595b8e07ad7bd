#pragma once

#include "platform/DesktopIntegration.h"

#include <string>
#include <vector>

// Gridwick on the desktop: the board type, its desktop entry, icons and association, the Linux
// counterpart of the shell registration.

constexpr const char* kGridwickDesktopId = "io.github.gridwick.Gridwick.desktop";
constexpr const char* kGridwickBoardMimeType = "application/x-gridwick-board";
constexpr const char* kGridwickIconName = "io.github.gridwick.Gridwick";
constexpr const char* kGridwickBoardIconName = "application-x-gridwick-board";

// The desktop entry and the shared MIME info definition as installed; the entry's Exec holds
// the placeholder @GRIDWICK_EXEC@ in place of the program. Generated from the desktop/ folder.
extern const char* const kGridwickDesktopEntryTemplate;
extern const char* const kGridwickMimeInfo;

// The files of the per-user registration, paths below the data folder: the desktop entry whose
// Exec is programPath, the MIME definition and the application and board icons as PNG files at
// every size of DesktopIconSizes.
std::vector<CXdgFile> GridwickDesktopFiles(const std::string& programPath);

// The icon files alone, paths below a data folder (icons/hicolor/<n>x<n>/...), for the build.
std::vector<CXdgFile> GridwickIconFiles();

CXdgAssociation GridwickAssociation();

// Writes the per-user registration when the program at programPath is not installed for the
// whole system (a desktop entry of ours in the system's data folders runs this same program):
// only what is missing or differs, then the default association of the board type when it has
// none. Answers true when nothing needed writing or everything was written.
bool RegisterDesktopFileTypes(CDesktopIntegration& desktop, const std::string& programPath);

// Removes exactly the per-user files and the association line that RegisterDesktopFileTypes
// writes. True when none of them is left.
bool UnregisterDesktopFileTypes(CDesktopIntegration& desktop);
