/*
 * Runs the base document's open and save life cycle over the file-system and dialog services.
 * Opening reads the file through an archive into Serialize, then sorts the archive's outcome into
 * opened, rejected or failed, each with its own message box. Saving serializes into memory first,
 * then writes the bytes through a save file to the end of any link chain. DoFileSave decides
 * whether the current path may be saved over or a dialog must ask. OnCmdMsg routes Save and Save
 * As here before the command target's own handling.
 */
#include "CDocument.h"

#include "AfxRes.h"
#include "AfxTypes.h"
#include "CArchive.h"
#include "CSingleDocTemplate.h"
#include "CWinApp.h"
#include "DialogFolder.h"
#include "FileSystem.h"
#include "SaveFile.h"
#include "Services.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <vector>

namespace {

constexpr const char* kMsgUnexpectedFormat = "予期しないﾌｧｲﾙ形式です。";
constexpr const char* kMsgOpenFailed = "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";
constexpr const char* kMsgSaveFailed = "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。";

constexpr unsigned kErrorBox = MB_OK | MB_ICONWARNING;

// A plain message for a file error; error is an errno value, or 0 for "not a regular file".
std::string FileErrorMessage(const std::string& path, int error, bool writing)
{
    const std::string name = "\"" + path + "\"";
    switch (error) {
    case 0:
    case EISDIR:
        // OpenRead reports 0 for a path that is no regular file, so 0 and EISDIR share one
        // message.
        return name + " は通常のﾌｧｲﾙではありません。";
    case ENOENT:
        // ENOENT gets a different message when writing than when reading.
        return writing ? name + " の保存先のﾌｫﾙﾀﾞが見つかりません。" : name + " が見つかりません。";
    case EACCES:
    case EPERM:
    case EROFS:
        return name + " へのｱｸｾｽが拒否されました。";
    case ENOSPC:
    case EFBIG:
        return "ﾃﾞｨｽｸの空き容量が足りないため、" + name + " に書き込めません。";
    case ENAMETOOLONG:
        return name + " は名前が長すぎます。";
    default:
        return writing ? name + " に書き込めません。" : name + " を読み込めません。";
    }
}

// The message for an error raised while reading path.
std::string ReadErrorMessage(const CArchiveException& e, const std::string& path)
{
    // End of file gets the unexpected-format message and memory the open-failure one; only a file
    // error falls through to the errno-based text.
    switch (e.m_cause) {
    case CArchiveException::endOfFile:
        return kMsgUnexpectedFormat;
    case CArchiveException::memory:
        return kMsgOpenFailed;
    case CArchiveException::fileError:
        break;
    }
    return FileErrorMessage(path, e.m_nErrno, false);
}

bool HasExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // Only a dot after the last slash counts, and not as the name's first character: "dir.v/name"
    // and ".hidden" have no extension, "a/b.txt" has one.
    return dot != std::string::npos && dot > start;
}

} // namespace

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute is kept as given; otherwise "." and ".." parts are
    // resolved lexically, without looking at links.
    m_strPathName = ec ? path : full.lexically_normal().string();
    if (addToRecentFiles) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

std::string CDocument::GetTitle() const
{
    if (m_strPathName.empty())
        return kUntitledTitle;
    const std::size_t slash = m_strPathName.find_last_of('/');
    return slash == std::string::npos ? m_strPathName : m_strPathName.substr(slash + 1);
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
        // Running out of memory anywhere in OpenFile drops whatever was read so far.
        DeleteContents();
        AfxMessageBox(kMsgOpenFailed, kErrorBox);
        return OpenResult::Failed;
    }
}

