#pragma once

#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fresh home for the desktop's per-user folders: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_DATA_DIRS (an empty system folder of its own, so that an install on this machine cannot
// answer for the program) point into a temporary folder for the object's lifetime, and get their
// old values back after it.
class CDesktopHome {
public:
    CDesktopHome()
        : m_dir("gw_desktop")
    {
        Set("HOME", m_dir.Str());
        Set("XDG_DATA_HOME", DataHome());
        Set("XDG_CONFIG_HOME", ConfigHome());
        Set("XDG_DATA_DIRS", SystemData());
    }
    ~CDesktopHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    CDesktopHome(const CDesktopHome&) = delete;
    CDesktopHome& operator=(const CDesktopHome&) = delete;

    std::string DataHome() const { return m_dir / "data"; }
    std::string ConfigHome() const { return m_dir / "config"; }
    std::string SystemData() const { return m_dir / "system"; }
    std::string operator/(const std::string& name) const { return m_dir / name; }

private:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    CTempDir m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// What a shell command wrote to its standard output, without the trailing line break.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        std::array<char, 256> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
