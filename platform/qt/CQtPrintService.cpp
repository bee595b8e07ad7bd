#include "CQtPrintService.h"

#include "platform/AfxTypes.h"
#include "platform/Services.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>

#include <algorithm>

namespace {
const char kNoPrinter[] = "プリンタがインストールされていません。";
const char kCannotPrint[] = "印刷を開始できませんでした。";
} // namespace

CQtPrintService::CQtPrintService()
    : m_printer(QPrinter::HighResolution)
{
    m_printer.setFullPage(false);
}

bool CQtPrintService::SelectPrinter(const std::string& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return false;
    m_printer.setOutputFileName(QString());
    m_printer.setPrinterName(info.printerName());
    return true;
}

void CQtPrintService::SetPdfOutput(const std::string& path)
{
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(QString::fromStdString(path));
}

bool CQtPrintService::EnsurePrinter()
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        return true;
    if (m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty()
        && !QPrinterInfo::printerInfo(m_printer.printerName()).isNull())
        return true;
    // Without a printer Qt would write a PDF file with no name: say so instead.
    QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    if (fallback.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            fallback = printers.first();
    }
    if (fallback.isNull()) {
        AfxMessageBox(kNoPrinter, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_printer.setPrinterName(fallback.printerName());
    return true;
}

bool CQtPrintService::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return EnsurePrinter();
    if (m_printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        AfxMessageBox(kNoPrinter, MB_OK | MB_ICONWARNING);
        return false;
    }
    QPrintDialog dialog(&m_printer, m_pParent);
    dialog.setMinMax(pInfo->m_nMinPage, pInfo->m_nMaxPage);
    dialog.setFromTo(0, 0);
    return dialog.exec() == QDialog::Accepted;
}

void CQtPrintService::RunJob(
    CView& view, QPainter& painter, const CPrinterCaps& caps, CPrintInfo& info, QPagedPaintDevice* pages)
{
    CPainterDC dc(painter, caps);
    view.OnBeginPrinting(&dc, &info);
    // A view that leaves the last page open prints one page.
    const int last = info.m_nMaxPage == 0xFFFF ? info.m_nMinPage : info.m_nMaxPage;
    for (int page = info.m_nMinPage; page <= last; ++page) {
        if (page > info.m_nMinPage && pages != nullptr)
            pages->newPage();
        info.m_nCurPage = page;
        view.OnDraw(&dc);
    }
    view.OnEndPrinting(&dc, &info);
}

void CQtPrintService::PrintView(CView& view, bool direct)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!view.OnPreparePrinting(&info))
        return;
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        info.m_nMinPage = std::max(info.m_nMinPage, m_printer.fromPage());
        info.m_nMaxPage = std::min(info.m_nMaxPage, m_printer.toPage());
    }
    QPainter painter;
    if (info.m_nMinPage > info.m_nMaxPage || !painter.begin(&m_printer)) {
        AfxMessageBox(kCannotPrint, MB_OK | MB_ICONWARNING);
        return;
    }
    RunJob(view, painter, CPrinterCaps::FromPrinter(m_printer), info, &m_printer);
    painter.end();
}

void CQtPrintService::PreviewView(CView& view)
{
    CPrintInfo info;
    info.m_bPreview = true;
    if (!view.OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog dialog(&m_printer, m_pParent);
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&view, info](QPrinter* printer) {
            QPainter painter;
            if (!painter.begin(printer))
                return;
            CPrintInfo job = info;
            RunJob(view, painter, CPrinterCaps::FromPrinter(*printer), job, printer);
            painter.end();
        });
    dialog.exec();
}

void CQtPrintService::PrintSetup()
{
    if (!EnsurePrinter())
        return;
    QPageSetupDialog dialog(&m_printer, m_pParent);
    dialog.exec();
}
