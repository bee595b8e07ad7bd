#pragma once

#include "platform/framework/CCmdTarget.h"
#include "platform/framework/Services.h"

#include <cstddef>
#include <string>
#include <vector>

class CArchive;
class CObject;
class CSingleDocTemplate;
class CView;

// A document: its modified flag, its path name and its place in the new, open and save life
// cycle. (The board document derives from it.) Messages go through AfxMessageBox, file names
// through the file dialog service.
class CDocument : public CCmdTarget {
public:
    // What stands for the file name while the document is untitled.
    static constexpr const char* kUntitledTitle = "無題";

    CDocument() = default;
    // Its views are left without a document.
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // What an open came to.
    enum class OpenResult {
        // The file was read: the document bears its path, is not modified and the file is in
        // the recent-file list.
        Opened,
        // The file is no acceptable board file: its message was shown; the document holds what
        // Serialize left (an empty board), untitled and not modified; the recent-file list is
        // untouched. The caller goes on with this document.
        Rejected,
        // The file could not be opened (missing, refused, not a regular file): its message was
        // shown and the document is exactly as it was.
        NotOpened,
        // Reading failed (early end, memory, a read error): its message was shown and the
        // document was emptied; the caller starts a new document (or gives up at start-up).
        Failed,
    };

    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true)
    {
        m_bModified = modified;
        if (modified)
            ++m_nChanges;
    }
    // How often the document has been marked modified: equal counts mean no change in between.
    unsigned long GetChangeCount() const { return m_nChanges; }

    // Full path of the file the document was read from or saved to; empty while untitled.
    const std::string& GetPathName() const { return m_strPathName; }
    // Takes path (made absolute) as the path name and, when asked and an application exists,
    // adds it to the recent-file list.
    virtual void SetPathName(const std::string& path, bool addToRecentFiles = true);
    void ClearPathName() { m_strPathName.clear(); }
    // The file name without its folder, or kUntitledTitle while untitled.
    std::string GetTitle() const;

    // The template whose document string names the file type (the save dialog's filter and the
    // extension given to names without one); null while the document has none.
    const CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(const CSingleDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

    // The views that show this document, owned elsewhere; CView::SetDocument adds and removes.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Tells every view but pSender what changed, through its OnUpdate; lHint and pHint are the
    // document's own description of the change.
    void UpdateAllViews(CView* pSender, long lHint = 0, const CObject* pHint = nullptr);

    // Empties the document before it is filled anew; the base does nothing.
    virtual void DeleteContents() { }
    // Empties the document, clears the path name and the modified flag.
    virtual bool OnNewDocument();
    // Reads or writes the whole document. While loading it may end the read through the
    // archive's Reject or Fail instead of raising an error.
    virtual void Serialize(CArchive& ar) = 0;

    // Opens path (regular files only, never blocking), empties the document, marks it modified
    // and reads it with Serialize; a 0-byte file is not read. Reports every failure itself; a
    // failed allocation fails the open with the memory message.
    virtual OpenResult OnOpenDocument(const std::string& path);
    // Writes the document to path, or through a symbolic link at path to the file it names
    // (which need not exist), through the file system's Replace: a failure leaves the file as it
    // was. A file the user may not write is refused. On success clears
    // the modified flag; on failure reports it, leaves the document modified and answers false.
    virtual bool OnSaveDocument(const std::string& path);

    // Offers to save a modified document: Yes saves (false when that fails or is cancelled),
    // No discards, Cancel answers false. An unmodified document answers true at once.
    virtual bool SaveModified();
    // Saves under path, or asks for a name first when path is empty (the template's extension
    // appended to a name without one; the dialog starts in AfxGetDialogFolder). Success takes the
    // name as the path name. False when cancelled or failed. With offerCopies the dialog also
    // lists GetCopyTypes after the document's own type; choosing one writes a copy instead.
    bool DoSave(const std::string& path, bool offerCopies = false);
    // Save: under the path name; as Save As while untitled, or when the file is read-only or no
    // longer exists.
    bool DoFileSave();

    // File commands: ID_FILE_SAVE and ID_FILE_SAVE_AS.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;
    void OnFileSave();
    void OnFileSaveAs();

    // Types that Save As writes as copies besides the document's own ("RLE (*.rle)", "*.rle");
    // the base has none.
    virtual std::vector<CFileFilter> GetCopyTypes() const { return {}; }
    // Writes a copy of type index of GetCopyTypes to path; the path name and the modified flag
    // stay as they are. Reports every failure itself and then answers false.
    virtual bool SaveCopyAs(const std::string& /*path*/, std::size_t /*type*/) { return false; }
    // Replaces path with bytes the way a save does (a temporary file renamed over it, through a
    // link to the file it names); reports a failure and answers false. Nothing else changes.
    bool WriteCopy(const std::string& path, const std::string& bytes);

protected:
    bool m_bModified = false;
    std::string m_strPathName;

private:
    OpenResult OpenFile(const std::string& path);
    bool SaveFile(const std::string& path);

    const CSingleDocTemplate* m_pDocTemplate = nullptr;
    unsigned long m_nChanges = 0;
    std::vector<CView*> m_views;
};
