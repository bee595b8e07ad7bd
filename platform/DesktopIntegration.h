#pragma once

#include <string>
#include <vector>

// A program's place on the user's desktop: its entry, its file type's definition and icons as
// files below the user's data folder, and which entry opens the type by default. The files are
// laid out as the XDG conventions have them (a desktop entry, shared MIME info, hicolor icons);
// each system's desktop integration puts them where its desktop reads them.

// A file of the registration: its path below the data folder and its content.
struct CXdgFile {
    std::string m_strPath;
    std::string m_strContent;
};

// Which desktop entry opens which file type by default.
struct CXdgAssociation {
    std::string m_strDesktopId; // e.g. "org.example.App.desktop"
    std::string m_strMimeType; // e.g. "application/x-example"
};

// The user's desktop as the programs change it. The program's entry point installs the system's
// backend; tests install a fake.
class CDesktopIntegration {
public:
    virtual ~CDesktopIntegration() = default;

    // Whether the system (not the user) has the program at programPath installed under desktopId.
    virtual bool IsInstalledSystemWide(
        const std::string& desktopId, const std::string& programPath) const = 0;

    // Writes each file that is missing or differs and makes the association the type's default
    // when the type has none. True when every file holds its content afterwards.
    virtual bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association) = 0;

    // Removes the files at paths and the association's entry from the type's default, and
    // nothing else. True when none of the files is left and the default no longer names the entry.
    virtual bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association) = 0;

    // Whether any of the files at paths exists, or the type's default names the entry.
    virtual bool IsAnyLeft(
        const std::vector<std::string>& paths, const CXdgAssociation& association) const = 0;
};
