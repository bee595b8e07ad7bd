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
    std::string m_strDesktopId; // e.g. "org.example.App.desktop", the entry that is written
    std::string m_strMimeType; // e.g. "application/x-example"
    // An entry named before ours in the default, which opens the type instead of ours whenever it
    // exists (the same program installed for everyone); empty for none.
    std::string m_strPreferredId;
};

// The user's desktop as the programs change it. The program's entry point installs the system's
// backend; tests install a fake.
class CDesktopIntegration {
public:
    virtual ~CDesktopIntegration() = default;

    // Whether the system (not the user) has an entry desktopId, not hidden, whose program is
    // present.
    virtual bool IsInstalledSystemWide(const std::string& desktopId) const = 0;

    // Writes each file that is missing or differs, creating folders as needed; then makes the
    // association the type's default when no default resolves for the type anywhere the desktop
    // looks and our entry exists (the preferred entry, when one is named, goes first in that
    // default). A list of defaults that its owner made read-only is left alone, which is no
    // failure. Appends to created every folder it made, and the list when it made it. True when
    // every file holds its content afterwards and the list was written as needed.
    virtual bool Install(const std::vector<CXdgFile>& files, const CXdgAssociation& association,
        std::vector<std::string>& created)
        = 0;

    // Removes the files at paths (below the data folder) and the association's entry, with the
    // preferred entry right before it, from the type's default (the line goes when nothing else is
    // left on it), then removes what of created (as Install gave it) is left empty: folders, and
    // the list. Nothing else is touched. True when none of the files is left and the default no
    // longer names the entry.
    virtual bool Remove(const std::vector<std::string>& paths, const CXdgAssociation& association,
        const std::vector<std::string>& created)
        = 0;

    // Whether any of the files at paths exists, or the type's default names the entry.
    virtual bool IsAnyLeft(
        const std::vector<std::string>& paths, const CXdgAssociation& association) const = 0;

    // The file at path below the data folder, when it is a readable regular file.
    virtual bool ReadDataFile(const std::string& path, std::string& content) const = 0;

    // Whether program names a program that can be run: a path as it is, a bare name on the
    // search path.
    virtual bool IsProgramPresent(const std::string& program) const = 0;
};
