/*
 * Owns the one document, its view and its frame, creating all three on the first new or open and
 * reusing them afterwards. Each open first readies the document through PrepareDocument (a save
 * offer, or creation), then fills it, then shows it through ShowOpened. When that fails, a frame
 * made by the same call is torn down with CloseAllDocuments. The frame window comes from the
 * CFrameHost, and this template closes it at most once per frame.
 */
#include "platform/framework/CSingleDocTemplate.h"

#include "platform/framework/CDocument.h"
#include "platform/framework/CFrameHost.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DialogFolder.h"
#include "platform/framework/Services.h"

CSingleDocTemplate::CSingleDocTemplate(
    std::string docString, DocumentFactory makeDocument, ViewFactory makeView, CFrameHost& host)
    : m_strDocString(std::move(docString))
    , m_makeDocument(std::move(makeDocument))
    , m_makeView(std::move(makeView))
    , m_host(host)
{ }

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAllDocuments();
}

// Skips index separators. For "A\nB\nC" and index 2 the scans stop at 1 and 3, begin becomes 4 and
// the answer is "C"; index 5 runs out of separators and answers empty.
std::string CSingleDocTemplate::GetDocString(DocStringIndex index) const
{
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = m_strDocString.find('\n', begin);
        if (begin == std::string::npos)
            return {};
        ++begin;
    }
    const std::size_t end = m_strDocString.find('\n', begin);
    return m_strDocString.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(
    const std::string& path, bool makeVisible, OpenOutcome* outcome)
{
    // result always refers to something, so later steps write it without checking outcome. It
    // starts as Cancelled so that a failed PrepareDocument reports that.
    OpenOutcome ignored = OpenOutcome::Opened;
    OpenOutcome& result = outcome != nullptr ? *outcome : ignored;
    result = OpenOutcome::Cancelled;

    bool created = false;
    if (!PrepareDocument(&created))
        return nullptr;

    result = OpenOutcome::Opened;
    if (path.empty()) {
        // Only a document made by this call is destroyed; an existing one stays as OnNewDocument
        // left it.
        if (!m_pDocument->OnNewDocument()) {
            result = OpenOutcome::Cancelled;
            if (created)
                CloseAllDocuments();
            return nullptr;
        }
    } else {
        switch (m_pDocument->OnOpenDocument(path)) {
        case CDocument::OpenResult::Opened:
            break;
        // Rejected falls through to ShowOpened, so the replacement board is shown like an opened
        // file.
        case CDocument::OpenResult::Rejected:
            result = OpenOutcome::Rejected;
            break;
        case CDocument::OpenResult::NotOpened:
            result = OpenOutcome::NotOpened;
            if (created)
                CloseAllDocuments();
            return nullptr;
        case CDocument::OpenResult::Failed:
            // The failed read already emptied an existing document, so it is given a new document
            // instead of being kept.
            result = OpenOutcome::Failed;
            if (created)
                CloseAllDocuments();
            else
                ReplaceByNewDocument();
            return nullptr;
        }
    }

    return ShowOpened(created, makeVisible);
}

CDocument* CSingleDocTemplate::OpenDocumentWith(const std::function<bool(CDocument&)>& fill, bool makeVisible)
{
    bool created = false;
    if (!PrepareDocument(&created))
        return nullptr;
    // When fill fails on an existing document, the view is still initialised, so it shows whatever
    // fill left.
    if (!fill(*m_pDocument)) {
        if (created)
            CloseAllDocuments();
        else
            InitialUpdateFrame(makeVisible);
        return nullptr;
    }
    return ShowOpened(created, makeVisible);
}

bool CSingleDocTemplate::PrepareDocument(bool* created)
{
    *created = m_pDocument == nullptr;
    if (*created)
        return CreateDocumentAndFrame();
    return m_pDocument->SaveModified();
}

