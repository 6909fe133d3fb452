// Qt Print Support behind the print layer's interface: printers (QPrinter),
// the system's printer list (QPrinterInfo) and Qt's print dialog
// (QPrintDialog).
//
// This file is the module loaded on first use; it reaches the program only
// through the interface in print_support_api.h.
#include "print_support_api.h"

#include <QAbstractPrintDialog>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

using print_support::Module;

// The interface's values are Qt's.
constexpr bool Same(int ours, int qt) { return ours == qt; }
// Values cross the interface as plain ints and are cast straight to Qt's enums, with no
// translation table. A value that drifted from Qt's would select another format silently, so it
// stops the build here instead.
static_assert(Same(print_support::kNativeOutput, QPrinter::NativeFormat) &&
              Same(print_support::kPdfOutput, QPrinter::PdfFormat));
// SetPrintRange casts to this enum and PrintRange returns it as an int, so both directions depend
// on these four being equal.
static_assert(Same(print_support::kAllPages, QPrinter::AllPages) && Same(print_support::kSelection, QPrinter::Selection) &&
              Same(print_support::kPageRange, QPrinter::PageRange) &&
              Same(print_support::kCurrentPage, QPrinter::CurrentPage));
// The dialog has a range enum of its own. Checking the same constants against it lets
// RunPrintDialog hand back the dialog's value unchanged, and the caller can pass that on to
// SetPrintRange.
static_assert(Same(print_support::kAllPages, QAbstractPrintDialog::AllPages) &&
              Same(print_support::kSelection, QAbstractPrintDialog::Selection) &&
              Same(print_support::kPageRange, QAbstractPrintDialog::PageRange) &&
              Same(print_support::kCurrentPage, QAbstractPrintDialog::CurrentPage));
// These are bits, not a sequence: a caller ors them together, and RunPrintDialog casts the whole
// sum to Qt's option flags.
static_assert(Same(print_support::kOfferToFile, QAbstractPrintDialog::PrintToFile) &&
              Same(print_support::kOfferSelection, QAbstractPrintDialog::PrintSelection) &&
              Same(print_support::kOfferPageRange, QAbstractPrintDialog::PrintPageRange) &&
              Same(print_support::kOfferPageSize, QAbstractPrintDialog::PrintShowPageSize) &&
              Same(print_support::kOfferCollate, QAbstractPrintDialog::PrintCollateCopies) &&
              Same(print_support::kOfferCurrentPage, QAbstractPrintDialog::PrintCurrentPage));

// Holds one QPrinter and forwards to it, keeping no settings of its own, so what the getters
// return is Qt's current state. RunPrintDialog casts back to this class, so any printer given to
// it must be one that NewPrinter made.
class Printer final : public print_support::Printer {
public:
    QPrinter printer{QPrinter::HighResolution};

    // The device lives inside this object: it must not be deleted by the caller or used after the
    // printer is gone.
    QPagedPaintDevice* Device() override { return &printer; }

    void SetOutput(int output) override { printer.setOutputFormat(static_cast<QPrinter::OutputFormat>(output)); }
    int GetOutput() const override { return printer.outputFormat(); }
    void SetPrinterName(const QString& name) override { printer.setPrinterName(name); }
    QString PrinterName() const override { return printer.printerName(); }
    bool IsValid() const override { return printer.isValid(); }
    void SetOutputFileName(const QString& file) override { printer.setOutputFileName(file); }
    QString OutputFileName() const override { return printer.outputFileName(); }
    void SetResolution(int dpi) override { printer.setResolution(dpi); }
    void SetFullPage(bool on) override { printer.setFullPage(on); }
    void SetDocName(const QString& name) override { printer.setDocName(name); }
    void SetCreator(const QString& creator) override { printer.setCreator(creator); }
    void SetCopyCount(int copies) override { printer.setCopyCount(copies); }
    int CopyCount() const override { return printer.copyCount(); }
    void SetCollateCopies(bool on) override { printer.setCollateCopies(on); }
    bool CollateCopies() const override { return printer.collateCopies(); }
    // False means Qt did not take the layout; PageLayout() then tells what is really in force.
    bool SetPageLayout(const QPageLayout& layout) override { return printer.setPageLayout(layout); }
    bool SetPageSize(const QPageSize& size) override { return printer.setPageSize(size); }
    bool SetPageOrientation(QPageLayout::Orientation orientation) override {
        return printer.setPageOrientation(orientation);
    }
    QPageLayout PageLayout() const override { return printer.pageLayout(); }
    void SetPrintRange(int range) override { printer.setPrintRange(static_cast<QPrinter::PrintRange>(range)); }
    int PrintRange() const override { return printer.printRange(); }
    void SetFromTo(int from, int to) override { printer.setFromTo(from, to); }
    int FromPage() const override { return printer.fromPage(); }
    int ToPage() const override { return printer.toPage(); }

    bool NewPage() override { return printer.newPage(); }
    bool Abort() override { return printer.abort(); }
    // Covers the error state alone; a job that was aborted has a different state and gives false.
    bool Failed() const override { return printer.printerState() == QPrinter::Error; }
};

class PrintSupport final : public Module {
public:
    // No reference is kept here, so the caller owns the new printer.
    print_support::Printer* NewPrinter() override { return new Printer; }

    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }

    bool RunPrintDialog(print_support::Printer& printer, QWidget* parent, unsigned options, int minPage, int maxPage,
                        int* range) override {
        // The dialog works directly on the caller's QPrinter, so choices made in it are found
        // there afterwards through the getters. The cast is unchecked.
        QPrintDialog dlg(&static_cast<Printer&>(printer).printer, parent);
        dlg.setOptions(QAbstractPrintDialog::PrintDialogOptions(static_cast<int>(options)));
        // A minPage of 0 means no limits are set; 1 and 12 restrict the page fields to 1 through
        // 12.
        if (minPage)
            dlg.setMinMax(minPage, maxPage);
        // exec() blocks in a nested event loop until the dialog closes. On cancel *range keeps
        // whatever the caller had in it.
        if (dlg.exec() != QDialog::Accepted)
            return false;
        if (range)
            *range = dlg.printRange();
        return true;
    }
};

} // namespace

// The module's entry point. C linkage keeps the symbol's name unmangled and default visibility
// keeps it exported, so it can be looked up by name. A caller built against another interface
// version gets null rather than an object whose virtual functions may not line up.
extern "C" __attribute__((visibility("default"))) Module* sorvik_print_support(int version) {
    if (version != print_support::kInterfaceVersion)
        return nullptr;
    // One object serves all calls and belongs to the module; the caller must not delete it.
    static PrintSupport module;
    return &module;
}
