#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/CCmdTarget.h"

#include <string>

class CDC;
class CDocument;
class CObject;
class CWnd;

// What a print job tells the view: the page range and whether the print dialog is skipped.
struct CPrintInfo {
    bool m_bDirect = false; // print on the current printer without the print dialog
    bool m_bPreview = false; // print preview
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
    int m_nCurPage = 1;

    void SetMaxPage(int page) { m_nMaxPage = page; }
};

class CView;

// Printing for views. The Qt host installs the real one, sharing one printer setup between
// print, preview and print setup; without one every job is cancelled.
class CPrintService {
public:
    virtual ~CPrintService() = default;
    // Prepares a job: the print dialog, or the current printer for direct printing and preview;
    // false cancels.
    virtual bool DoPreparePrinting(CPrintInfo* pInfo) = 0;
    // Runs a job on view: OnPreparePrinting, OnBeginPrinting, OnDraw for each page with a printing
    // context, OnEndPrinting.
    virtual void PrintView(CView& view, bool direct) = 0;
    virtual void PreviewView(CView& view) = 0;
    // The printer setup dialog.
    virtual void PrintSetup() = 0;
    // Makes the printer named printerName the current printer of later jobs (the "pt" start);
    // false, changing nothing, when there is no such printer. A service may answer true with no
    // printer installed at all, leaving it to the job to say so.
    virtual bool SelectPrinter(const std::string& /*printerName*/) { return false; }
};
void AfxSetPrintService(CPrintService* service);
CPrintService* AfxGetPrintService();

// A document's view. The host creates the window, attaches it and forwards input to the
// handlers below; the view reaches its window only through the CWnd interface.
class CView : public CCmdTarget {
public:
    CView() = default;
    // Leaves its document's views.
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // The window and document this view works with; both owned elsewhere. The window is detached
    // (null) before it goes away, so a view that lent it to others takes it back here.
    virtual void AttachWindow(CWnd* pWnd) { m_pWnd = pWnd; }
    CWnd* GetWnd() const { return m_pWnd; }
    // Joins pDoc's views (leaving the previous document's), so that its changes reach OnUpdate.
    void SetDocument(CDocument* pDoc);
    CDocument* GetDocument() const { return m_pDocument; }

    // Draws into pDC: the window's paint, the printed page or the preview.
    virtual void OnDraw(CDC* pDC) = 0;

    // After a new or opened document: OnUpdate with no sender and no hint.
    virtual void OnInitialUpdate();
    // The document changed: pSender is the view that made the change (or null), lHint and pHint
    // say what changed in the document's own terms (0 and null: anything). The base invalidates
    // the whole view with erasing.
    virtual void OnUpdate(CView* pSender, long lHint, const CObject* pHint);

    // Printing: one job is OnPreparePrinting, OnBeginPrinting, OnDraw per page, OnEndPrinting.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) { }
    virtual void OnEndPrinting(CDC*, CPrintInfo*) { }
    bool DoPreparePrinting(CPrintInfo* pInfo);

    // The print commands (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW) go to the
    // installed print service.
    bool OnCmdMsg(unsigned id, CCmdUI* pCmdUI) override;
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // Input forwarded by the host. flags are the modifier keys; points in client coordinates.
    virtual void OnHScroll(unsigned /*code*/, unsigned /*pos*/) { }
    virtual void OnVScroll(unsigned /*code*/, unsigned /*pos*/) { }
    virtual void OnLButtonDown(unsigned /*flags*/, CPoint /*point*/) { }
    virtual void OnLButtonDblClk(unsigned /*flags*/, CPoint /*point*/) { }
    virtual void OnRButtonDown(unsigned /*flags*/, CPoint /*point*/) { }
    virtual void OnRButtonDblClk(unsigned /*flags*/, CPoint /*point*/) { }
    virtual void OnTimer(unsigned /*id*/) { }
    virtual void OnKillFocus() { }

protected:
    CWnd* m_pWnd = nullptr;
    CDocument* m_pDocument = nullptr;
};
