#pragma once

#include "platform/system/DesktopIntegration.h"

#include <string>
#include <vector>

// A program's place on a Linux desktop, per user, the way the XDG base directory, desktop entry,
// shared MIME info, icon theme and MIME applications conventions lay it out: files below the
// user's data folder and the default association of a file type in the user's mimeapps.list.

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute. The home is $HOME,
// or the password file's when $HOME is unset or empty.
std::string XdgDataHome();
// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
std::string XdgConfigHome();
// $XDG_STATE_HOME, or ~/.local/state when it is unset, empty or not absolute.
std::string XdgStateHome();
// The absolute folders of $XDG_DATA_DIRS, or /usr/local/share and /usr/share when there are none.
std::vector<std::string> XdgDataDirs();
// The absolute folders of $XDG_CONFIG_DIRS, or /etc/xdg when there are none.
std::vector<std::string> XdgConfigDirs();
// The names of $XDG_CURRENT_DESKTOP in order, in ASCII lower case.
std::vector<std::string> XdgCurrentDesktops();

class CXdgDesktop : public CDesktopIntegration {
public:
    // The folders of the environment.
    CXdgDesktop();
    CXdgDesktop(std::string dataHome, std::string configHome, std::vector<std::string> dataDirs,
        std::vector<std::string> configDirs = {}, std::vector<std::string> desktops = {});

    bool IsInstalledSystemWide(const std::string& desktopId) const override;

    // Also runs update-desktop-database or update-mime-database on applications/ or mime/ when
    // something below them changed, and waits for it; tools that are not installed are skipped.
    bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association,
        std::vector<std::string>& created) override;
    // Updates the databases as Install does.
    bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
        const std::vector<std::string>& created) override;

    bool IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const override;

    // The desktop entries that the user's mimeapps.list names as the type's default, in order.
    std::vector<std::string> DefaultApplications(const std::string& mimeType) const;
    // Whether some mimeapps.list of the lookup order names, as the type's default, an entry that
    // exists, is not hidden and whose TryExec program is present.
    bool HasResolvingDefault(const std::string& mimeType) const;
    // Whether the entry with that id exists in the user's or the system's applications folders,
    // is not hidden and its TryExec program is present.
    bool IsEntryPresent(const std::string& desktopId) const;

    // The file at path below the data folder, when it is a readable regular file.
    bool ReadDataFile(const std::string& path, std::string& content) const override;
    bool IsProgramPresent(const std::string& program) const override;

    const std::string& DataHome() const { return m_strDataHome; }
    std::string MimeAppsListPath() const;
    // Every mimeapps.list in the order in which the default of a type is looked up.
    std::vector<std::string> MimeAppsLists() const;

private:
    // Applies the edit to the type's default line; true when the file was written or needed no
    // change.
    bool EditDefault(const CXdgAssociation& association, bool add, std::vector<std::string>& created);
    void UpdateDatabases(bool applications, bool mime) const;
    void RemoveCreated(const std::vector<std::string>& created) const;
    std::vector<std::string> ApplicationFolders() const;

    std::string m_strDataHome;
    std::string m_strConfigHome;
    std::vector<std::string> m_dataDirs;
    std::vector<std::string> m_configDirs;
    std::vector<std::string> m_desktops;
};
