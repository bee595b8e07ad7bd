#pragma once

#include "platform/framework/CDC.h"

#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

// One drawing call on a RecordingDC.
struct DCCall {
    enum class Kind { FillSolidRect, MoveTo, LineTo };

    Kind kind = Kind::FillSolidRect;
    CRect rect; // FillSolidRect only
    COLORREF colour = 0; // FillSolidRect only
    int x = 0; // MoveTo and LineTo only
    int y = 0;

    static DCCall Fill(const CRect& r, COLORREF c) { return {Kind::FillSolidRect, r, c, 0, 0}; }
    static DCCall Move(int px, int py) { return {Kind::MoveTo, {}, 0, px, py}; }
    static DCCall Line(int px, int py) { return {Kind::LineTo, {}, 0, px, py}; }

    bool operator==(const DCCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DCCall& call);

// A line as a move followed by a line: from (x1, y1) to (x2, y2).
struct DCSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool operator==(const DCSegment&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DCSegment& segment);

// A device context that draws nothing and records every FillSolidRect, MoveTo and LineTo in
// order. Its printing flag, device capabilities and window are set by the test.
class RecordingDC : public CDC {
public:
    RecordingDC() = default;
    explicit RecordingDC(CWnd* pWnd)
        : m_pWnd(pWnd)
    { }
    ~RecordingDC() override;

    void FillSolidRect(const CRect& rect, COLORREF colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    // The value set for index, or 0.
    int GetDeviceCaps(int index) const override;
    CWnd* GetWindow() const override { return m_pWnd; }

    void SetWindow(CWnd* pWnd) { m_pWnd = pWnd; }
    void SetDeviceCaps(int index, int value) { m_caps[index] = value; }
    // A printer page: physical size, both physical offsets and the aspect values.
    void SetPrinterPage(
        int physicalWidth, int physicalHeight, int offsetX, int offsetY, int aspectX, int aspectY);

    const std::vector<DCCall>& Calls() const { return m_calls; }
    // The FillSolidRect calls alone, in order.
    std::vector<DCCall> Fills() const;
    // Every LineTo with the point it starts from (the last MoveTo or LineTo), in order.
    std::vector<DCSegment> Segments() const;
    void Clear() { m_calls.clear(); }

    // Called once when the context is destroyed (a released client context).
    std::function<void()> m_onRelease;

private:
    CWnd* m_pWnd = nullptr;
    std::map<int, int> m_caps;
    std::vector<DCCall> m_calls;
};
