// The backends of a POSIX desktop system: its file system, the folder registry below the user's
// configuration folder, the XDG desktop folders, the recovery copies in the user's state folder
// and the ending signals.

#include "platform/SystemServices.h"

#include "platform/posix/EndingSignals.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"

CSystemServices CreateSystemServices()
{
    return {
        std::make_shared<CPosixFileSystem>(),
        std::make_shared<CFolderRegistry>(CFolderRegistry::DefaultRootFolder()),
        std::make_shared<CXdgDesktop>(),
        std::make_shared<CRecoveryFolder>(),
        std::make_shared<CPosixEndingSignals>(),
    };
}
