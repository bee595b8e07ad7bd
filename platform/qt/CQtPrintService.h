#pragma once

#include "CPainterDC.h"

#include "platform/CView.h"

#include <QPointer>
#include <QPrinter>

#include <string>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// Printing, print preview and print setup with one printer setup (high resolution, the page's
// printable area) shared by all three for the life of the application.
class CQtPrintService : public CPrintService {
public:
    CQtPrintService();

    // Dialogs open over parent; null leaves them without one.
    void SetDialogParent(QWidget* parent) { m_pParent = parent; }

    // Print dialog; or, for direct printing and preview, the current printer, falling back to the
    // system's default one. With no printer installed it says so and answers false.
    bool DoPreparePrinting(CPrintInfo* pInfo) override;
    void PrintView(CView& view, bool direct) override;
    void PreviewView(CView& view) override;
    // The page setup dialog on the shared printer.
    void PrintSetup() override;

    // Makes the installed printer called name the current one; false, changing nothing, when
    // there is none.
    bool SelectPrinter(const std::string& name) override;
    // Sends every job into the PDF file at path instead of a printer.
    void SetPdfOutput(const std::string& path);

    QPrinter& GetPrinter() { return m_printer; }

    // Runs the pages of a prepared job on view: OnBeginPrinting, OnDraw for each page from the
    // first to the last page the job allows, OnEndPrinting. pages starts each page after the
    // first; with null every page draws over the same surface.
    static void RunJob(
        CView& view, QPainter& painter, const CPrinterCaps& caps, CPrintInfo& info, QPagedPaintDevice* pages);

private:
    // Whether the printer would print onto a real printer or a named file; otherwise tries the
    // default printer, and reports that none is installed when that fails too.
    bool EnsurePrinter();

    QPrinter m_printer;
    QPointer<QWidget> m_pParent;
};
