#pragma once

#include <string>

// Appends the confirmation dialog's notice to text (UTF-8): ten lines joined by CR LF, with no
// line break at the end.
void BuildNoticeText(std::string& text);
