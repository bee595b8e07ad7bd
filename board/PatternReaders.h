#pragma once

#include "board/PatternFormats.h"

#include <string_view>

// One reader per format, each in its own file (PatternRleReader.cpp, ...), behind ReadPattern,
// which hands each the text without a byte order mark and an empty pattern. A new format adds its
// reader here and a case to ReadPattern.
PatternError ReadRle(std::string_view text, CPattern& pattern);
PatternError ReadPlaintext(std::string_view text, CPattern& pattern);
PatternError ReadLife106(std::string_view text, CPattern& pattern);
PatternError ReadLife105(std::string_view text, CPattern& pattern);
