#pragma once

#include <string>
#include <vector>

// A recovery copy that an ended run left behind.
struct CRecoveryCopy {
    // The copy itself: a board file in the document's own format.
    std::string m_strFile;
    // The document's path name when the copy was written; empty for an untitled document.
    std::string m_strOriginalPath;
};

// Where a modified document is kept when the program ends without the user's answer (a signal,
// the end of the desktop session), until a later start offers it. A copy is never written over
// the document's own file: only the user's Save does that.
class CRecoveryStore {
public:
    virtual ~CRecoveryStore() = default;

    // Writes content (a board file) with originalPath recorded as this run's copy, in one step:
    // it replaces the copy this run wrote or adopted before, or is not written at all. 0, or the
    // errno that stopped it.
    virtual int Keep(const std::string& originalPath, const std::vector<unsigned char>& content) = 0;
    // Removes this run's copy, if there is one.
    virtual void Drop() = 0;

    // The copies that runs which have ended left behind, oldest first. A running program's copy
    // is not among them, and a copy listed here is listed to no other run until this one
    // discards or adopts it, or ends.
    virtual std::vector<CRecoveryCopy> Left() = 0;
    // Makes a listed copy this run's own: the next Keep replaces it and Drop removes it.
    virtual void Adopt(const CRecoveryCopy& copy) = 0;
    // Removes a listed copy.
    virtual void Discard(const CRecoveryCopy& copy) = 0;

    // The uninstaller's cleanup: removes every copy, a running program's too, and the store's
    // own place when nothing else is in it. True when no copy is left.
    virtual bool RemoveAll() = 0;
};
