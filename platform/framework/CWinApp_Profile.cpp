// The profile and the recent-file list of CWinApp, kept in the registry.

#include "platform/framework/CWinApp.h"

#include "platform/system/Registry.h"
#include "platform/system/UniqueRegKey.h"

#include <algorithm>

namespace {

const char kRecentFileSection[] = "Recent File List";
const char kRecentFileEntry[] = "File%d";
const char kSettingsSection[] = "Settings";
const char kPreviewPagesEntry[] = "PreviewPages";

// Puts the number in place of the "%d" in the entry pattern: 3 gives "File3".
std::string RecentFileEntry(int number)
{
    std::string entry = kRecentFileEntry;
    return entry.replace(entry.find("%d"), 2, std::to_string(number));
}

} // namespace

void CWinApp::SetRegistryKey(const std::string& keyWord)
{
    m_strRegistryKey = keyWord;
}

namespace {

// Software\<key word>\<application name>\<section>.
std::string SectionPath(const std::string& keyWord, const std::string& appName, const std::string& section)
{
    // With key word "K", application "Gridwick" and section "Settings" this gives
    // Software\K\Gridwick\Settings, taken under HKEY_CURRENT_USER.
    return "Software\\" + keyWord + "\\" + appName + "\\" + section;
}

} // namespace

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    // Without a key word the registry service is never asked for, so reads work even when none was
    // installed.
    if (m_strRegistryKey.empty())
        return defaultValue;
    CRegistry& registry = GetRegistry();
    CUniqueRegKey key(registry);
    std::int32_t value = 0;
    // Opens rather than creates, so a read never adds keys; if either the open or the query fails,
    // the default is returned.
    if (registry.OpenKey(HKEY_CURRENT_USER, SectionPath(m_strRegistryKey, m_pszAppName, section), key.Put())
            != ERROR_SUCCESS
        || registry.QueryIntValue(key.Get(), entry, &value) != ERROR_SUCCESS)
        return defaultValue;
    return value;
}

bool CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    if (m_strRegistryKey.empty())
        return false;
    CRegistry& registry = GetRegistry();
    CUniqueRegKey key(registry);
    // CreateKey opens the section or makes it, so the first write to a section can succeed; the
    // result is false if either step fails.
    return registry.CreateKey(
               HKEY_CURRENT_USER, SectionPath(m_strRegistryKey, m_pszAppName, section), key.Put())
        == ERROR_SUCCESS
        && registry.SetIntValue(key.Get(), entry, value) == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(
    const std::string& section, const std::string& entry, const std::string& defaultValue)
{
    if (m_strRegistryKey.empty())
        return defaultValue;
    CRegistry& registry = GetRegistry();
    CUniqueRegKey key(registry);
    std::string value;
    if (registry.OpenKey(HKEY_CURRENT_USER, SectionPath(m_strRegistryKey, m_pszAppName, section), key.Put())
            != ERROR_SUCCESS
        || registry.QueryStringValue(key.Get(), entry, &value) != ERROR_SUCCESS)
        return defaultValue;
    return value;
}

bool CWinApp::WriteProfileString(
    const std::string& section, const std::string& entry, const std::string& value)
{
    if (m_strRegistryKey.empty())
        return false;
    CRegistry& registry = GetRegistry();
    CUniqueRegKey key(registry);
    return registry.CreateKey(
               HKEY_CURRENT_USER, SectionPath(m_strRegistryKey, m_pszAppName, section), key.Put())
        == ERROR_SUCCESS
        && registry.SetStringValue(key.Get(), entry, value) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(int maxFiles)
{
    // A negative count counts as 0, which leaves the list empty and makes AddToRecentFileList and
    // SaveStdProfileSettings skip the list.
    m_nMaxRecentFiles = std::max(maxFiles, 0);
    m_recentFiles.clear();
    for (int number = 1; number <= m_nMaxRecentFiles; ++number) {
        // Every number up to the maximum is read even after a gap, and empty or repeated paths are
        // dropped, so an empty File1 and a File2 of "a" load as ["a"].
        std::string path = GetProfileString(kRecentFileSection, RecentFileEntry(number));
        if (!path.empty()
            && std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
            m_recentFiles.push_back(std::move(path));
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    if (m_nMaxRecentFiles <= 0 || path.empty())
        return;
    // Moves a path already listed to the front instead of listing it twice: adding b to [a, b, c]
    // gives [b, a, c]; with a maximum of 2, adding d to [a, b] gives [d, a].
    auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
    if (it != m_recentFiles.end())
        m_recentFiles.erase(it);
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > static_cast<std::size_t>(m_nMaxRecentFiles))
        m_recentFiles.resize(static_cast<std::size_t>(m_nMaxRecentFiles));
}

void CWinApp::RemoveFromRecentFileList(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < m_recentFiles.size())
        m_recentFiles.erase(m_recentFiles.begin() + index);
}

void CWinApp::SaveStdProfileSettings()
{
    // Nothing of the list is written without a key word or with a maximum of 0.
    if (m_nMaxRecentFiles > 0 && !m_strRegistryKey.empty()) {
        for (int number = 1; number <= m_nMaxRecentFiles; ++number) {
            const auto index = static_cast<std::size_t>(number - 1);
            // FileN holds the list's entry N-1, so the newest is File1.
            if (index < m_recentFiles.size()) {
                WriteProfileString(kRecentFileSection, RecentFileEntry(number), m_recentFiles[index]);
                continue;
            }
            // An entry past the list goes, so that a shorter list does not keep old names.
            CRegistry& registry = GetRegistry();
            CUniqueRegKey key(registry);
            // Entries numbered past the maximum are never visited; a missing section just skips
            // the delete.
            if (registry.OpenKey(HKEY_CURRENT_USER,
                    SectionPath(m_strRegistryKey, m_pszAppName, kRecentFileSection), key.Put())
                == ERROR_SUCCESS)
                registry.DeleteValue(key.Get(), RecentFileEntry(number));
        }
    }
    // A count of 0 is not written; WriteProfileInt itself does nothing without a key word.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, m_nNumPreviewPages);
}
