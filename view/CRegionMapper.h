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
        return OffsetTrunc(m_nDevX, (static_cast<double>(x) - m_fRegionX) * m_nDevW / m_fRegionW);
    }
    int WorldToDevY(float y) const override
    {
        return OffsetTrunc(m_nDevY, (static_cast<double>(y) - m_fRegionY) * m_nDevH / m_fRegionH);
    }
    double DevToWorldX(int d) const override
    {
        return m_fRegionW * (static_cast<double>(d) - m_nDevX) / m_nDevW + m_fRegionX;
    }
    double DevToWorldY(int d) const override
    {
        return m_fRegionH * (static_cast<double>(d) - m_nDevY) / m_nDevH + m_fRegionY;
    }

    // Sets the shown region, in cells.
    virtual void SetRegion(float x, float y, float width, float height);

    float m_fRegionX = 0.0f;
    float m_fRegionY = 0.0f;
    float m_fRegionW = 1.0f;
    float m_fRegionH = 1.0f;
};
