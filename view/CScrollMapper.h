#pragma once

#include "view/CRegionMapper.h"

// Shows a window of the region: a scroll offset and a visible extent. Each axis shows the whole
// region when one pitch unit then spans at least the minimum pitch in pixels; otherwise the
// visible extent shrinks until it does, and the axis's scroll bar (range 0..1000) is shown.
class CScrollMapper : public CRegionMapper {
public:
    CScrollMapper() = default;
    CScrollMapper(const CScrollMapper&) = default;
    CScrollMapper& operator=(const CScrollMapper&) = default;
    ~CScrollMapper() override = default;

    // Takes the device rectangle and, from its window, the pixel ratio as the base does, then
    // refits.
    void AttachDC(CDC* pDC) override;

    int WorldToDevX(float x) const override
    {
        return OffsetTrunc(m_nDevX,
            WorldToDevSpan(static_cast<double>(x) - (static_cast<double>(m_fRegionX) + m_fScrollX), m_nDevW,
                m_fViewW, m_fDevPerUnitX));
    }
    int WorldToDevY(float y) const override
    {
        return OffsetTrunc(m_nDevY,
            WorldToDevSpan(static_cast<double>(y) - (static_cast<double>(m_fRegionY) + m_fScrollY), m_nDevH,
                m_fViewH, m_fDevPerUnitY));
    }
    double DevToWorldX(int d) const override
    {
        return (static_cast<double>(m_fRegionX) + m_fScrollX)
            + DevToWorldSpan(static_cast<double>(d) - m_nDevX, m_nDevW, m_fViewW, m_fDevPerUnitX);
    }
    double DevToWorldY(int d) const override
    {
        return (static_cast<double>(m_fRegionY) + m_fScrollY)
            + DevToWorldSpan(static_cast<double>(d) - m_nDevY, m_nDevH, m_fViewH, m_fDevPerUnitY);
    }

    // Sets the region as the base does, then refits.
    void SetRegion(float x, float y, float width, float height) override;

    // With a window: applies the stored pitch units and minimum pitches to both axes. Without
    // one (a printing copy): shows the whole region with offsets 0 and touches no scroll bar.
    virtual void Refit();

    // Records the pitch unit (world length) and the minimum pitch (logical pixels) of an axis;
    // with a window, also fits the axis: shows or hides its scroll bar and keeps the bar's
    // relative place. On a scaled screen one pitch unit spans pitch x m_fPixelRatio device pixels;
    // on a scrolled axis it spans exactly that (m_fDevPerUnitX or Y).
    virtual void SetMinPitchW(float unit, int pitch);
    virtual void SetMinPitchH(float unit, int pitch);

    // The visible window as a region mapper with this mapper's device rectangle, context and
    // window; its conversions equal this mapper's own.
    CRegionMapper GetViewRegion() const;

    // Offset of the visible window from the region's top-left corner, in cells.
    float m_fScrollX = 0.0f;
    float m_fScrollY = 0.0f;
    // Visible extent, in cells.
    float m_fViewW = 1.0f;
    float m_fViewH = 1.0f;
    // Pitch units: the world length that must span at least the minimum pitch; also the
    // line-scroll step.
    float m_fUnitW = 0.0f;
    float m_fUnitH = 0.0f;
    // Minimum size of one pitch unit, in logical pixels.
    int m_nMinPitW = 0;
    int m_nMinPitH = 0;
    // Device pixels per logical pixel of the window last attached; 1 without a window.
    double m_fPixelRatio = 1.0;

private:
    // The fit of one axis; bar is SB_HORZ or SB_VERT.
    void FitAxis(int bar, float unit, int pitch, float regionSize, int devSize, float& view, float& scroll,
        double& devPerUnit);
};

// The board view's mapper. It gets the board size at the view's initial update, its window at
// every paint and click, and its pitches when the view applies the minimum pitch.
extern CScrollMapper theBoardMapper;
