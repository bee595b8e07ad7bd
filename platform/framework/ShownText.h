#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside text (a file's name, a pattern's rule) as a message may show it: at most maxChars
// characters, the start and the end of a longer text joined by "…"; invalid UTF-8, control
// characters and the bidirectional controls (which would reorder the message around them) each
// shown as U+FFFD, a line break as a blank. Reads no more of text than it shows, so that a text
// of any length costs no more than a short one.
std::string ShownText(std::string_view text, std::size_t maxChars = 120);
