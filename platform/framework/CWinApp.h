#pragma once

#include "platform/framework/CCmdTarget.h"
#include "platform/system/SystemServices.h"
// GetProfileInt and its kin are macros in <windows.h>: see WindowsHeader.h.
#include "platform/system/WindowsHeader.h"

#include <memory>
#include <string>
#include <vector>

class CFrameWnd;

// The application object's core: its name, the system's services, the per-user profile, the
// recent-file list, the automation lock count and the title-refresh hook. One instance at a time
// registers itself as AfxGetApp(); tests may create their own.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(std::string appName = "Gridwick");
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const std::string m_pszAppName;

    // The main window, or null; not owned.
    CFrameWnd* m_pMainWnd = nullptr;

    // Asks the main frame, if there is one, to compose its title anew; otherwise does nothing.
    void RefreshMainFrameTitle();

    // Automation locks that documents take while they live.
    void LockApp() { ++m_nLockCount; }
    void UnlockApp() { --m_nLockCount; }
    int GetLockCount() const { return m_nLockCount; }

    // Profile: values live under HKEY_CURRENT_USER\Software\<key word>\<app name>\<section>
    // once SetRegistryKey has been called; before that reads give the default and writes fail.
    void SetRegistryKey(const std::string& keyWord);
    const std::string& GetRegistryKeyWord() const { return m_strRegistryKey; }
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    std::string GetProfileString(
        const std::string& section, const std::string& entry, const std::string& defaultValue = {});
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

    // The files, the registry (which the profile uses) and the desktop of the system, as the
    // program's entry point installed them. Using one that was never installed ends the process
    // with a message.
    void SetSystemServices(CSystemServices services) { m_services = std::move(services); }
    CFileSystem& GetFileSystem();
    CRegistry& GetRegistry();
    CDesktopIntegration& GetDesktop();
    // Replaces the registry alone.
    void SetRegistry(std::shared_ptr<CRegistry> registry);

    // Recent-file list of at most maxFiles entries, newest first.
    void LoadStdProfileSettings(int maxFiles);
    void AddToRecentFileList(const std::string& path);
    void RemoveFromRecentFileList(int index);
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    // Writes the list (File1 ...) and "PreviewPages" when it is not 0.
    void SaveStdProfileSettings();

    int m_nNumPreviewPages = 0;

private:
    std::string m_strRegistryKey;
    CSystemServices m_services;
    std::vector<std::string> m_recentFiles;
    int m_nMaxRecentFiles = 0;
    int m_nLockCount = 0;
};

// The current application object, or null.
CWinApp* AfxGetApp();
