/*
 * Keeps a desktop in memory: Install stores file contents by path and a default desktop id for
 * each mime type, Remove erases them again, and IsAnyLeft and ReadDataFile read back the same two
 * maps.
 */
#include "tests/support/fakes/FakeDesktopIntegration.h"

bool FakeDesktopIntegration::IsInstalledSystemWide(const std::string& desktopId) const
{
    return m_systemEntries.count(desktopId) != 0;
}

bool FakeDesktopIntegration::Install(
    const std::vector<CXdgFile>& files, const CXdgAssociation& association, std::vector<std::string>&)
{
    for (const CXdgFile& file : files)
        m_files[file.m_strPath] = file.m_strContent;
    // try_emplace keeps a default the mime type already has, so a later install that names another
    // desktop id leaves the first one in place.
    m_defaults.try_emplace(association.m_strMimeType, association.m_strDesktopId);
    return true;
}

bool FakeDesktopIntegration::Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
    const std::vector<std::string>&)
{
    if (m_bRefuseRemove)
        return !IsAnyLeft(paths, association);
    for (const std::string& path : paths)
        m_files.erase(path);
    const auto type = m_defaults.find(association.m_strMimeType);
    // Only a default that still names this desktop id goes; a default another entry owns is kept.
    if (type != m_defaults.end() && type->second == association.m_strDesktopId)
        m_defaults.erase(type);
    return true;
}

bool FakeDesktopIntegration::IsAnyLeft(
    const std::vector<std::string>& paths, const CXdgAssociation& association) const
{
    for (const std::string& path : paths)
        if (m_files.count(path) != 0)
            return true;
    const auto type = m_defaults.find(association.m_strMimeType);
    return type != m_defaults.end() && type->second == association.m_strDesktopId;
}

bool FakeDesktopIntegration::ReadDataFile(const std::string& path, std::string& content) const
{
    const auto file = m_files.find(path);
    if (file == m_files.end())
        return false;
    content = file->second;
    return true;
}

bool FakeDesktopIntegration::IsProgramPresent(const std::string& program) const
{
    return m_programs.count(program) != 0;
}
