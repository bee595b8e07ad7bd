#pragma once

#include "platform/DesktopIntegration.h"

#include <map>
#include <string>
#include <vector>

// A desktop held in memory: the files installed, by path, and each type's default entry. It can
// refuse to remove, which the real folders cannot be made to do while tests run as root.
class FakeDesktopIntegration : public CDesktopIntegration {
public:
    bool IsInstalledSystemWide(const std::string& desktopId, const std::string& programPath) const override;
    bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association) override;
    // Removes nothing and answers false while m_bRefuseRemove is set.
    bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association) override;
    bool IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const override;

    // The entries the system holds: desktop id to the path of the program each one starts.
    std::map<std::string, std::string> m_systemEntries;
    std::map<std::string, std::string> m_files;
    // Mime type to desktop id.
    std::map<std::string, std::string> m_defaults;
    bool m_bRefuseRemove = false;
};
