#include "SaveFile.h"

#include <cerrno>

CSaveFile::CSaveFile(CFileSystem& fs)
    : m_fs(fs)
{ }

CSaveFile::~CSaveFile()
{
    Discard();
}

void CSaveFile::Discard()
{
    if (m_pFile != nullptr) {
        m_pFile->Close();
        m_pFile.reset();
    }
    if (!m_strTemp.empty()) {
        m_fs.Remove(m_strTemp);
        m_strTemp.clear();
    }
}

int CSaveFile::Open(const std::string& target, std::uint64_t size)
{
    Discard();
    m_strTarget = target;
    m_nWritten = 0;
    m_bInPlace = false;
    const CFileStatus status = m_fs.Status(target);
    if (status.kind == CFileStatus::Kind::other)
        return EISDIR;
    const bool exists = status.kind == CFileStatus::Kind::regular;
    m_nOldSize = status.size;

    int error = 0;
    // A rename would give the file a new identity: other links keep the old contents, and the
    // file would become the saver's.
    const bool keepIdentity = exists && (status.links > 1 || !status.ownedByUser);
    if (!keepIdentity) {
        const std::size_t slash = target.find_last_of('/');
        const std::string folder
            = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
        const unsigned mode = exists ? status.mode : m_fs.NewFileMode();
        m_pFile = m_fs.CreateUnique(folder, kTempPrefix, kTempSuffix, mode, &m_strTemp, &error);
        if (m_pFile != nullptr)
            return 0;
        m_strTemp.clear();
        // Without a new file beside it, a file that exists can still be written itself.
        if (!exists)
            return error;
    }

    m_pFile = m_fs.OpenWrite(target, &error);
    if (m_pFile == nullptr)
        return error == 0 ? EISDIR : error;
    m_bInPlace = true;
    error = m_pFile->Reserve(size);
    if (error != 0) {
        // The reservation may have grown the file before it ran out of room.
        m_pFile->Truncate(m_nOldSize);
        m_pFile->Close();
        m_pFile.reset();
    }
    return error;
}

int CSaveFile::Write(const void* p, std::size_t size)
{
    if (m_pFile == nullptr)
        return EBADF;
    const int error = m_pFile->Write(p, size);
    if (error == 0)
        m_nWritten += size;
    return error;
}

int CSaveFile::Commit()
{
    if (m_pFile == nullptr)
        return EBADF;
    int error = m_bInPlace ? m_pFile->Truncate(m_nWritten) : 0;
    if (error == 0)
        error = m_pFile->Sync();
    const int closeError = m_pFile->Close();
    m_pFile.reset();
    if (error == 0)
        error = closeError;
    if (error == 0 && !m_bInPlace)
        error = m_fs.Rename(m_strTemp, m_strTarget);
    if (error == 0)
        m_strTemp.clear();
    Discard();
    return error;
}
