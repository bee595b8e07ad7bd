/*
 * Runs the desktop, recovery and registry removals in turn, none skipped, and combines their
 * results. Registry success is judged by checking the keys again afterwards.
 */
#include "uninstall/RemoveUserData.h"

#include "platform/system/RecoveryStore.h"
#include "uninstall/RemoveDesktopData.h"
#include "uninstall/RemoveRegistryData.h"

bool RemoveUserData(CRegistry& registry, CDesktopIntegration& desktop, CRecoveryStore& recovery)
{
    // This must run before RemoveRegistryData, because the recorded folder list lives under the
    // profile key that it deletes.
    const bool desktopRemoved = RemoveDesktopData(desktop, registry);
    const bool recoveryRemoved = recovery.RemoveAll();
    RemoveRegistryData(registry);
    return desktopRemoved && recoveryRemoved && !IsRegistryDataLeft(registry);
}
