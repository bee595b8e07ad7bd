/*
 * Carries a document through new, open, save, save-as and the prompt to save changes, and tells
 * its views of changes. Opening reads the file through a CArchive into Serialize and sorts the end
 * into Opened, NotOpened, Failed or Rejected, each leaving the path, contents and modified flag in
 * its own state. Saving runs Serialize inside the writer handed to the file system's Replace, and
 * every error becomes a message box. The path, the modified flag and m_views are the state these
 * steps share.
 */
#include "platform/framework/CDocument.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DialogFolder.h"
#include "platform/framework/Services.h"
#include "platform/framework/ShownText.h"
#include "platform/framework/StringTable.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathName.h"

#include <algorithm>
#include <new>

namespace {

constexpr unsigned kErrorBox = MB_OK | MB_ICONWARNING;

// A plain message for a file error.
std::string FileErrorMessage(const std::string& path, CFileError error, bool writing)
{
    const std::string name = "\"" + ShownText(path) + "\"";
    // The read or write message is the default; none and other keep it, and each known cause swaps
    // in its own message.
    int id = writing ? AFX_IDP_FILE_CANNOT_WRITE : AFX_IDP_FILE_CANNOT_READ;
    switch (error) {
    case CFileError::notRegular:
        id = AFX_IDP_FILE_NOT_REGULAR;
        break;
    case CFileError::notFound:
        id = writing ? AFX_IDP_FILE_FOLDER_NOT_FOUND : AFX_IDP_FILE_NOT_FOUND;
        break;
    case CFileError::accessDenied:
    case CFileError::readOnlyMedium:
        id = AFX_IDP_FILE_ACCESS_DENIED;
        break;
    case CFileError::noRoom:
        id = AFX_IDP_FILE_DISK_FULL;
        break;
    case CFileError::nameTooLong:
        id = AFX_IDP_FILE_NAME_TOO_LONG;
        break;
    case CFileError::none:
    case CFileError::other:
        break;
    }
    return FormatString(id, {name});
}

// Gives path the contents that write writes, as every save does; a file that the user may not
// write is refused before anything is written. Through a link, dangling or not, the file it names
// is written, as through any other link.
CFileError ReplaceWritableFile(const std::string& path, const CFileWriter& write)
{
    CFileSystem& fs = AfxGetFileSystem();
    const CFileStatus status = fs.Status(path);
    // Only an existing regular file without write permission is refused here; anything else is
    // left to Replace to report.
    if (status.regular && !status.writable)
        return CFileError::accessDenied;
    return fs.Replace(path, write);
}

// The message for an error raised while reading path.
std::string ReadErrorMessage(const CArchiveException& e, const std::string& path)
{
    // Only fileError carries a file cause; endOfFile uses the invalid-format message and memory
    // the failed-to-open one.
    switch (e.m_cause) {
    case CArchiveException::endOfFile:
        return LoadString(AFX_IDP_FAILED_INVALID_FORMAT);
    case CArchiveException::memory:
        return LoadString(AFX_IDP_FAILED_TO_OPEN_DOC);
    case CArchiveException::fileError:
        break;
    }
    return FileErrorMessage(path, e.m_error, false);
}

bool HasExtension(const std::string& path)
{
    const std::size_t dot = NameOfPath(path).rfind('.');
    // Example: "a.txt" has an extension, while ".profile" (dot at 0) and "notes" have none.
    return dot != std::string::npos && dot > 0;
}

} // namespace

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    // Stored absolute against the current folder, so a later change of folder does not alter which
    // file it names.
    m_strPathName = MakeAbsolutePath(path, AfxGetFileSystem().CurrentFolder());
    if (addToRecentFiles) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

std::string CDocument::UntitledTitle()
{
    return LoadString(AFX_IDS_UNTITLED);
}

std::string CDocument::GetTitle() const
{
    if (m_strPathName.empty())
        return UntitledTitle();
    return NameOfPath(m_strPathName);
}

CDocument::~CDocument()
{
    // A copy is walked, so any change that detaching a view makes to m_views cannot disturb the
    // loop.
    const std::vector<CView*> views = m_views;
    for (CView* pView : views)
        pView->SetDocument(nullptr);
}

