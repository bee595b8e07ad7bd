/*
 * Holds the process-wide print service, null until set. Gives views a default first update that
 * repaints the whole window, and print preparation that fails without a service.
 */
#include "CView.h"

#include "CWnd.h"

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

void CView::OnInitialUpdate()
{
    if (m_pWnd != nullptr)
        m_pWnd->Invalidate(true);
}

bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    return g_printService != nullptr && g_printService->DoPreparePrinting(pInfo);
}
