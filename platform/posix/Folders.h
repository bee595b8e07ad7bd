#pragma once

#include <string>
#include <vector>

// The user's home folder: $HOME, or the home that the password file gives the user when $HOME is
// unset, empty or not absolute; empty when neither tells one.
std::string UserHomeFolder();

// Creates every missing folder of path (absolute, or relative to the working folder), each one
// private (0700), and appends each one it made to *created when that is given; links on the way
// are followed. 0, or the errno that stopped it.
int MakeFolders(const std::string& path, std::vector<std::string>* created = nullptr);
