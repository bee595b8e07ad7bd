#include "FileSystem.h"

#include "posix/PosixFileSystem.h"

namespace {

CFileSystem* g_pFileSystem = nullptr;

} // namespace

CFileSystem& AfxGetFileSystem()
{
    static CPosixFileSystem system;
    return g_pFileSystem != nullptr ? *g_pFileSystem : system;
}

CFileSystem*& AfxFileSystemHook()
{
    return g_pFileSystem;
}
