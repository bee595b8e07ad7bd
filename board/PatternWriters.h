#pragma once

#include <string>

// One writer per format that Gridwick writes copies in, each in its own file
// (PatternRleWriter.cpp, ...), behind WritePattern: width x height cells, row by row.
std::string WriteRle(const unsigned char* cells, int width, int height, int generation);
std::string WritePlaintext(const unsigned char* cells, int width, int height, int generation);
std::string WriteLife106(const unsigned char* cells, int width, int height);
