#pragma once

#include <QString>

#include <string>

// Texts and file paths cross between the core and Qt only here. The core keeps texts as UTF-8
// and paths as the file system's own bytes, both in std::string.

// UTF-8 text to Qt; a byte that is not UTF-8 shows as U+FFFD.
QString ToQt(const std::string& text);
// Qt's text as UTF-8.
std::string FromQt(const QString& text);

// A path's bytes as Qt names the file (QFile::decodeName). Qt holds file names as text, so a
// name that is not valid UTF-8 shows with U+FFFD in place of its stray bytes.
QString PathToQt(const std::string& path);
// A path from Qt as the file system's bytes (QFile::encodeName). A part of it that shows U+FFFD
// and names nothing as it stands is taken as the entry of its folder that Qt shows under that
// name, so a file whose name is not valid UTF-8 keeps its own bytes through a file dialog; a
// part that matches no entry, or more than one, stays as shown.
std::string PathFromQt(const QString& path);
