#pragma once

#include "platform/qt/CPainterDC.h"

#include "platform/framework/CView.h"

#include <QString>

#include <QPageSize>
#include <QPointer>
#include <QPrinter>

#include <memory>
#include <string>

class CDocument;
class QLocale;
class QPagedPaintDevice;
class QPainter;
class QWidget;

// Printing, print preview and print setup with one printer setup (high resolution, the page's
// printable area) shared by all three for the life of the application. Qt's PDF output is the
// printer that is always there: with no printer installed, the print dialog offers it, and
// preview and print setup work on it; only direct printing, which asks nobody, says that no
// printer is installed. Each job is named after the view's document: the document's title is
// the job's name and the PDF's Title, and PDF output goes to the file JobPdfPath names unless
// SetPdfOutput chose one.
class CQtPrintService : public CPrintService {
public:
    CQtPrintService();
    ~CQtPrintService() override;

    // Dialogs open over parent; null leaves them without one.
    void SetDialogParent(QWidget* parent) { m_pParent = parent; }

    // The print dialog, its page range from the job's first to its last page; or, for direct
    // printing and preview, the current printer, falling back to the system's default one.
    // Direct printing with no printer installed says so and answers false; the dialog and the
    // preview fall back to PDF output.
    bool DoPreparePrinting(CPrintInfo* pInfo) override;
    void PrintView(CView& view, bool direct) override;
    // The preview shows one page, or two when the application's stored preview page count is 2
    // or more; a page count the user switches to becomes the application's new count.
    void PreviewView(CView& view) override;
    // The page setup dialog on the shared printer.
    void PrintSetup() override;

    // Makes the installed printer called name the current one; false, changing nothing, when
    // there is none. With no printer installed at all it changes nothing and answers true: the
    // direct print that follows then says that no printer is installed.
    bool SelectPrinter(const std::string& name) override;
    // Sends every job into the PDF file at path instead of a printer.
    void SetPdfOutput(const std::string& path);

    // The PDF file of a job on pDoc: its title, without the extension of its document type, with
    // ".pdf", in its file's folder, or in the working folder while it is untitled or its folder
    // is gone. Untitled without a document.
    static QString JobPdfPath(const CDocument* pDoc);

    QPrinter& GetPrinter() { return Printer(); }

    // The paper of PDF output without a printer: Letter where locale measures in US units,
    // otherwise A4.
    static QPageSize::PageSizeId PaperForLocale(const QLocale& locale);

    // Runs the pages of a prepared job on view: OnBeginPrinting, OnDraw for each page from the
    // first to the last page the job allows, OnEndPrinting. pages starts each page after the
    // first; with null every page draws over the same surface.
    static void RunJob(
        CView& view, QPainter& painter, const CPrinterCaps& caps, CPrintInfo& info, QPagedPaintDevice* pages);

private:
    // The printer, made on first use: setting one up loads the system's print support and asks
    // it for its printers, which start-up need not wait for.
    QPrinter& Printer();
    // Whether the printer prints into a named file or onto an installed printer, choosing the
    // default (or else the first) installed printer when it names none that exists.
    bool HasOutput();
    // Direct printing: HasOutput, or the message that no printer is installed.
    bool EnsurePrinter();
    // Dialogs and preview: HasOutput, or else PDF output on the locale's paper. The paper is
    // chosen once, so that what print setup chose afterwards stays.
    void EnsurePrinterOrPdf();
    // Names the job after view's document; its PDF output goes to the document's PDF file.
    void NameJob(const CView& view);
    // Points PDF output at the job's file, unless SetPdfOutput chose one.
    void AimPdfOutputAtJob();

    std::unique_ptr<QPrinter> m_pPrinter;
    QPointer<QWidget> m_pParent;
    bool m_bPdfPaperChosen = false;
    // Set by SetPdfOutput: every job goes to that file.
    bool m_bPdfFileFixed = false;
    // The PDF file of the last job named; empty before the first.
    QString m_strJobPdfPath;
};
