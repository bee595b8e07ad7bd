/*
 * Runs the display settings dialog. On opening, it clamps the caller's pitches and interval into
 * their bounds, gives the three sliders those ranges and loads every control from the members.
 * Slider reports then pass through kNotifyMap to one handler per slider, which shows the value
 * beside it and, for the pitches, moves the other pitch slider to the same value while they are
 * linked. FormatIntervalSeconds builds the text shown for the interval.
 */
#include "view/CDisplaySettingsDlg.h"

#include "res/Resource.h"

#include <cmath>

namespace {

// The interval slider's bounds, whatever the caller set.
constexpr int kTimeMin = 100;
constexpr int kTimeMax = 10000;

// The lower bound first, then the upper one, which wins when the bounds are crossed.
void Clamp(int& value, int minValue, int maxValue)
{
    if (value < minValue)
        value = minValue;
    if (value > maxValue)
        value = maxValue;
}

// Which handler takes the reports of which slider.
struct NotifyEntry {
    int id;
    void (CDisplaySettingsDlg::*handler)(int code, int* pResult);
};

const NotifyEntry kNotifyMap[] = {
    {IDC_PIT_W, &CDisplaySettingsDlg::OnCustomDrawPitW},
    {IDC_PIT_H, &CDisplaySettingsDlg::OnCustomDrawPitH},
    {IDC_TIME, &CDisplaySettingsDlg::OnCustomDrawTime},
};

} // namespace

CDisplaySettingsDlg::CDisplaySettingsDlg(CWnd* pParent)
    : CDialog(IDD_DISPLAY_SETTINGS, pParent)
    , m_nPitWMin(0)
    , m_nPitWMax(100)
    , m_nPitHMin(0)
    , m_nPitHMax(100)
    , m_nTimeMin(100)
    , m_nTimeMax(10000)
    , m_nPitW(0)
    , m_nPitH(0)
    , m_nTime(0)
    , m_bLinkWH(0)
    , m_bCellLine(0)
    , m_bForceUpdate(0)
{ }

void CDisplaySettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Slider(pDX, IDC_PIT_W, m_nPitW);
    DDX_Slider(pDX, IDC_PIT_H, m_nPitH);
    DDX_Slider(pDX, IDC_TIME, m_nTime);
    DDX_Check(pDX, IDC_LINK_WH, m_bLinkWH);
    DDX_Check(pDX, IDC_DRAW_CELL_LINE, m_bCellLine);
    DDX_Check(pDX, IDC_FORCE_AUTO_UPDATE, m_bForceUpdate);
}

bool CDisplaySettingsDlg::OnInitDialog()
{
    m_bControlsReady = false;
    // The sliders still have their default range here.
    CDialog::OnInitDialog();

    // Clamped before the ranges are set and the controls are loaded, so each member already holds
    // a position its slider can take.
    Clamp(m_nPitW, m_nPitWMin, m_nPitWMax);
    Clamp(m_nPitH, m_nPitHMin, m_nPitHMax);
    if (m_pDlgWnd != nullptr) {
        m_pDlgWnd->SetSliderRange(IDC_PIT_W, m_nPitWMin, m_nPitWMax, true);
        m_pDlgWnd->SetSliderRange(IDC_PIT_H, m_nPitHMin, m_nPitHMax, true);
    }

    m_nTimeMin = kTimeMin;
    m_nTimeMax = kTimeMax;
    Clamp(m_nTime, m_nTimeMin, m_nTimeMax);
    if (m_pDlgWnd != nullptr)
        m_pDlgWnd->SetSliderRange(IDC_TIME, m_nTimeMin, m_nTimeMax, true);

    // Runs only after all three ranges are set, so no loaded position meets a slider's default
    // range.
    UpdateData(false);
    m_bControlsReady = true;
    return true;
}

void CDisplaySettingsDlg::OnControlNotify(int id, int code)
{
    // Only slider-changed reports get through, and only once OnInitDialog has finished loading the
    // controls.
    if (!m_bControlsReady || m_pDlgWnd == nullptr || code != kSliderChanged)
        return;
    for (const NotifyEntry& entry : kNotifyMap) {
        if (entry.id == id) {
            // The handlers' result is not used here.
            int result = 0;
            (this->*entry.handler)(code, &result);
            return;
        }
    }
}

void CDisplaySettingsDlg::OnCustomDrawPitW(int, int* pResult)
{
    // Reading every control also refreshes m_bLinkWH, so the link follows the check box as it is
    // now.
    UpdateData(true);
    m_pDlgWnd->SetDlgItemText(IDC_PIT_W_TEXT, std::to_string(m_nPitW));
    if (m_bLinkWH)
        m_pDlgWnd->SetSliderPos(IDC_PIT_H, m_nPitW, true);
    *pResult = 0;
}

void CDisplaySettingsDlg::OnCustomDrawPitH(int, int* pResult)
{
    UpdateData(true);
    m_pDlgWnd->SetDlgItemText(IDC_PIT_H_TEXT, std::to_string(m_nPitH));
    if (m_bLinkWH)
        m_pDlgWnd->SetSliderPos(IDC_PIT_W, m_nPitH, true);
    *pResult = 0;
}

void CDisplaySettingsDlg::OnCustomDrawTime(int, int* pResult)
{
    // Only this slider is read, so the other members keep their values.
    m_nTime = m_pDlgWnd->GetSliderPos(IDC_TIME);
    m_pDlgWnd->SetDlgItemText(IDC_TIME_TEXT, FormatIntervalSeconds(m_nTime));
    *pResult = 0;
}

std::string FormatIntervalSeconds(int ms)
{
    const bool negative = ms < 0;
    // Widened before negating, so the most negative int still has a magnitude.
    const long long magnitude = negative ? -static_cast<long long>(ms) : ms;
    long long tenths = magnitude / 100;
    const long long rest = magnitude % 100;
    // For example, 1260 gives 12 tenths and a rest of 60, so it becomes 13 tenths: "1.3".
    if (rest > 50) {
        ++tenths;
    } else if (rest == 50) {
        // Only odd multiples of 250 milliseconds make a double that is exactly the tie. Any
        // other double lies a little below or above it; the sign of seconds * 1000 - ms,
        // computed with a single rounding, tells which.
        if (magnitude % 500 == 250) {
            // For example, 1250 gives 12 tenths and a rest of 50, and 1250 % 500 == 250, so it
            // becomes 13 tenths: "1.3".
            ++tenths;
        } else {
            const double seconds = static_cast<double>(magnitude) / 1000.0;
            if (std::fma(seconds, 1000.0, -static_cast<double>(magnitude)) > 0.0)
                ++tenths;
        }
    }
    return (negative ? "-" : "") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
