#pragma once

#include <string>

// The Exec key of a desktop entry, as the desktop entry format quotes its arguments.

// One argument of a desktop entry's Exec key, quoted and escaped so that the entry's reader
// gets text back unchanged: double quotes around it when it holds a reserved character, and
// the escapes of the entry's string values on top.
std::string QuoteDesktopExecArgument(const std::string& text);
// The program of an Exec value: its first argument with the escapes undone; empty when the
// value is empty or its quoting is broken.
std::string DesktopExecProgram(const std::string& execValue);
