#include "uninstall/RemoveUserData.h"

#include "uninstall/RemoveDesktopData.h"
#include "uninstall/RemoveRegistryData.h"

bool RemoveUserData(CRegistry& registry, CDesktopIntegration& desktop)
{
    const bool desktopRemoved = RemoveDesktopData(desktop);
    RemoveRegistryData(registry);
    return desktopRemoved && !IsRegistryDataLeft(registry);
}
