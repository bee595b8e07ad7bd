// The backends of a POSIX desktop system: its file system, the folder registry below the user's
// configuration folder, the XDG desktop folders, the recovery copies in the user's state folder
// and the ending signals.

#include "platform/system/SystemServices.h"

#include "platform/posix/EndingSignals.h"
#include "platform/posix/FolderRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/RecoveryFolder.h"
#include "platform/posix/XdgDesktop.h"

#include <string>
#include <vector>

namespace {

// The keys that Gridwick writes, as folders below the registry's root folder. A registry folder
// that an earlier Gridwick kept at the earlier place and that holds nothing else is Gridwick's, and
// moves to the program's own folder at the first start; one that also holds keys of others stays
// where it is, untouched, and Gridwick starts at its own place.
const std::vector<std::string> kGridwickKeys{
    "HKEY_CURRENT_USER/Software/SAVOKI./Gridwick",
    "HKEY_CLASSES_ROOT/.gwk",
    "HKEY_CLASSES_ROOT/Gridwick.Document",
    "HKEY_CLASSES_ROOT/CLSID/{5B0D6F3A-7C1E-4E2B-9A64-3D2F8C1B7E90}",
};

} // namespace

CSystemServices CreateSystemServices()
{
    const std::string root = CFolderRegistry::DefaultRootFolder();
    MoveEarlierRegistryFolder(CFolderRegistry::EarlierRootFolder(), root, kGridwickKeys);
    return {
        std::make_shared<CPosixFileSystem>(),
        std::make_shared<CFolderRegistry>(root),
        std::make_shared<CXdgDesktop>(),
        std::make_shared<CRecoveryFolder>(),
        std::make_shared<CPosixEndingSignals>(),
    };
}
