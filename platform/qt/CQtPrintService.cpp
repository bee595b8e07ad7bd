#include "CQtPrintService.h"

#include "platform/AfxTypes.h"
#include "platform/CDocument.h"
#include "platform/CSingleDocTemplate.h"
#include "platform/CWinApp.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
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
    if (QPrinterInfo::availablePrinters().isEmpty())
        return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(name));
    if (info.isNull())
        return false;
    m_printer.setOutputFileName(QString());
    m_printer.setPrinterName(info.printerName());
    return true;
}

void CQtPrintService::SetPdfOutput(const std::string& path)
{
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(PathToQt(path));
    m_bPdfFileFixed = true;
}

QString CQtPrintService::JobPdfPath(const CDocument* pDoc)
{
    QString name = ToQt(pDoc != nullptr ? pDoc->GetTitle() : CDocument::kUntitledTitle);
    const CSingleDocTemplate* docTemplate = pDoc != nullptr ? pDoc->GetDocTemplate() : nullptr;
    const QString extension
        = docTemplate != nullptr ? ToQt(docTemplate->GetDocString(CSingleDocTemplate::filterExt)) : QString();
    if (!extension.isEmpty() && name.size() > extension.size()
        && name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    name += QStringLiteral(".pdf");
    QString folder = QDir::currentPath();
    if (pDoc != nullptr && !pDoc->GetPathName().empty()) {
        const QFileInfo file(PathToQt(pDoc->GetPathName()));
        if (file.absoluteDir().exists())
            folder = file.absolutePath();
    }
    return QDir(folder).filePath(name);
}

void CQtPrintService::NameJob(const CView& view)
{
    const CDocument* pDoc = view.GetDocument();
    m_printer.setDocName(ToQt(pDoc != nullptr ? pDoc->GetTitle() : CDocument::kUntitledTitle));
    m_strJobPdfPath = JobPdfPath(pDoc);
}

void CQtPrintService::AimPdfOutputAtJob()
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_bPdfFileFixed && !m_strJobPdfPath.isEmpty())
        m_printer.setOutputFileName(m_strJobPdfPath);
}

QPageSize::PageSizeId CQtPrintService::PaperForLocale(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

bool CQtPrintService::HasOutput()
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        return true;
    if (m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty()
        && !QPrinterInfo::printerInfo(m_printer.printerName()).isNull())
        return true;
    QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    if (fallback.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            fallback = printers.first();
    }
    if (fallback.isNull())
        return false;
    m_printer.setPrinterName(fallback.printerName());
    return true;
}

bool CQtPrintService::EnsurePrinter()
{
    // Without a printer Qt would write a PDF file with no name: say so instead.
    if (HasOutput()) {
        AimPdfOutputAtJob();
        return true;
    }
    AfxMessageBox(kNoPrinter, MB_OK | MB_ICONWARNING);
    return false;
}

void CQtPrintService::EnsurePrinterOrPdf()
{
    if (!HasOutput()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        if (!m_bPdfPaperChosen) {
            m_printer.setPageSize(QPageSize(PaperForLocale(QLocale())));
            m_bPdfPaperChosen = true;
        }
    }
    AimPdfOutputAtJob();
}

bool CQtPrintService::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bDirect)
        return EnsurePrinter();
    EnsurePrinterOrPdf();
    if (pInfo->m_bPreview)
        return true;
    QPrintDialog dialog(&m_printer, m_pParent);
    dialog.setMinMax(pInfo->m_nMinPage, pInfo->m_nMaxPage);
    dialog.setFromTo(pInfo->m_nMinPage, pInfo->m_nMaxPage);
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
    NameJob(view);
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
    NameJob(view);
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

    // The dialog's own one-page and two-page buttons: it opens on one page, so the two-page
    // button is pressed for a stored count of 2 or more; what the user presses is stored.
    QAction* onePage = dialog.findChild<QAction*>(QStringLiteral("singleModeAction"));
    QAction* twoPages = dialog.findChild<QAction*>(QStringLiteral("facingModeAction"));
    CWinApp* app = AfxGetApp();
    if (onePage != nullptr && twoPages != nullptr) {
        if (app != nullptr && app->m_nNumPreviewPages >= 2)
            twoPages->trigger();
        if (app != nullptr) {
            QObject::connect(onePage, &QAction::triggered, &dialog, [app] { app->m_nNumPreviewPages = 1; });
            QObject::connect(twoPages, &QAction::triggered, &dialog, [app] { app->m_nNumPreviewPages = 2; });
        }
    }
    dialog.exec();
}

void CQtPrintService::PrintSetup()
{
    EnsurePrinterOrPdf();
    QPageSetupDialog dialog(&m_printer, m_pParent);
    dialog.exec();
}
