#pragma once

#include "platform/system/DesktopIntegration.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// A desktop held in memory: the files installed, by path, and each type's default entry. It can
// refuse to remove, which the real folders cannot be made to do while tests run as root.
class FakeDesktopIntegration : public CDesktopIntegration {
public:
    bool IsInstalledSystemWide(const std::string& desktopId) const override;
    bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association,
        std::vector<std::string>& created) override;
    // Removes nothing and answers false while m_bRefuseRemove is set.
    bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
        const std::vector<std::string>& created) override;
    bool IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const override;
    bool ReadDataFile(const std::string& path, std::string& content) const override;
    bool IsProgramPresent(const std::string& program) const override;

    // The entries the system holds, by desktop id.
    std::set<std::string> m_systemEntries;
    // The programs that are there.
    std::set<std::string> m_programs;
    std::map<std::string, std::string> m_files;
    // Mime type to desktop id.
    std::map<std::string, std::string> m_defaults;
    bool m_bRefuseRemove = false;
};
