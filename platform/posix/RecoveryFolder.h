#pragma once

#include "platform/posix/UniqueFd.h"
#include "platform/system/RecoveryStore.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Recovery copies as files in one folder of their own, $XDG_STATE_HOME/gridwick (default
// ~/.local/state/gridwick), made private (0700) when it is created; each copy a private (0600)
// "recovery-<process id>-<time>.gwk": the board file, then the original path, its length as
// 32 bits and the mark "GWRECOV1" (a board file's reader stops after the cells). A copy is
// written to a temporary file, synced and renamed over the run's copy. A run holds an exclusive
// lock (flock) on its own copy and on the one copy it claimed, which is how other runs tell the
// copies of running programs from those left behind; listing holds nothing open. Other files in
// the folder are left alone. KeepLater's writes are done by a thread of the object's own, which
// it ends when it goes.
class CRecoveryFolder : public CRecoveryStore {
public:
    explicit CRecoveryFolder(std::string folder = DefaultFolder());
    ~CRecoveryFolder() override;
    CRecoveryFolder(const CRecoveryFolder&) = delete;
    CRecoveryFolder& operator=(const CRecoveryFolder&) = delete;

    // $XDG_STATE_HOME/gridwick, or ~/.local/state/gridwick when that is unset or not absolute (the
    // home from $HOME when it is absolute, else from the password file).
    static std::string DefaultFolder();
    // Whether name is one of the copies' names, for the uninstaller.
    static bool IsCopyName(const std::string& name);

    const std::string& Folder() const { return m_strFolder; }

    bool Keep(const std::string& originalPath, const std::vector<unsigned char>& content) override;
    void KeepLater(std::string originalPath, std::vector<unsigned char> content) override;
    void Drop() override;
    std::vector<CRecoveryCopy> Left() override;
    bool Claim(const CRecoveryCopy& copy) override;
    void Adopt(const CRecoveryCopy& copy) override;
    bool Discard(const CRecoveryCopy& copy) override;
    std::string Location() const override { return m_strFolder; }
    // Removes the copies and the temporary files of copies being written, then the folder when
    // it is empty; other files and the folders above it stay.
    bool RemoveAll() override;

    // Waits until the worker has nothing left to write; for tests and benchmarks.
    void WaitForWorker();

private:
    struct Job {
        std::string originalPath;
        std::vector<unsigned char> content;
    };
    // A written and synced temporary file, locked, not yet renamed into place.
    struct Written {
        std::string temp;
        CUniqueFd file;
    };
    // Writes content to a new temporary file; 0 or the errno that stopped it.
    int WriteTemp(
        const std::string& originalPath, const std::vector<unsigned char>& content, Written* written);
    // Renames written over this run's copy (or to a new copy's name). Under m_mutex.
    int Install(Written& written);
    void Work();

    const std::string m_strFolder;

    // Guards everything below, and a rename into place.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    // This run's copy and the lock on it; empty and closed while there is none.
    std::string m_strOwnFile;
    CUniqueFd m_ownLock;
    // The copy claimed for an offer and the lock on it.
    std::string m_strClaimed;
    CUniqueFd m_claimLock;
    // The worker's next write; a newer one replaces it.
    std::optional<Job> m_pending;
    // Counts Keep and Drop: a write that the worker began under another count is not put in place.
    std::uint64_t m_nEpoch = 0;
    bool m_bWorking = false;
    bool m_bStop = false;
    std::thread m_worker;
};
