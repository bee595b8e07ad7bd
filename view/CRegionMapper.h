#pragma once

#include "view/CCoordMapper.h"

// Maps a chosen rectangular region of the world onto the device rectangle.
class CRegionMapper : public CCoordMapper {
public:
    CRegionMapper() { CRegionMapper::SetRegion(0.0f, 0.0f, 1.0f, 1.0f); }
    CRegionMapper(const CRegionMapper&) = default;
    CRegionMapper& operator=(const CRegionMapper&) = default;
    ~CRegionMapper() override = default;

    // Sets the world size, then shows the whole world through the virtual SetRegion.
    void SetWorldSize(float width, float height) override;

    int WorldToDevX(float x) const override
    {
        return OffsetTrunc(m_nDevX,
            WorldToDevSpan(static_cast<double>(x) - m_fRegionX, m_nDevW, m_fRegionW, m_fDevPerUnitX));
    }
    int WorldToDevY(float y) const override
    {
        return OffsetTrunc(m_nDevY,
            WorldToDevSpan(static_cast<double>(y) - m_fRegionY, m_nDevH, m_fRegionH, m_fDevPerUnitY));
    }
    double DevToWorldX(int d) const override
    {
        return DevToWorldSpan(static_cast<double>(d) - m_nDevX, m_nDevW, m_fRegionW, m_fDevPerUnitX)
            + m_fRegionX;
    }
    double DevToWorldY(int d) const override
    {
        return DevToWorldSpan(static_cast<double>(d) - m_nDevY, m_nDevH, m_fRegionH, m_fDevPerUnitY)
            + m_fRegionY;
    }

    // Sets the shown region, in cells, spread over the device rectangle (no fixed pixels a unit).
    virtual void SetRegion(float x, float y, float width, float height);

    float m_fRegionX = 0.0f;
    float m_fRegionY = 0.0f;
    float m_fRegionW = 1.0f;
    float m_fRegionH = 1.0f;
    // Device pixels a world unit spans along each axis where a fit fixes it (an axis scrolled at
    // its minimum pitch); 0 where the device size spans the region's extent. A float extent holds
    // the device size over a pitch only to within a rounding, which would make a cell here and
    // there a pixel larger; the pitch itself keeps every cell of a whole pitch that many pixels.
    double m_fDevPerUnitX = 0.0;
    double m_fDevPerUnitY = 0.0;
};
