#include "view/CScrollMapper.h"

#include "platform/framework/CWnd.h"

CScrollMapper theBoardMapper;

void CScrollMapper::AttachDC(CDC* pDC)
{
    CRegionMapper::AttachDC(pDC);
    // A ratio that is not a positive finite number counts as an unscaled screen.
    const double ratio = m_pWnd != nullptr ? m_pWnd->GetPixelRatio() : 1.0;
    m_fPixelRatio = ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
    Refit();
}

void CScrollMapper::SetRegion(float x, float y, float width, float height)
{
    CRegionMapper::SetRegion(x, y, width, height);
    Refit();
}

void CScrollMapper::Refit()
{
    if (m_pWnd != nullptr) {
        SetMinPitchW(m_fUnitW, m_nMinPitW);
        SetMinPitchH(m_fUnitH, m_nMinPitH);
        return;
    }
    m_fScrollX = 0.0f;
    m_fScrollY = 0.0f;
    m_fViewW = m_fRegionW;
    m_fViewH = m_fRegionH;
    m_fDevPerUnitX = 0.0;
    m_fDevPerUnitY = 0.0;
}

void CScrollMapper::SetMinPitchW(float unit, int pitch)
{
    m_fUnitW = unit;
    m_nMinPitW = pitch;
    if (m_pWnd != nullptr)
        FitAxis(SB_HORZ, unit, pitch, m_fRegionW, m_nDevW, m_fViewW, m_fScrollX, m_fDevPerUnitX);
}

void CScrollMapper::SetMinPitchH(float unit, int pitch)
{
    m_fUnitH = unit;
    m_nMinPitH = pitch;
    if (m_pWnd != nullptr)
        FitAxis(SB_VERT, unit, pitch, m_fRegionH, m_nDevH, m_fViewH, m_fScrollY, m_fDevPerUnitY);
}

void CScrollMapper::FitAxis(int bar, float unit, int pitch, float regionSize, int devSize, float& view,
    float& scroll, double& devPerUnit)
{
    // The world length that pitch logical pixels cover when the whole region is shown. A device
    // size of 0 gives an infinite or NaN need, which does not fit.
    const float need = ToFloat(static_cast<double>(pitch) * m_fPixelRatio * regionSize / devSize);
    const float oldRange = ToFloat(static_cast<double>(regionSize) - view);
    if (unit >= need) {
        scroll = 0.0f;
        view = regionSize;
        devPerUnit = 0.0;
        m_pWnd->ShowScrollBar(bar, false);
        return;
    }
    const double position = oldRange > 0.0f ? scroll / static_cast<double>(oldRange) : 0.0;
    view = ToFloat(static_cast<double>(unit) * regionSize / need);
    // The visible extent is the device size over the pitch to within its float rounding; the
    // conversions take the pitch itself.
    const double perUnit = pitch * m_fPixelRatio / unit;
    devPerUnit = perUnit > 0.0 && std::isfinite(perUnit) ? perUnit : 0.0;
    const float newRange = ToFloat(static_cast<double>(regionSize) - view);
    scroll = ToFloat(position * newRange);
    if (scroll < 0.0f || std::isnan(scroll))
        scroll = 0.0f;
    if (scroll > newRange)
        scroll = newRange;
    m_pWnd->ShowScrollBar(bar, true);
    m_pWnd->EnableScrollBar(bar, ESB_ENABLE_BOTH);
    m_pWnd->SetScrollRange(bar, 0, 1000, false);
    m_pWnd->SetScrollPos(bar, ScrollPosFromOffset(scroll, newRange), true);
}

CRegionMapper CScrollMapper::GetViewRegion() const
{
    CRegionMapper region;
    static_cast<CCoordMapper&>(region) = static_cast<const CCoordMapper&>(*this);
    region.CRegionMapper::SetRegion(ToFloat(static_cast<double>(m_fRegionX) + m_fScrollX),
        ToFloat(static_cast<double>(m_fRegionY) + m_fScrollY), m_fViewW, m_fViewH);
    region.m_fDevPerUnitX = m_fDevPerUnitX;
    region.m_fDevPerUnitY = m_fDevPerUnitY;
    return region;
}