void CDocument::AddView(CView* pView)
{
    // A view already listed is not added again.
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews(CView* pSender, long lHint, const CObject* pHint)
{
    // The sending view is skipped; a null sender reaches every view.
    for (CView* pView : m_views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

CDocument::OpenResult CDocument::OnOpenDocument(const std::string& path, bool addToRecentFiles)
{
    COpenedFile opened;
    opened.m_pFile = AfxGetFileSystem().OpenRead(path, &opened.m_nSize, &opened.m_error);
    return OnOpenDocument(path, std::move(opened), addToRecentFiles);
}

CDocument::OpenResult CDocument::OnOpenDocument(
    const std::string& path, COpenedFile opened, bool addToRecentFiles)
{
    // Memory running out while reading clears the half-loaded contents and reports Failed.
    try {
        return OpenFile(path, std::move(opened), addToRecentFiles);
    } catch (const std::bad_alloc&) {
        DeleteContents();
        AfxMessageBox(LoadString(AFX_IDP_FAILED_TO_OPEN_DOC), kErrorBox);
        return OpenResult::Failed;
    }
}

CDocument::OpenResult CDocument::OpenFile(const std::string& path, COpenedFile opened, bool addToRecentFiles)
{
    const std::uint64_t size = opened.m_nSize;
    std::unique_ptr<CFile> file = std::move(opened.m_pFile);
    // NotOpened leaves the current document untouched because nothing has been deleted yet; every
    // later outcome starts from cleared contents.
    if (file == nullptr) {
        AfxMessageBox(FileErrorMessage(path, opened.m_error, false), kErrorBox);
        return OpenResult::NotOpened;
    }

    DeleteContents();
    // The flag stays set on the Failed paths, which clear only the contents.
    SetModifiedFlag(true);
    CArchive ar(*file, CArchive::load, size);
    // An empty file is never passed to Serialize; the archive's flags alone then decide the
    // outcome.
    if (size > 0) {
        try {
            Serialize(ar);
        } catch (const CArchiveException& e) {
            // The file is closed before the message box waits for the user.
            file.reset();
            DeleteContents();
            AfxMessageBox(ReadErrorMessage(e, path), kErrorBox);
            return OpenResult::Failed;
        }
    }
    file.reset();

    if (ar.IsFailed()) {
        DeleteContents();
        if (!ar.GetOutcomeMessage().empty())
            AfxMessageBox(ar.GetOutcomeMessage(), kErrorBox);
        return OpenResult::Failed;
    }
    // Rejected keeps what Serialize loaded but drops the path and the modified mark, so the
    // document is untitled and unmodified; its message carries no warning icon.
    if (ar.IsRejected()) {
        m_strPathName.clear();
        SetModifiedFlag(false);
        if (!ar.GetOutcomeMessage().empty())
            AfxMessageBox(ar.GetOutcomeMessage(), MB_OK);
        return OpenResult::Rejected;
    }
    SetModifiedFlag(false);
    // Only a full success records the path and, when asked, adds it to the recent files.
    SetPathName(path, addToRecentFiles);
    return OpenResult::Opened;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    try {
        return SaveFile(path);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(LoadString(AFX_IDP_FAILED_TO_SAVE_DOC), kErrorBox);
        return false;
    }
}

bool CDocument::SaveFile(const std::string& path)
{
    // The archive writes straight into the new file; nothing of it counts until the whole
    // document is written.
    bool serializeFailed = false;
    // serializeFailed separates document errors, shown with the plain failed-to-save message, from
    // file errors, shown with the file's own message.
    const CFileError error = ReplaceWritableFile(path, [&](CFile& file) {
        try {
            CArchive ar(file, CArchive::store);
            Serialize(ar);
            if (ar.IsFailed() || ar.IsRejected()) {
                serializeFailed = true;
                return CFileError::other;
            }
            // Flush sits inside the try block, so an archive exception it raises is handled like
            // one from Serialize.
            ar.Flush();
        } catch (const CArchiveException& e) {
            // Example: a fileError with noRoom returns noRoom and gives the disk-full message; any
            // other cause returns other and gives the failed-to-save message.
            serializeFailed = e.m_cause != CArchiveException::fileError;
            return serializeFailed ? CFileError::other : e.m_error;
        }
        return CFileError::none;
    });
    if (error != CFileError::none) {
        AfxMessageBox(
            serializeFailed ? LoadString(AFX_IDP_FAILED_TO_SAVE_DOC) : FileErrorMessage(path, error, true),
            kErrorBox);
        return false;
    }
    // Reached only after the file was replaced; setting the path is left to the caller.
    SetModifiedFlag(false);
    if (CWinApp* app = AfxGetApp())
        app->OnDocumentSaved();
    return true;
}

bool CDocument::WriteCopy(const std::string& path, const std::string& bytes)
{
    // The bytes go out unchanged, and neither the path nor the modified flag changes.
    const CFileError error
        = ReplaceWritableFile(path, [&](CFile& file) { return file.Write(bytes.data(), bytes.size()); });
    if (error != CFileError::none) {
        AfxMessageBox(FileErrorMessage(path, error, true), kErrorBox);
        return false;
    }
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // Yes answers whatever the save answers; No goes on without saving; Cancel or any other answer
    // stops the caller.
    switch (
        AfxMessageBox(FormatString(AFX_IDP_ASK_TO_SAVE, {GetTitle()}), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const std::string& path, bool offerCopies)
{
    std::string name = path;
    std::size_t type = 0;
    // An empty path means asking for one; without a dialog service nothing is saved.
    if (name.empty()) {
        CFileDialogService* dialogs = AfxGetFileDialogService();
        if (dialogs == nullptr)
            return false;
        const std::string filterName
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterName) : "";
        const std::string extension
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterExt) : "";
        // Suggests the untitled name plus the document's extension, or the current file name, in
        // the dialog folder for this path.
        const std::string suggested = JoinPath(AfxGetDialogFolder(m_strPathName),
            m_strPathName.empty() ? UntitledTitle() + extension : GetTitle());
        // Type 0 is the document's own format and the copy types follow, so a type k above 0 is
        // copy type k - 1.
        std::vector<CFileFilter> types{{filterName, extension.empty() ? "" : "*" + extension}};
        if (offerCopies) {
            const std::vector<CFileFilter> copies = GetCopyTypes();
            types.insert(types.end(), copies.begin(), copies.end());
        }
        std::optional<std::string> chosen = dialogs->GetSaveFileNameOfTypes(suggested, types, &type);
        if (!chosen || chosen->empty())
            return false;
        AfxNoteDialogChoice(*chosen);
        name = *chosen;
        if (type >= types.size())
            type = 0;
        // "*.rle" gives ".rle"; a copy type names its extension the same way.
        const std::string& pattern = types[type].m_strPattern;
        // Example: "life" with "*.rle" gains ".rle", since find_first_of gives npos and npos - 1
        // reaches past the end; with "*.rle;*.txt" the ';' at 5 gives length 4, again ".rle".
        if (!HasExtension(name) && pattern.size() > 1 && pattern[0] == '*')
            name += pattern.substr(1, pattern.find_first_of("; ") - 1);
        // A copy type goes to SaveCopyAs; the path and the title are not touched here.
        if (type > 0)
            return SaveCopyAs(name, type - 1);
    }
    if (!OnSaveDocument(name))
        return false;
    SetPathName(name, true);
    // The title shows the name and the modified mark, both settled now.
    if (CWinApp* app = AfxGetApp())
        app->RefreshMainFrameTitle();
    return true;
}

bool CDocument::DoFileSave()
{
    // A file that is read-only, or no longer there, is not saved over.
    if (!m_strPathName.empty()) {
        const CFileStatus status = AfxGetFileSystem().Status(m_strPathName);
        // Saves over the file only when it exists and is writable or not a regular file; a
        // read-only or vanished file goes through the dialog instead.
        if (status.exists && (!status.regular || status.writable))
            return DoSave(m_strPathName);
    }
    return DoSave({});
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave({}, true);
}

bool CDocument::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    static const CommandEntry<CDocument> kCommands[] = {
        {ID_FILE_SAVE, &CDocument::OnFileSave, nullptr},
        {ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs, nullptr},
    };
    // Neither command has an update handler, so both are enabled whenever this document is on the
    // route; this document's own table is checked before the base's.
    return DispatchCommand(this, kCommands, id, pCmdUI) || CCmdTarget::OnCmdMsg(id, pCmdUI);
}
