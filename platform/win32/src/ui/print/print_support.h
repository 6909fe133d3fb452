#pragma once
// Qt Print Support for the printer DC and the print dialog, loaded from its
// module (libsorvik_printsupport.so in the library folder beside the
// program's folder) when first needed: by a system printer, the printer list
// or the print dialog. The "PDF" printer and previews never need it. Not a
// public header.
#include "print/print_support_api.h"

#include <string>

namespace win32::print::detail {

// The module, loaded on the first call (from any thread); null when it is
// missing or does not load (the reason is logged once and kept in `why`).
print_support::Module* PrintSupport(std::string* why = nullptr);

// The module's file: "../lib/libsorvik_printsupport.so" from the running
// program's folder.
std::string PrintSupportPath();

// Tests: the next load takes the module at `path` (empty: the usual one);
// allowed only while no module has been loaded.
bool UsePrintSupport(const std::string& path);

} // namespace win32::print::detail
