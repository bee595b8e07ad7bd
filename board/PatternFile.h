#pragma once

#include <cstdint>
#include <string>

// The largest pattern file read: a 2000 x 2000 board of live cells in Life 1.06 is about 40 MB.
constexpr std::uint64_t kMaxPatternFileBytes = 64u << 20;

// Reads all of path into text when it may hold a pattern: it opens, does not start as a board
// file (its magic, or any longer form of the magic's length; an empty file is a board file too)
// and holds at most kMaxPatternFileBytes. False when it is to be opened as a board file, which
// then reports whatever kept it from opening; *tooLarge tells a file left unread for its size.
bool ReadPatternFileText(const std::string& path, std::string& text, bool* tooLarge);
