#pragma once

#include <QString>

#include <string>

// Texts cross between the core, which keeps them as UTF-8 in std::string, and Qt only here.
inline QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
