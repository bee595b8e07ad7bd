#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <string>

// A fresh home for the desktop's per-user folders: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_DATA_DIRS and XDG_CONFIG_DIRS (empty system folders of its own, so that an install or a
// setting on this machine cannot answer for the program) point into a temporary folder for the
// object's lifetime, XDG_CURRENT_DESKTOP is empty, and all get their old values back after it.
class CDesktopHome {
public:
    CDesktopHome()
        : m_dir("gw_desktop")
        , m_home("HOME", m_dir.Str())
        , m_dataHome("XDG_DATA_HOME", DataHome())
        , m_configHome("XDG_CONFIG_HOME", ConfigHome())
        , m_systemData("XDG_DATA_DIRS", SystemData())
        , m_systemConfig("XDG_CONFIG_DIRS", SystemConfig())
        , m_currentDesktop("XDG_CURRENT_DESKTOP", "")
    { }
    CDesktopHome(const CDesktopHome&) = delete;
    CDesktopHome& operator=(const CDesktopHome&) = delete;

    std::string DataHome() const { return m_dir / "data"; }
    std::string ConfigHome() const { return m_dir / "config"; }
    std::string SystemData() const { return m_dir / "system"; }
    std::string SystemConfig() const { return m_dir / "etc-xdg"; }
    std::string operator/(const std::string& name) const { return m_dir / name; }

private:
    CTempDir m_dir;
    CScopedEnv m_home;
    CScopedEnv m_dataHome;
    CScopedEnv m_configHome;
    CScopedEnv m_systemData;
    CScopedEnv m_systemConfig;
    CScopedEnv m_currentDesktop;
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
