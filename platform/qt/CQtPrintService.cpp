/*
 * Drives printing, print preview and page setup for views through one lazily made QPrinter that
 * lives as long as the service. PrintView and PreviewView first name the job through NameJob, then
 * let the view prepare its page range, then paint it with RunJob. DoPreparePrinting, which the
 * view reaches while it prepares, makes sure output exists. Direct printing needs an installed
 * printer; the dialog and the preview fall back to PDF output. PDF output goes to the job's file
 * unless SetPdfOutput fixed one.
 */
#include "platform/qt/CQtPrintService.h"

#include "platform/framework/AfxRes.h"
#include "platform/framework/AfxTypes.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CSingleDocTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Services.h"
#include "platform/framework/StringTable.h"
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

namespace { } // namespace

CQtPrintService::CQtPrintService() = default;

CQtPrintService::~CQtPrintService() = default;

QPrinter& CQtPrintService::Printer()
{
    // Margins are kept (setFullPage(false)), so painting starts at the printable area's corner.
    if (m_pPrinter == nullptr) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setFullPage(false);
    }
    return *m_pPrinter;
}

bool CQtPrintService::SelectPrinter(const std::string& name)
{
    // With no printers at all there is nothing to select; EnsurePrinter reports that later.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(name));
    if (info.isNull())
        return false;
    // Clears any PDF file name first, so the job goes to the named printer and not into a file.
    Printer().setOutputFileName(QString());
    Printer().setPrinterName(info.printerName());
    return true;
}

void CQtPrintService::SetPdfOutput(const std::string& path)
{
    Printer().setOutputFormat(QPrinter::PdfFormat);
    Printer().setOutputFileName(PathToQt(path));
    // From now on AimPdfOutputAtJob leaves this file in place for every job.
    m_bPdfFileFixed = true;
}

