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

// Whether `device` names the system's printer.
bool IsOurPrinter(LPCSTR device);

// The file a document goes to: `output` when given, else a free name in
// <home>/Print made from the document name.
std::string OutputPathFor(LPCSTR output, LPCSTR docName);

} // namespace win32::print::detail
