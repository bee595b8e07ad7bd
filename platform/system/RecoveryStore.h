#pragma once

#include <string>
#include <vector>

// A recovery copy that an ended run left behind.
struct CRecoveryCopy {
    // The copy itself: a board file in the document's own format.
    std::string m_strFile;
    // The document's path name when the copy was written; empty for an untitled document.
    std::string m_strOriginalPath;
    // The original file was written after the copy: the copy holds older work than the file.
    bool m_bSuperseded = false;
};

// Where a modified document is kept, while the program runs and when it ends without the user's
// answer (a signal, the end of the desktop session), until a later start offers it. A copy is
// never written over the document's own file: only the user's Save does that. A copy is whole or
// absent, never torn, whenever the process ends.
class CRecoveryStore {
public:
    virtual ~CRecoveryStore() = default;

    // Writes content (a board file) with originalPath recorded as this run's copy, now and in one
    // step: it replaces the copy this run wrote or adopted before, or is not written at all. A
    // write handed to KeepLater and not yet done is not done any more. False when the copy could
    // not be written.
    virtual bool Keep(const std::string& originalPath, const std::vector<unsigned char>& content) = 0;
    // Hands content to the store's own worker, which writes it as Keep does while the caller goes
    // on; content that still waits is replaced. Never waits for a write to the disk.
    virtual void KeepLater(std::string originalPath, std::vector<unsigned char> content) = 0;
    // Removes this run's copy, if there is one; a write handed over and not yet done is not done.
    // Waits at most for the worker's rename of a copy that it has written already.
    virtual void Drop() = 0;

    // The copies that runs which have ended left behind, newest first, none held open. A running
    // program's copy is not among them.
    virtual std::vector<CRecoveryCopy> Left() = 0;
    // Holds a listed copy for this run while it is offered, so that no other run offers it too:
    // false when another run holds it or it is gone. One at a time; a claim ends the one before,
    // and a claim of a copy without a file only ends it.
    virtual bool Claim(const CRecoveryCopy& copy) = 0;
    // Makes the claimed copy this run's own: the next Keep replaces it and Drop removes it.
    virtual void Adopt(const CRecoveryCopy& copy) = 0;
    // Removes a listed copy; false when it is left in place (the store's place cannot be written,
    // or another run holds it).
    virtual bool Discard(const CRecoveryCopy& copy) = 0;
    // Where the copies are kept, as the user would look for it (a folder).
    virtual std::string Location() const = 0;

    // The uninstaller's cleanup: removes every copy, a running program's too, and the store's
    // own place when nothing else is in it. True when no copy is left.
    virtual bool RemoveAll() = 0;
};
