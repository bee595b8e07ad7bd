#include "RemoveUserData.h"

#include "RemoveDesktopData.h"
#include "RemoveRegistryData.h"

bool RemoveUserData(CRegistry& registry, CXdgDesktop& desktop)
{
    const bool desktopRemoved = RemoveDesktopData(desktop, registry);
    RemoveRegistryData(registry);
    return desktopRemoved && !IsRegistryDataLeft(registry);
}
