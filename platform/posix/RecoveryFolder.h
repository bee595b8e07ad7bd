#pragma once

#include "platform/posix/UniqueFd.h"
#include "platform/system/RecoveryStore.h"

#include <map>
#include <string>

// Recovery copies as files in one folder of their own, $XDG_STATE_HOME/gridwick (default
// ~/.local/state/gridwick), made private (0700) when it is created; each copy a private (0600)
// "recovery-<process id>-<time>.gwk": the board file, then the original path, its length as
// 32 bits and the mark "GWRECOV1" (a board file's reader stops after the cells). A run holds an
// exclusive lock (flock) on its own copy and on every copy it listed, which is how other runs
// tell the copies of running programs from those left behind. Other files in the folder are
// left alone.
class CRecoveryFolder : public CRecoveryStore {
public:
    explicit CRecoveryFolder(std::string folder = DefaultFolder());
    ~CRecoveryFolder() override;
    CRecoveryFolder(const CRecoveryFolder&) = delete;
    CRecoveryFolder& operator=(const CRecoveryFolder&) = delete;

    // $XDG_STATE_HOME/gridwick, or ~/.local/state/gridwick when that is unset or not absolute (the
    // home from $HOME, else from the password file).
    static std::string DefaultFolder();
    // Whether name is one of the copies' names, for the uninstaller.
    static bool IsCopyName(const std::string& name);

    const std::string& Folder() const { return m_strFolder; }

    int Keep(const std::string& originalPath, const std::vector<unsigned char>& content) override;
    void Drop() override;
    std::vector<CRecoveryCopy> Left() override;
    void Adopt(const CRecoveryCopy& copy) override;
    void Discard(const CRecoveryCopy& copy) override;
    // Removes the copies and the temporary files of copies being written, then the folder when
    // it is empty; other files and the folders above it stay.
    bool RemoveAll() override;

private:
    std::string m_strFolder;
    // This run's copy and the lock on it; empty and closed while there is none.
    std::string m_strOwnFile;
    CUniqueFd m_ownLock;
    // The copies listed, each locked until discarded, adopted or this object goes.
    std::map<std::string, CUniqueFd> m_listed;
};
