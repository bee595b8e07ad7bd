#include "platform/framework/CDocument.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CArchive.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DialogFolder.h"
#include "platform/framework/Services.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathName.h"

#include <algorithm>
#include <new>

namespace {

constexpr const char* kMsgUnexpectedFormat = "予期しないﾌｧｲﾙ形式です。";
constexpr const char* kMsgOpenFailed = "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";
constexpr const char* kMsgSaveFailed = "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。";

constexpr unsigned kErrorBox = MB_OK | MB_ICONWARNING;

// A plain message for a file error.
std::string FileErrorMessage(const std::string& path, CFileError error, bool writing)
{
    const std::string name = "\"" + path + "\"";
    switch (error) {
    case CFileError::notRegular:
        return name + " は通常のﾌｧｲﾙではありません。";
    case CFileError::notFound:
        return writing ? name + " の保存先のﾌｫﾙﾀﾞが見つかりません。" : name + " が見つかりません。";
    case CFileError::accessDenied:
    case CFileError::readOnlyMedium:
        return name + " へのｱｸｾｽが拒否されました。";
    case CFileError::noRoom:
        return "ﾃﾞｨｽｸの空き容量が足りないため、" + name + " に書き込めません。";
    case CFileError::nameTooLong:
        return name + " は名前が長すぎます。";
    case CFileError::none:
    case CFileError::other:
        break;
    }
    return writing ? name + " に書き込めません。" : name + " を読み込めません。";
}

// Gives path the contents that write writes, as every save does; a file that the user may not
// write is refused before anything is written. Through a link, dangling or not, the file it names
// is written, as through any other link.
CFileError ReplaceWritableFile(const std::string& path, const CFileWriter& write)
{
    CFileSystem& fs = AfxGetFileSystem();
    const CFileStatus status = fs.Status(path);
    if (status.regular && !status.writable)
        return CFileError::accessDenied;
    return fs.Replace(path, write);
}

// The message for an error raised while reading path.
std::string ReadErrorMessage(const CArchiveException& e, const std::string& path)
{
    switch (e.m_cause) {
    case CArchiveException::endOfFile:
        return kMsgUnexpectedFormat;
    case CArchiveException::memory:
        return kMsgOpenFailed;
    case CArchiveException::fileError:
        break;
    }
    return FileErrorMessage(path, e.m_error, false);
}

bool HasExtension(const std::string& path)
{
    const std::size_t dot = NameOfPath(path).rfind('.');
    return dot != std::string::npos && dot > 0;
}

} // namespace

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    m_strPathName = MakeAbsolutePath(path, AfxGetFileSystem().CurrentFolder());
    if (addToRecentFiles) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

std::string CDocument::GetTitle() const
{
    if (m_strPathName.empty())
        return kUntitledTitle;
    return NameOfPath(m_strPathName);
}

CDocument::~CDocument()
{
    const std::vector<CView*> views = m_views;
    for (CView* pView : views)
        pView->SetDocument(nullptr);
}

void CDocument::AddView(CView* pView)
{
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews(CView* pSender, long lHint, const CObject* pHint)
{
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

CDocument::OpenResult CDocument::OnOpenDocument(const std::string& path)
{
    try {
        return OpenFile(path);
    } catch (const std::bad_alloc&) {
        DeleteContents();
        AfxMessageBox(kMsgOpenFailed, kErrorBox);
        return OpenResult::Failed;
    }
}

CDocument::OpenResult CDocument::OpenFile(const std::string& path)
{
    CFileError error = CFileError::none;
    std::uint64_t size = 0;
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    if (file == nullptr) {
        AfxMessageBox(FileErrorMessage(path, error, false), kErrorBox);
        return OpenResult::NotOpened;
    }

    DeleteContents();
    SetModifiedFlag(true);
    CArchive ar(*file, CArchive::load, size);
    if (size > 0) {
        try {
            Serialize(ar);
        } catch (const CArchiveException& e) {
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
    if (ar.IsRejected()) {
        m_strPathName.clear();
        SetModifiedFlag(false);
        if (!ar.GetOutcomeMessage().empty())
            AfxMessageBox(ar.GetOutcomeMessage(), MB_OK);
        return OpenResult::Rejected;
    }
    SetModifiedFlag(false);
    SetPathName(path, true);
    return OpenResult::Opened;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    try {
        return SaveFile(path);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(kMsgSaveFailed, kErrorBox);
        return false;
    }
}

bool CDocument::SaveFile(const std::string& path)
{
    // The archive writes straight into the new file; nothing of it counts until the whole
    // document is written.
    bool serializeFailed = false;
    const CFileError error = ReplaceWritableFile(path, [&](CFile& file) {
        try {
            CArchive ar(file, CArchive::store);
            Serialize(ar);
            if (ar.IsFailed() || ar.IsRejected()) {
                serializeFailed = true;
                return CFileError::other;
            }
            ar.Flush();
        } catch (const CArchiveException& e) {
            serializeFailed = e.m_cause != CArchiveException::fileError;
            return serializeFailed ? CFileError::other : e.m_error;
        }
        return CFileError::none;
    });
    if (error != CFileError::none) {
        AfxMessageBox(serializeFailed ? kMsgSaveFailed : FileErrorMessage(path, error, true), kErrorBox);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::WriteCopy(const std::string& path, const std::string& bytes)
{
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
    switch (AfxMessageBox(GetTitle() + " への変更を保存しますか?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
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
    if (name.empty()) {
        CFileDialogService* dialogs = AfxGetFileDialogService();
        if (dialogs == nullptr)
            return false;
        const std::string filterName
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterName) : "";
        const std::string extension
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterExt) : "";
        const std::string suggested = JoinPath(AfxGetDialogFolder(m_strPathName),
            m_strPathName.empty() ? std::string(kUntitledTitle) + extension : GetTitle());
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
        if (!HasExtension(name) && pattern.size() > 1 && pattern[0] == '*')
            name += pattern.substr(1, pattern.find_first_of("; ") - 1);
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
    return DispatchCommand(this, kCommands, id, pCmdUI) || CCmdTarget::OnCmdMsg(id, pCmdUI);
}
