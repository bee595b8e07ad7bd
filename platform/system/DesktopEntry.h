#pragma once

#include <string>

// The string values and the Exec key of a desktop entry, as the desktop entry format escapes and
// quotes them.

// Text as a desktop entry's string value: backslash, line break, tab and carriage return escaped.
std::string EscapeDesktopString(const std::string& text);
// The undone escapes of a string value.
std::string UnescapeDesktopString(const std::string& value);
// One argument of a desktop entry's Exec key, quoted and escaped so that the entry's reader
// gets text back unchanged: double quotes around it when it holds a reserved character, and
// the escapes of the entry's string values on top.
std::string QuoteDesktopExecArgument(const std::string& text);
// The program of an Exec value: its first argument with the escapes undone; empty when the
// value is empty or its quoting is broken.
std::string DesktopExecProgram(const std::string& execValue);
