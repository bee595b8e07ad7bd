#pragma once

#include "platform/framework/CDialog.h"

#include <string>

class CWnd;

// The display settings dialog (template 131): minimum cell pitch per axis with an optional
// link between the two, the auto-update interval, cell borders and auto-update on focus loss.
// The caller fills the members, runs it modally and reads them back after IDOK.
class CDisplaySettingsDlg : public CDialog {
public:
    explicit CDisplaySettingsDlg(CWnd* pParent = nullptr);

    // Bounds of the two pitch sliders, in pixels.
    int m_nPitWMin;
    int m_nPitWMax;
    int m_nPitHMin;
    int m_nPitHMax;
    // Bounds of the interval slider; opening the dialog sets them to 100 and 10000 whatever
    // they held.
    int m_nTimeMin;
    int m_nTimeMax;
    // Horizontal and vertical minimum pitch in pixels (sliders 1002, 1003).
    int m_nPitW;
    int m_nPitH;
    // Auto-update interval in milliseconds (slider 1004).
    int m_nTime;
    // Check boxes 1009, 1011 and 1012: 0 or 1.
    int m_bLinkWH;
    int m_bCellLine;
    int m_bForceUpdate;

    void DoDataExchange(CDataExchange* pDX) override;
    // Clamps the pitches and the interval into their bounds, gives the sliders their ranges and
    // loads the controls; the link and the three text boxes wait for the sliders' first report.
    bool OnInitDialog() override;
    // Slider reports go to the handlers below, once the dialog has been set up.
    void OnControlNotify(int id, int code) override;

    // Each sets *pResult to 0: the slider draws itself as usual.
    // Reads all controls, shows the horizontal pitch and, while linked, moves the vertical
    // slider to it.
    void OnCustomDrawPitW(int code, int* pResult);
    // The same for the vertical pitch and the horizontal slider.
    void OnCustomDrawPitH(int code, int* pResult);
    // Takes the interval from its slider and shows it in seconds with one decimal.
    void OnCustomDrawTime(int code, int* pResult);

private:
    // False until OnInitDialog has loaded the controls with their final ranges: the reports
    // that loading sets off would otherwise read half-loaded controls.
    bool m_bControlsReady = false;
};

// Milliseconds as seconds with one decimal and a full stop ("1.3" for 1250): the value of the
// double ms / 1000 rounded to tenths, where only an exact tie rounds up (away from zero).
std::string FormatIntervalSeconds(int ms);