QString CQtPrintService::JobPdfPath(const CDocument* pDoc)
{
    QString name = ToQt(pDoc != nullptr ? pDoc->GetTitle() : CDocument::UntitledTitle());
    const CSingleDocTemplate* docTemplate = pDoc != nullptr ? pDoc->GetDocTemplate() : nullptr;
    const QString extension
        = docTemplate != nullptr ? ToQt(docTemplate->GetDocString(CSingleDocTemplate::filterExt)) : QString();
    // For a title "game.gwk" and extension ".gwk" the name becomes "game", then "game.pdf". A
    // title that is only the extension keeps it, so the name is never just ".pdf".
    if (!extension.isEmpty() && name.size() > extension.size()
        && name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    name += QStringLiteral(".pdf");
    QString folder = QDir::currentPath();
    if (pDoc != nullptr && !pDoc->GetPathName().empty()) {
        const QFileInfo file(PathToQt(pDoc->GetPathName()));
        // A saved document whose folder was removed falls back to the working folder.
        if (file.absoluteDir().exists())
            folder = file.absolutePath();
    }
    return QDir(folder).filePath(name);
}

void CQtPrintService::NameJob(const CView& view)
{
    const CDocument* pDoc = view.GetDocument();
    Printer().setDocName(ToQt(pDoc != nullptr ? pDoc->GetTitle() : CDocument::UntitledTitle()));
    m_strJobPdfPath = JobPdfPath(pDoc);
}

void CQtPrintService::AimPdfOutputAtJob()
{
    // Only PDF output takes the job's file; a native printer job keeps no file name.
    if (Printer().outputFormat() == QPrinter::PdfFormat && !m_bPdfFileFixed && !m_strJobPdfPath.isEmpty())
        Printer().setOutputFileName(m_strJobPdfPath);
}

QPageSize::PageSizeId CQtPrintService::PaperForLocale(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

bool CQtPrintService::HasOutput()
{
    if (Printer().outputFormat() == QPrinter::PdfFormat && !Printer().outputFileName().isEmpty())
        return true;
    // A printer name that is no longer installed does not count and falls through to the default.
    if (Printer().outputFormat() == QPrinter::NativeFormat && !Printer().printerName().isEmpty()
        && !QPrinterInfo::printerInfo(Printer().printerName()).isNull())
        return true;
    // Neither a file nor a valid printer: the system default, else the first listed printer,
    // becomes current.
    QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    if (fallback.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            fallback = printers.first();
    }
    if (fallback.isNull())
        return false;
    Printer().setPrinterName(fallback.printerName());
    return true;
}

bool CQtPrintService::EnsurePrinter()
{
    // Without a printer Qt would write a PDF file with no name: say so instead.
    if (HasOutput()) {
        AimPdfOutputAtJob();
        return true;
    }
    AfxMessageBox(LoadString(AFX_IDP_NO_PRINTER), MB_OK | MB_ICONWARNING);
    return false;
}

void CQtPrintService::EnsurePrinterOrPdf()
{
    if (!HasOutput()) {
        Printer().setOutputFormat(QPrinter::PdfFormat);
        // Without this flag every later job would reset the paper to the locale's, undoing a size
        // chosen in page setup.
        if (!m_bPdfPaperChosen) {
            Printer().setPageSize(QPageSize(PaperForLocale(QLocale())));
            m_bPdfPaperChosen = true;
        }
    }
    AimPdfOutputAtJob();
}

bool CQtPrintService::DoPreparePrinting(CPrintInfo* pInfo)
{
    // Direct printing shows no dialog and never falls back to PDF.
    if (pInfo->m_bDirect)
        return EnsurePrinter();
    EnsurePrinterOrPdf();
    // The preview dialog opens later in PreviewView, so no print dialog here.
    if (pInfo->m_bPreview)
        return true;
    QPrintDialog dialog(&Printer(), m_pParent);
    // The user can pick pages only inside the view's range; the dialog starts with the whole
    // range.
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
        // The first page is already open once the painter begins; each later one needs its own.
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
    // A page range picked in the print dialog narrows the view's range. For a view range 1–5 and a
    // dialog range 3–9 the job prints 3–5.
    if (Printer().printRange() == QPrinter::PageRange && Printer().fromPage() > 0) {
        info.m_nMinPage = std::max(info.m_nMinPage, Printer().fromPage());
        info.m_nMaxPage = std::min(info.m_nMaxPage, Printer().toPage());
    }
    QPainter painter;
    // A range left empty by that narrowing counts as a failure to start, just like a printer that
    // will not open.
    if (info.m_nMinPage > info.m_nMaxPage || !painter.begin(&Printer())) {
        AfxMessageBox(LoadString(AFX_IDP_FAILED_TO_START_PRINT), MB_OK | MB_ICONWARNING);
        return;
    }
    RunJob(view, painter, CPrinterCaps::FromPrinter(Printer()), info, &Printer());
    painter.end();
}

void CQtPrintService::PreviewView(CView& view)
{
    CPrintInfo info;
    info.m_bPreview = true;
    NameJob(view);
    if (!view.OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog dialog(&Printer(), m_pParent);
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
        // Triggered before the connections exist, so opening in two-page mode does not write the
        // stored count again.
        if (app != nullptr && app->m_nNumPreviewPages >= 2)
            twoPages->trigger();
        if (app != nullptr) {
            QObject::connect(onePage, &QAction::triggered, &dialog, [app] { app->m_nNumPreviewPages = 1; });
            QObject::connect(twoPages, &QAction::triggered, &dialog, [app] { app->m_nNumPreviewPages = 2; });
        }
    }
    // The lambdas are connected with the dialog as context, so they go away with it when exec
    // returns.
    dialog.exec();
}

void CQtPrintService::PrintSetup()
{
    EnsurePrinterOrPdf();
    QPageSetupDialog dialog(&Printer(), m_pParent);
    dialog.exec();
}
