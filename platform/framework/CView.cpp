/*
 * Binds a view to its document's view list, repaints the window on updates and forwards the print
 * commands to one process-wide print service installed by the host. With no service installed, the
 * print commands do nothing and DoPreparePrinting answers false.
 */
#include "platform/framework/CView.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CWnd.h"

namespace {
CPrintService* g_printService = nullptr;
}

void AfxSetPrintService(CPrintService* service)
{
    g_printService = service;
}

CPrintService* AfxGetPrintService()
{
    return g_printService;
}

CView::~CView()
{
    SetDocument(nullptr);
}

void CView::SetDocument(CDocument* pDoc)
{
    // Returning early on the same document keeps AddView from being called twice for one view.
    if (m_pDocument == pDoc)
        return;
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    m_pDocument = pDoc;
    if (m_pDocument != nullptr)
        m_pDocument->AddView(this);
}

void CView::OnInitialUpdate()
{
    // No sender and hint 0 mean anything may have changed, so the base repaints everything.
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, const CObject*)
{
    if (m_pWnd != nullptr)
        m_pWnd->Invalidate(true);
}

bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    return g_printService != nullptr && g_printService->DoPreparePrinting(pInfo);
}

namespace {
const CommandEntry<CView> kViewCommands[] = {
    {ID_FILE_PRINT, &CView::OnFilePrint, nullptr},
    {ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect, nullptr},
    {ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview, nullptr},
};
} // namespace

bool CView::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    // The view's table comes first; commands it lacks fall through to CCmdTarget's own handling.
    return DispatchCommand(this, kViewCommands, id, pCmdUI) || CCmdTarget::OnCmdMsg(id, pCmdUI);
}

void CView::OnFilePrint()
{
    if (g_printService != nullptr)
        g_printService->PrintView(*this, false);
}

void CView::OnFilePrintDirect()
{
    if (g_printService != nullptr)
        g_printService->PrintView(*this, true);
}

void CView::OnFilePrintPreview()
{
    if (g_printService != nullptr)
        g_printService->PreviewView(*this);
}
