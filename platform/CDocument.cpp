#include "CDocument.h"

#include "AfxRes.h"
#include "AfxTypes.h"
#include "CArchive.h"
#include "CWinApp.h"
#include "Services.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFilterName = "Gridwick ﾌｧｲﾙ (*.gwk)";
constexpr const char* kFilterPattern = "*.gwk";
constexpr const char* kDefaultExtension = ".gwk";
constexpr const char* kUntitled = "無題";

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
        return name + " は通常のﾌｧｲﾙではありません。";
    case ENOENT:
        return writing ? name + " の保存先のﾌｫﾙﾀﾞが見つかりません。" : name + " が見つかりません。";
    case EACCES:
    case EPERM:
    case EROFS:
        return name + " へのｱｸｾｽが拒否されました。";
    case ENOSPC:
    case EDQUOT:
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
    return dot != std::string::npos && dot > start;
}

// Files are created with the usual mode for new files: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    m_strPathName = ec ? path : full.lexically_normal().string();
    if (addToRecentFiles) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

std::string CDocument::GetTitle() const
{
    if (m_strPathName.empty())
        return kUntitled;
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
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        AfxMessageBox(FileErrorMessage(path, errno, false), kErrorBox);
        return OpenResult::NotOpened;
    }
    struct stat st { };
    const bool measured = ::fstat(fd, &st) == 0;
    if (!measured || !S_ISREG(st.st_mode)) {
        const int error = measured ? 0 : errno;
        ::close(fd);
        AfxMessageBox(FileErrorMessage(path, error, false), kErrorBox);
        return OpenResult::NotOpened;
    }

    DeleteContents();
    SetModifiedFlag(true);
    CArchive ar(fd, CArchive::load, static_cast<std::uint64_t>(st.st_size));
    if (st.st_size > 0) {
        try {
            Serialize(ar);
        } catch (const CArchiveException& e) {
            ::close(fd);
            DeleteContents();
            AfxMessageBox(ReadErrorMessage(e, path), kErrorBox);
            return OpenResult::Failed;
        }
    }
    ::close(fd);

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
    // Save through a link into the file it points to, not over the link.
    std::string target = path;
    struct stat st { };
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        AfxMessageBox(FileErrorMessage(path, 0, true), kErrorBox);
        return false;
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();

    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        AfxMessageBox(FileErrorMessage(path, errno, true), kErrorBox);
        return false;
    }

    int error = 0;
    bool failed = false;
    if (::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0) {
        CArchive ar(fd, CArchive::store);
        try {
            Serialize(ar);
            ar.Flush();
        } catch (const CArchiveException& e) {
            if (e.m_cause == CArchiveException::fileError)
                error = e.m_nErrno;
            else
                failed = true;
        }
        if (ar.IsFailed() || ar.IsRejected())
            failed = true;
    }
    if (error == 0 && !failed && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0 && !failed)
        error = errno;
    if (error == 0 && !failed && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0 || failed) {
        ::unlink(temp.c_str());
        AfxMessageBox(failed ? std::string(kMsgSaveFailed) : FileErrorMessage(path, error, true), kErrorBox);
        return false;
    }
    SetModifiedFlag(false);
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

bool CDocument::DoSave(const std::string& path)
{
    std::string name = path;
    if (name.empty()) {
        CFileDialogService* dialogs = AfxGetFileDialogService();
        if (dialogs == nullptr)
            return false;
        const std::string suggested
            = m_strPathName.empty() ? std::string(kUntitled) + kDefaultExtension : m_strPathName;
        std::optional<std::string> chosen = dialogs->GetSaveFileName(suggested, kFilterName, kFilterPattern);
        if (!chosen || chosen->empty())
            return false;
        name = *chosen;
        if (!HasExtension(name))
            name += kDefaultExtension;
    }
    if (!OnSaveDocument(name))
        return false;
    SetPathName(name, true);
    return true;
}

bool CDocument::DoFileSave()
{
    return DoSave(m_strPathName);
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
    return DispatchCommand(this, kCommands, id, pCmdUI) || CCmdTarget::OnCmdMsg(id, pCmdUI);
}
