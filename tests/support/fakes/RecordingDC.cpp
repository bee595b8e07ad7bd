/*
 * Appends each drawing call to m_calls and answers capability queries from a map; Fills and
 * Segments read m_calls back, filtered or paired, and the stream operators print calls as readable
 * text in test failures.
 */
#include "tests/support/fakes/RecordingDC.h"

std::ostream& operator<<(std::ostream& os, const DCCall& call)
{
    switch (call.kind) {
    case DCCall::Kind::FillSolidRect:
        // The colour prints as its three channels, as in RGB(255, 0, 0).
        return os << "FillSolidRect(" << call.rect.left << ", " << call.rect.top << ", " << call.rect.right
                  << ", " << call.rect.bottom << ", RGB(" << GetRValue(call.colour) << ", "
                  << GetGValue(call.colour) << ", " << GetBValue(call.colour) << "))";
    case DCCall::Kind::MoveTo:
        return os << "MoveTo(" << call.x << ", " << call.y << ")";
    case DCCall::Kind::LineTo:
        return os << "LineTo(" << call.x << ", " << call.y << ")";
    }
    // Reached only for a kind outside the enum, which prints nothing.
    return os;
}

std::ostream& operator<<(std::ostream& os, const DCSegment& segment)
{
    return os << "(" << segment.x1 << ", " << segment.y1 << ")-(" << segment.x2 << ", " << segment.y2 << ")";
}

RecordingDC::~RecordingDC()
{
    // FakeWnd sets this to lower its count of open client contexts.
    if (m_onRelease)
        m_onRelease();
}

void RecordingDC::FillSolidRect(const CRect& rect, COLORREF colour)
{
    m_calls.push_back(DCCall::Fill(rect, colour));
}

void RecordingDC::MoveTo(int x, int y)
{
    m_calls.push_back(DCCall::Move(x, y));
}

void RecordingDC::LineTo(int x, int y)
{
    m_calls.push_back(DCCall::Line(x, y));
}

int RecordingDC::GetDeviceCaps(int index) const
{
    const auto it = m_caps.find(index);
    return it == m_caps.end() ? 0 : it->second;
}

void RecordingDC::SetPrinterPage(
    int physicalWidth, int physicalHeight, int offsetX, int offsetY, int aspectX, int aspectY)
{
    // Setting a page also marks the context as printing; capabilities not named here still answer
    // 0.
    m_bPrinting = true;
    m_caps[PHYSICALWIDTH] = physicalWidth;
    m_caps[PHYSICALHEIGHT] = physicalHeight;
    m_caps[PHYSICALOFFSETX] = offsetX;
    m_caps[PHYSICALOFFSETY] = offsetY;
    m_caps[ASPECTX] = aspectX;
    m_caps[ASPECTY] = aspectY;
}

std::vector<DCCall> RecordingDC::Fills() const
{
    std::vector<DCCall> fills;
    for (const DCCall& call : m_calls) {
        if (call.kind == DCCall::Kind::FillSolidRect)
            fills.push_back(call);
    }
    return fills;
}

std::vector<DCSegment> RecordingDC::Segments() const
{
    std::vector<DCSegment> segments;
    // The pen starts at (0, 0), so a LineTo before any MoveTo starts from there.
    int x = 0;
    int y = 0;
    for (const DCCall& call : m_calls) {
        if (call.kind == DCCall::Kind::LineTo)
            segments.push_back({x, y, call.x, call.y});
        // Fills leave the pen where it is: MoveTo(1, 2), a fill, LineTo(5, 6) gives (1, 2)-(5, 6),
        // and a further LineTo(7, 8) gives (5, 6)-(7, 8).
        if (call.kind != DCCall::Kind::FillSolidRect) {
            x = call.x;
            y = call.y;
        }
    }
    return segments;
}
