#include "RemoveUserData.h"

#include "RemoveDesktopData.h"
#include "RemoveRegistryData.h"
#include "platform/RecoveryStore.h"

bool RemoveUserData(CRegistry& registry, CXdgDesktop& desktop, CRecoveryStore& recovery)
{
    const bool desktopRemoved = RemoveDesktopData(desktop, registry);
    const bool recoveryRemoved = recovery.RemoveAll();
    RemoveRegistryData(registry);
    return desktopRemoved && recoveryRemoved && !IsRegistryDataLeft(registry);
}
