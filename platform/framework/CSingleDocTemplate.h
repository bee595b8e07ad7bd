#pragma once

#include "platform/framework/Services.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocument;
class CFrameHost;
class CFrameWnd;
class CView;

// The one document, its one view and its one frame, and the life cycle that replaces the
// document's contents: new, open, and closing. The frame window comes from a CFrameHost.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    // Fields of the document string, in their order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    // How OpenDocumentFile came out.
    enum class OpenOutcome {
        Opened, // a new document, or the file was read
        Rejected, // the file is no acceptable board: its untitled replacement board is open
        Cancelled, // the offer to save was cancelled, or no new document could be made
        NotOpened, // the file could not be opened; an existing document is as it was
        Failed, // reading failed; an existing document was replaced by a new one
    };

    // docString holds the seven fields separated by '\n'. host must outlive the template.
    CSingleDocTemplate(
        std::string docString, DocumentFactory makeDocument, ViewFactory makeView, CFrameHost& host);
    // Closes the document and its frame without asking.
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // One field of the document string; empty when it has none.
    std::string GetDocString(DocStringIndex index) const;

    // The document, its view and its frame; all null before the first document and after
    // CloseAllDocuments.
    CDocument* GetDocument() const { return m_pDocument.get(); }
    CView* GetView() const { return m_pView.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }

    // Makes a new document (empty path) or opens path into the one document, creating document,
    // view and frame the first time (the frame becomes the application's main window). A modified
    // document is offered for saving first. After a new document or a read file the view gets
    // OnInitialUpdate, the frame is shown when makeVisible and its title is composed. Answers the
    // document, or null when nothing was opened: the offer was cancelled, no new document could
    // be made, or the file failed. A file that could not be opened leaves an existing document
    // as it was; a read that failed replaces it by a new document (board-size dialog); a frame
    // made for this call is destroyed on either. A file whose contents the document rejects
    // leaves its untitled replacement board, not modified and not in the recent-file list: that
    // counts as opened. *outcome tells which of these happened.
    CDocument* OpenDocumentFile(
        const std::string& path, bool makeVisible = true, OpenOutcome* outcome = nullptr);

    // Fills the one document by fill instead of from a file, as an open does: a modified
    // document is offered for saving first, document, view and frame are created the first time,
    // and the view gets OnInitialUpdate. fill starts from the document as it is and answers
    // false when it left no board (it has said why); then a frame made for this call is
    // destroyed. Answers the document, or null when nothing was filled.
    CDocument* OpenDocumentWith(const std::function<bool(CDocument&)>& fill, bool makeVisible = true);

    // The open dialog with this template's filter, then the extra open types, started in
    // AfxGetDialogFolder for the document's file; no path when the user cancels.
    std::optional<std::string> PromptOpenFileName() const;
    // Types that the open dialog lists after the template's own.
    void SetExtraOpenTypes(std::vector<CFileFilter> types) { m_extraOpenTypes = std::move(types); }

    // Offers to save a modified document; false when the user cancelled or the save failed.
    bool SaveAllModified();

    // Closes the frame window (the message loop ends) but keeps frame, view and document, so
    // that a command of the frame may close it; does nothing the second time.
    void CloseFrameWindow();

    // Closes the frame window if still open and destroys frame, view and document, without
    // asking.
    void CloseAllDocuments();

private:
    bool CreateDocumentAndFrame();
    // Readies the document for new contents: the one there once the user has had the chance to
    // save it, else a new one with its frame (*created). False when the user cancelled or the
    // document could not be made.
    bool PrepareDocument(bool* created);
    // Shows the document just opened in its frame; a frame created for it becomes the main
    // window when there is none yet. Answers the document.
    CDocument* ShowOpened(bool created, bool makeVisible);
    void InitialUpdateFrame(bool makeVisible);
    // Starts a new document after a failed read replaced the old one.
    void ReplaceByNewDocument();

    std::string m_strDocString;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    CFrameHost& m_host;
    std::unique_ptr<CDocument> m_pDocument;
    std::unique_ptr<CView> m_pView;
    std::unique_ptr<CFrameWnd> m_pFrame;
    bool m_bFrameClosed = false;
    std::vector<CFileFilter> m_extraOpenTypes;
};