CDocument* CSingleDocTemplate::ShowOpened(bool created, bool makeVisible)
{
    InitialUpdateFrame(makeVisible);
    if (created) {
        CWinApp* app = AfxGetApp();
        // Only fills an empty main-window slot and never replaces one already set.
        if (app != nullptr && app->m_pMainWnd == nullptr)
            app->m_pMainWnd = m_pFrame.get();
    }
    return m_pDocument.get();
}

void CSingleDocTemplate::ReplaceByNewDocument()
{
    // The old contents are gone; whatever the board-size dialog answers, a board follows.
    if (m_pDocument->OnNewDocument())
        InitialUpdateFrame(true);
}

std::optional<std::string> CSingleDocTemplate::PromptOpenFileName() const
{
    CFileDialogService* dialogs = AfxGetFileDialogService();
    if (dialogs == nullptr)
        return std::nullopt;
    std::vector<CFileFilter> types{{GetDocString(filterName), "*" + GetDocString(filterExt)}};
    types.insert(types.end(), m_extraOpenTypes.begin(), m_extraOpenTypes.end());
    std::optional<std::string> chosen = dialogs->GetOpenFileNameOfTypes(
        AfxGetDialogFolder(m_pDocument != nullptr ? m_pDocument->GetPathName() : std::string()), types);
    if (chosen)
        AfxNoteDialogChoice(*chosen);
    return chosen;
}

bool CSingleDocTemplate::SaveAllModified()
{
    return m_pDocument == nullptr || m_pDocument->SaveModified();
}

void CSingleDocTemplate::CloseFrameWindow()
{
    // m_bFrameClosed turns a second call into a no-op until CloseAllDocuments or a new frame
    // resets it.
    if (m_pFrame == nullptr || m_bFrameClosed)
        return;
    m_bFrameClosed = true;
    m_host.CloseFrame(*m_pFrame);
}

void CSingleDocTemplate::CloseAllDocuments()
{
    if (m_pFrame != nullptr) {
        CloseFrameWindow();
        CWinApp* app = AfxGetApp();
        // The application's main window is cleared before the frame is destroyed, so it never
        // points at a freed frame.
        if (app != nullptr && app->m_pMainWnd == m_pFrame.get())
            app->m_pMainWnd = nullptr;
        m_pFrame->SetActiveView(nullptr);
        m_pFrame->SetActiveDocument(nullptr);
        m_pFrame.reset();
    }
    // The view's window went with the frame.
    if (m_pView != nullptr)
        m_pView->AttachWindow(nullptr);
    // The view goes before the document: its destructor leaves the document's view list, so the
    // document must still exist at that point.
    m_pView.reset();
    m_pDocument.reset();
    m_bFrameClosed = false;
}

bool CSingleDocTemplate::CreateDocumentAndFrame()
{
    m_pDocument = m_makeDocument();
    m_pView = m_makeView();
    if (m_pDocument == nullptr || m_pView == nullptr) {
        m_pView.reset();
        m_pDocument.reset();
        return false;
    }
    m_pDocument->SetDocTemplate(this);
    m_pView->SetDocument(m_pDocument.get());
    m_pFrame = m_host.CreateFrame(*m_pDocument, *m_pView);
    if (m_pFrame == nullptr) {
        // The view is reset before the document because it joined the document's views in
        // SetDocument and its destructor removes it from them.
        m_pView.reset();
        m_pDocument.reset();
        return false;
    }
    m_bFrameClosed = false;
    m_pFrame->SetActiveDocument(m_pDocument.get());
    m_pFrame->SetActiveView(m_pView.get());
    return true;
}

void CSingleDocTemplate::InitialUpdateFrame(bool makeVisible)
{
    m_pView->OnInitialUpdate();
    if (makeVisible)
        m_host.ShowFrame(*m_pFrame, true);
    // The title is composed last, after the view is updated and the frame shown.
    m_pFrame->UpdateTitle();
}
