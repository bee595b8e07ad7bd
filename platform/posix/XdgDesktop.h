#pragma once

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
// The absolute folders of $XDG_DATA_DIRS, or /usr/local/share and /usr/share when there are none.
std::vector<std::string> XdgDataDirs();
// The absolute folders of $XDG_CONFIG_DIRS, or /etc/xdg when there are none.
std::vector<std::string> XdgConfigDirs();
// The names of $XDG_CURRENT_DESKTOP in order, in ASCII lower case.
std::vector<std::string> XdgCurrentDesktops();

// One argument of a desktop entry's Exec key, quoted and escaped so that the entry's reader
// gets text back unchanged: double quotes around it when it holds a reserved character, and
// the escapes of the entry's string values on top.
std::string QuoteDesktopExecArgument(const std::string& text);
// Text as a desktop entry's string value: backslash, line break, tab and carriage return escaped.
std::string EscapeDesktopString(const std::string& text);
// The program of an Exec value: its first argument with the escapes undone; empty when the
// value is empty or its quoting is broken.
std::string DesktopExecProgram(const std::string& execValue);
// Whether program names an executable regular file: a path as it is, a bare name on $PATH.
bool IsProgramPresent(const std::string& program);

// A file of the registration: its path below the data folder and its content.
struct CXdgFile {
    std::string m_strPath;
    std::string m_strContent;
};

// Which desktop entry opens which file type by default.
struct CXdgAssociation {
    std::string m_strDesktopId; // e.g. "org.example.App.desktop", the entry that is written
    std::string m_strMimeType; // e.g. "application/x-example"
    // An entry named before ours in the default, which opens the type instead of ours whenever it
    // exists (the same program installed for everyone); empty for none.
    std::string m_strPreferredId;
};

class CXdgDesktop {
public:
    // The folders of the environment.
    CXdgDesktop();
    CXdgDesktop(std::string dataHome, std::string configHome, std::vector<std::string> dataDirs,
        std::vector<std::string> configDirs = {}, std::vector<std::string> desktops = {});

    // Whether one of the system's data folders holds applications/<desktopId>, not hidden, whose
    // Exec program is present.
    bool IsInstalledSystemWide(const std::string& desktopId) const;

    // Writes each file that is missing or differs, creating folders as needed; then makes the
    // association the type's default in mimeapps.list when no default resolves for the type
    // anywhere in the lookup order and our entry exists (the preferred entry, when one is named,
    // goes first in that default); then, when something below applications/ or mime/ changed,
    // runs update-desktop-database or update-mime-database on that folder and waits for it. Tools
    // that are not installed are skipped. A mimeapps.list that its owner made read-only is left
    // alone, which is no failure. Appends to created every folder it made, and the list when it
    // made it. True when every file holds its content afterwards and the list was written as
    // needed.
    bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association,
        std::vector<std::string>& created);

    // Removes the files at paths (below the data folder) and the association's entry, with the
    // preferred entry right before it, from the type's default in mimeapps.list (the line goes
    // when nothing else is left on it), updates the databases as Install does, then removes what
    // of created (as Install gave it) is left empty: folders, and the list. Nothing else is
    // touched. True when none of the files is left and the default no longer names the entry.
    bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
        const std::vector<std::string>& created);

    // Whether any of the files at paths exists, or the type's default names the entry.
    bool IsAnyLeft(const std::vector<std::string>& paths, const CXdgAssociation& association) const;

    // The desktop entries that the user's mimeapps.list names as the type's default, in order.
    std::vector<std::string> DefaultApplications(const std::string& mimeType) const;
    // Whether some mimeapps.list of the lookup order names, as the type's default, an entry that
    // exists, is not hidden and whose TryExec program is present.
    bool HasResolvingDefault(const std::string& mimeType) const;
    // Whether the entry with that id exists in the user's or the system's applications folders,
    // is not hidden and its TryExec program is present.
    bool IsEntryPresent(const std::string& desktopId) const;

    // The file at path below the data folder, when it is a readable regular file.
    bool ReadDataFile(const std::string& path, std::string& content) const;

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
