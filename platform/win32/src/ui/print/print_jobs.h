#pragma once
// Printer settings as the print layer uses them (shared by the DC side and the
// dialog side). Not a public header.
#include "win32/print.h"

#include <string>

namespace win32::print::detail {

// One page as a printer DC sees it.
struct PageSpec {
    int dpi = 600;
    int orientation = DMORIENT_PORTRAIT;
    double widthMm = 210;    // as oriented
    double heightMm = 297;
    int widthPx = 4961;
    int heightPx = 7016;
};

// The page of a DEVMODE (null: the defaults).
PageSpec SpecFrom(const DEVMODE* dm);

// Whether `device` names a printer of this system: "PDF" (documents written
// to PDF files) or one of the system's printers (CUPS, listed by Qt Print
// Support: none when its module does not load).
bool IsOurPrinter(LPCSTR device);
bool IsPdfPrinter(LPCSTR device);
bool IsSystemPrinter(LPCSTR device);

// The file a document goes to: `output` when given, else a free name in
// <home>/Print made from the document name.
std::string OutputPathFor(LPCSTR output, LPCSTR docName);

} // namespace win32::print::detail

namespace print_support {
class Printer;
}

namespace win32::print {

// The print dialog's side: settings blocks onto a printer of Qt Print
// Support's module, and the choices made in the dialog back into the blocks
// (a new DEVNAMES and DEVMODE; "print to file" is the "PDF" printer with the
// file as its port). `range` is the dialog's print_support::Range.
void ApplyToPrinter(const PRINTDLG& pd, print_support::Printer& printer);
BOOL TakeFromPrinter(const print_support::Printer& printer, int range, PRINTDLG& pd);

} // namespace win32::print
