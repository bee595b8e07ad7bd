#pragma once

#include "platform/DesktopIntegration.h"

#include <string>
#include <vector>

// A program's place on a Linux desktop, per user, the way the XDG base directory, desktop entry,
// shared MIME info, icon theme and MIME applications conventions lay it out: files below the
// user's data folder and the default association of a file type in the user's mimeapps.list.

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
std::string XdgDataHome();
// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
std::string XdgConfigHome();
// The absolute folders of $XDG_DATA_DIRS, or /usr/local/share and /usr/share when there are none.
std::vector<std::string> XdgDataDirs();

class CXdgDesktop : public CDesktopIntegration {
public:
    // The folders of the environment.
    CXdgDesktop();
    CXdgDesktop(std::string dataHome, std::string configHome, std::vector<std::string> dataDirs);

    // Whether one of the system's data folders holds applications/<desktopId> whose Exec starts
    // the program at programPath (the same file, whatever the spelling of the path).
    bool IsInstalledSystemWide(const std::string& desktopId, const std::string& programPath) const override;

    // Writes each file that is missing or differs (a temporary file renamed into place, mode
    // 0644, folders created as needed); makes the association the type's default in
    // mimeapps.list when the type has no default there yet (another program's default stays);
    // then, when something below applications/ or mime/ changed, runs update-desktop-database or
    // update-mime-database on that folder and waits for it. Tools that are not installed are
    // skipped. True when every file holds its content afterwards.
    bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association) override;

    // Removes the files at paths (below the data folder) and the association's desktop entry
    // from the type's default in mimeapps.list (the line goes when nothing else is left on it),
    // then updates the databases as Install does. Nothing else is touched. True when none of the
    // files is left and the default no longer names the entry.
    bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association) override;

    bool IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const override;

    // The desktop entries that mimeapps.list names as the type's default, in order.
    std::vector<std::string> DefaultApplications(const std::string& mimeType) const;

    const std::string& DataHome() const { return m_strDataHome; }
    std::string MimeAppsListPath() const;

private:
    // Applies edit to the default line of the type; true when the file was written or needed no change.
    bool EditDefault(const CXdgAssociation& association, bool add);
    void UpdateDatabases(bool applications, bool mime) const;

    std::string m_strDataHome;
    std::string m_strConfigHome;
    std::vector<std::string> m_dataDirs;
};
