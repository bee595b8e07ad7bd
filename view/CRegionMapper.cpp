/*
 * Resizing the world shows all of it, and setting a region clears any fixed pitch so conversions
 * scale to the device size.
 */
#include "view/CRegionMapper.h"

void CRegionMapper::SetWorldSize(float width, float height)
{
    CCoordMapper::SetWorldSize(width, height);
    // A virtual call, so an override such as the scroll mapper's refit also runs.
    SetRegion(0.0f, 0.0f, width, height);
}

void CRegionMapper::SetRegion(float x, float y, float width, float height)
{
    m_fRegionX = x;
    m_fRegionY = y;
    m_fRegionW = width;
    m_fRegionH = height;
    m_fDevPerUnitX = 0.0;
    m_fDevPerUnitY = 0.0;
}
