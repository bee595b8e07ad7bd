#pragma once

#include <string>

// Paths as the program handles them: byte strings whose folders are separated by '/'. A '/' never
// occurs inside a multibyte character of UTF-8 (or of the other encodings a name may be in), so
// these byte searches are exact.

// The folder part of path without its last '/', "/" for a name at the root, empty when path
// names no folder.
std::string FolderOfPath(const std::string& path);
// What follows the last '/' of path; all of path when it holds none.
std::string NameOfPath(const std::string& path);
// name inside folder; name alone when folder is empty or name is absolute.
std::string JoinPath(const std::string& folder, const std::string& name);
// path made absolute against currentFolder (when it is relative) and with "." and ".." taken out
// as far as the text allows; path unchanged when it is empty or currentFolder is not absolute.
std::string MakeAbsolutePath(const std::string& path, const std::string& currentFolder);
