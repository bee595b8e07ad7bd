/*
 * AfxGetFileSystem prefers the hooked file system over the application's; with neither, it reports
 * the missing service through AfxServiceMissing.
 */
#include "platform/FileSystem.h"

#include "platform/CWinApp.h"

namespace {

CFileSystem* g_pFileSystem = nullptr;

} // namespace

CFileSystem& AfxGetFileSystem()
{
    if (g_pFileSystem != nullptr)
        return *g_pFileSystem;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        AfxServiceMissing("file system");
    return app->GetFileSystem();
}

CFileSystem*& AfxFileSystemHook()
{
    return g_pFileSystem;
}
