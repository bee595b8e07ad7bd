// The backends of a POSIX desktop system: its file system, the folder registry below the user's
// configuration folder and the XDG desktop folders.

#include "platform/system/SystemServices.h"

#include "platform/posix/FolderRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/XdgDesktop.h"

CSystemServices CreateSystemServices()
{
    return {
        std::make_shared<CPosixFileSystem>(),
        std::make_shared<CFolderRegistry>(CFolderRegistry::DefaultRootFolder()),
        std::make_shared<CXdgDesktop>(),
    };
}
