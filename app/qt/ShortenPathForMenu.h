#pragma once

#include <string>

// A recent file's name as its menu entry shows it: the whole path when it has at most maxChars
// characters; otherwise the first directory, "/...", and as many of the last directories as fit
// before the file name; the file name alone when not even "<first directory>/.../<name>" fits.
// Characters are counted as code points of the UTF-8 text.
std::string ShortenPathForMenu(const std::string& path, int maxChars);

// The menu text of recent-file entry index (from 0): "&1 " and so on up to "&9 ", then the
// number without a mnemonic, followed by the shortened name with every "&" doubled.
std::string RecentFileMenuText(int index, const std::string& path, int maxChars = 30);
