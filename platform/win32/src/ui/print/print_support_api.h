#pragma once
// The boundary between the printer DC and print dialog (platform_win32ui) and
// Qt Print Support (the module libsorvik_printsupport.so, loaded with dlopen
// when printing first needs a system printer, the printer list or the print
// dialog). Only Qt's own types cross it: the module links Qt and the C++
// runtime and needs no symbol of the program. The DC paints with QPainter on
// the printer's QPagedPaintDevice (Qt GUI); what is the printer's own goes
// through these classes.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QWidget;

namespace print_support {

// Raised whenever a class below changes; the module refuses another.
constexpr int kInterfaceVersion = 1;
// The module's file (in the library folder beside the program's folder) and
// its one entry point: Module* sorvik_print_support(int version).
constexpr const char* kModuleFile = "libsorvik_printsupport.so";
constexpr const char* kEntryPoint = "sorvik_print_support";

// Where a printer's pages go (the values of QPrinter::OutputFormat).
enum Output : int { kNativeOutput = 0, kPdfOutput = 1 };
// The pages asked for (the values of QPrinter::PrintRange and
// QAbstractPrintDialog::PrintRange).
enum Range : int { kAllPages = 0, kSelection = 1, kPageRange = 2, kCurrentPage = 3 };
// What the print dialog offers (the values of
// QAbstractPrintDialog::PrintDialogOption).
enum DialogOption : unsigned {
    kOfferToFile = 0x1,
    kOfferSelection = 0x2,
    kOfferPageRange = 0x4,
    kOfferPageSize = 0x8,
    kOfferCollate = 0x10,
    kOfferCurrentPage = 0x40,
};

// One QPrinter (made at high resolution). Its calls are QPrinter's of the
// same names.
class Printer {
public:
    virtual ~Printer() = default;

    // The printer as a paint device, for QPainter (valid while this lives).
    virtual QPagedPaintDevice* Device() = 0;

    virtual void SetOutput(int output) = 0;
    virtual int GetOutput() const = 0;
    virtual void SetPrinterName(const QString& name) = 0;
    virtual QString PrinterName() const = 0;
    virtual bool IsValid() const = 0;
    virtual void SetOutputFileName(const QString& file) = 0;
    virtual QString OutputFileName() const = 0;
    virtual void SetResolution(int dpi) = 0;
    virtual void SetFullPage(bool on) = 0;
    virtual void SetDocName(const QString& name) = 0;
    virtual void SetCreator(const QString& creator) = 0;
    virtual void SetCopyCount(int copies) = 0;
    virtual int CopyCount() const = 0;
    virtual void SetCollateCopies(bool on) = 0;
    virtual bool CollateCopies() const = 0;
    virtual bool SetPageLayout(const QPageLayout& layout) = 0;
    virtual bool SetPageSize(const QPageSize& size) = 0;
    virtual bool SetPageOrientation(QPageLayout::Orientation orientation) = 0;
    virtual QPageLayout PageLayout() const = 0;
    virtual void SetPrintRange(int range) = 0;
    virtual int PrintRange() const = 0;
    virtual void SetFromTo(int from, int to) = 0;
    virtual int FromPage() const = 0;
    virtual int ToPage() const = 0;

    virtual bool NewPage() = 0;
    // Cancels the job (nothing is sent); true when it could.
    virtual bool Abort() = 0;
    // True when the printer's state is QPrinter::Error.
    virtual bool Failed() const = 0;
};

class Module {
public:
    // A new printer (the caller deletes it).
    virtual Printer* NewPrinter() = 0;
    // The system's printers (QPrinterInfo::availablePrinterNames).
    virtual QStringList PrinterNames() = 0;
    // Shows Qt's print dialog over `printer` (a child of `parent`, which may be
    // null) with the `options` (DialogOption bits) and, when `minPage` is not
    // 0, the page numbers `minPage`..`maxPage`. True when accepted, with the
    // chosen Range in `range`; the printer then holds the other choices.
    virtual bool RunPrintDialog(Printer& printer, QWidget* parent, unsigned options, int minPage, int maxPage,
                                int* range) = 0;

protected:
    ~Module() = default;
};

using EntryPoint = Module* (*)(int version);

} // namespace print_support
