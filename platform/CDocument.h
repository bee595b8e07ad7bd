#pragma once

#include "CCmdTarget.h"

#include <string>

class CArchive;

// A document: its modified flag, its path name and its place in the new, open and save life
// cycle. (The board document derives from it.)
class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Full path of the file the document was read from or saved to; empty while untitled.
    const std::string& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const std::string& path, bool addToRecentFiles = true);
    void ClearPathName() { m_strPathName.clear(); }

    // Empties the document before it is filled anew; the base does nothing.
    virtual void DeleteContents() {}
    // Empties the document, clears the path name and the modified flag.
    virtual bool OnNewDocument();
    // Reads or writes the whole document.
    virtual void Serialize(CArchive& ar) = 0;

protected:
    bool m_bModified = false;
    std::string m_strPathName;
};
