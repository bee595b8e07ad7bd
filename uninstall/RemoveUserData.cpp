#include "RemoveUserData.h"

#include "RemoveRegistryData.h"

bool RemoveUserData(CRegistry& registry)
{
    RemoveRegistryData(registry);
    return !IsRegistryDataLeft(registry);
}
