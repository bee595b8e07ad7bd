#pragma once

#include <string>

// The folder the open and save dialogs start in: the folder of currentPath when it is not empty
// (the current board's file), else the folder of the file last chosen in one of these dialogs in
// this run, else the folder the program was started from. Always an absolute folder that exists
// and whose path is valid UTF-8: where the one named is gone or cannot be shown as text, the
// nearest such folder above it ("/" at the last).
std::string AfxGetDialogFolder(const std::string& currentPath);
// Remembers the folder of chosenPath, a file the user chose in an open or save dialog.
void AfxNoteDialogChoice(const std::string& chosenPath);
// Forgets the chosen folder and takes startFolder as the folder the program was started from.
// For tests.
void AfxResetDialogFolders(const std::string& startFolder);