CDocument::OpenResult CDocument::OpenFile(const std::string& path)
{
    int error = 0;
    std::uint64_t size = 0;
    // A file that cannot be opened leaves the current contents alone and answers NotOpened; every
    // later failure comes after DeleteContents and answers Failed or Rejected.
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    if (file == nullptr) {
        AfxMessageBox(FileErrorMessage(path, error, false), kErrorBox);
        return OpenResult::NotOpened;
    }

    DeleteContents();
    // The flag stays set on the Failed paths; only Rejected and Opened clear it again.
    SetModifiedFlag(true);
    CArchive ar(*file, CArchive::load, size);
    // An empty file skips Serialize, so the archive's outcome alone decides and the document stays
    // as DeleteContents left it.
    if (size > 0) {
        try {
            Serialize(ar);
        } catch (const CArchiveException& e) {
            // The file is released before the message box is shown.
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
    // A rejected file clears the path, and its message is shown as plain information rather than a
    // warning.
    if (ar.IsRejected()) {
        m_strPathName.clear();
        SetModifiedFlag(false);
        if (!ar.GetOutcomeMessage().empty())
            AfxMessageBox(ar.GetOutcomeMessage(), MB_OK);
        return OpenResult::Rejected;
    }
    SetModifiedFlag(false);
    // The path is recorded and added to the recent files only after a full read.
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
    // The whole document is serialized first: writing the file itself needs its size up front.
    std::vector<unsigned char> bytes;
    bool failed = false;
    try {
        CArchive ar(&bytes);
        Serialize(ar);
        // A rejected archive counts as a failure when saving, just like a failed one.
        failed = ar.IsFailed() || ar.IsRejected();
    } catch (const CArchiveException&) {
        failed = true;
    }
    if (failed) {
        AfxMessageBox(kMsgSaveFailed, kErrorBox);
        return false;
    }

    CFileSystem& fs = AfxGetFileSystem();
    int error = 0;
    // Through a link, dangling or not, the file it names is written, as through any other link.
    const std::string target = fs.ResolveLinks(path, &error);
    if (target.empty()) {
        AfxMessageBox(FileErrorMessage(path, error, true), kErrorBox);
        return false;
    }
    const CFileStatus status = fs.Status(target);
    // A regular file without write permission is refused with EACCES before CSaveFile is tried;
    // other kinds of target go on to CSaveFile.
    if (status.kind == CFileStatus::Kind::regular && !status.writable)
        error = EACCES;
    CSaveFile file(fs);
    // Each step runs only while error is still 0, so the first error is the one reported, and the
    // message names the path the user gave, not the link's target.
    if (error == 0)
        error = file.Open(target, bytes.size());
    if (error == 0)
        error = file.Write(bytes.data(), bytes.size());
    if (error == 0)
        error = file.Commit();
    if (error != 0) {
        AfxMessageBox(FileErrorMessage(path, error, true), kErrorBox);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // The answer is whether the caller may go on: Yes gives the result of the save, No allows it
    // without saving, and Cancel or any other answer stops it.
    switch (AfxMessageBox(GetTitle() + " への変更を保存しますか?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const std::string& path)
{
    std::string name = path;
    // An empty path asks for a name: the dialog suggests the current title in the dialog folder,
    // or the untitled title plus the template's extension for a new document. No dialog service, a
    // cancel or an empty choice answers false.
    if (name.empty()) {
        CFileDialogService* dialogs = AfxGetFileDialogService();
        if (dialogs == nullptr)
            return false;
        const std::string filterName
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterName) : "";
        const std::string extension
            = m_pDocTemplate != nullptr ? m_pDocTemplate->GetDocString(CSingleDocTemplate::filterExt) : "";
        const std::string suggested = AfxGetDialogFolder(m_strPathName) + "/"
            + (m_strPathName.empty() ? std::string(kUntitledTitle) + extension : GetTitle());
        std::optional<std::string> chosen
            = dialogs->GetSaveFileName(suggested, filterName, extension.empty() ? "" : "*" + extension);
        if (!chosen || chosen->empty())
            return false;
        AfxNoteDialogChoice(*chosen);
        name = *chosen;
        // The template's extension is added only when the chosen name has none, so "a/b" gets it
        // and "a/b.txt" keeps its own.
        if (!HasExtension(name))
            name += extension;
    }
    if (!OnSaveDocument(name))
        return false;
    // The path changes only after a successful save; a failed one keeps the old path.
    SetPathName(name, true);
    return true;
}

bool CDocument::DoFileSave()
{
    // A file that is read-only, or no longer there, is not saved over.
    if (!m_strPathName.empty()) {
        CFileSystem& fs = AfxGetFileSystem();
        int error = 0;
        const std::string target = fs.ResolveLinks(m_strPathName, &error);
        const CFileStatus status = target.empty() ? CFileStatus{} : fs.Status(target);
        // A writable regular file, or a target that is neither regular nor missing, is saved in
        // place. A read-only or missing file, or a link loop (whose empty target gives a default,
        // missing status), goes through the Save As dialog instead.
        if (status.kind == CFileStatus::Kind::other
            || (status.kind == CFileStatus::Kind::regular && status.writable))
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
    DoSave({});
}

bool CDocument::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    static const CommandEntry<CDocument> kCommands[] = {
        {ID_FILE_SAVE, &CDocument::OnFileSave, nullptr},
        {ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs, nullptr},
    };
    // The document's own table is tried first; ids it does not handle go to the base command
    // target.
    return DispatchCommand(this, kCommands, id, pCmdUI) || CCmdTarget::OnCmdMsg(id, pCmdUI);
}
