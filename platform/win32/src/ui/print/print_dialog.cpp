// PrintDlg through a responder or the real print dialog (Qt's, listing the
// system's printers and printing to a PDF file; Qt Print Support's module,
// print_support.h), the settings blocks, the default printer and the
// application's printer settings.
#include "print/print_jobs.h"
#include "print/print_support.h"

#include "core/wndcore.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"

#include <QPageLayout>
#include <QPageSize>
#include <QWidget>

#include <algorithm>
#include <memory>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace win32::print {

namespace {

// One code per thread, so dialogs on different threads do not overwrite each other's result.
thread_local DWORD t_extError = 0;

// Guards the responder and the application's two settings blocks. It is not recursive, so PrintDlg
// must not be called with it held.
std::mutex& Mu() {
    static auto* m = new std::mutex;
    return *m;
}

PrintDlgResponder& Responder() {
    static auto* r = new PrintDlgResponder;
    return *r;
}

const char kDriver[] = "winspool";
const char kPort[] = "FILE:";

// Packs the header and three zero-terminated strings into one movable block, with offsets in bytes
// from its start. With an 8-byte DEVNAMES and the defaults, the driver is at 8, the device at 8 +
// 9 = 17, the port at 17 + 4 = 21 and the total is 27. The caller owns the handle.
HGLOBAL NewDevNames(const char* device = PdfPrinterName(), const char* port = kPort) {
    size_t head = sizeof(DEVNAMES);
    size_t total = head + sizeof kDriver + std::strlen(device) + 1 + std::strlen(port) + 1;
    HGLOBAL h = GlobalAlloc(GHND, total);
    if (!h)
        return nullptr;
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(h));
    char* base = reinterpret_cast<char*>(dn);
    dn->wDriverOffset = static_cast<WORD>(head);
    std::memcpy(base + head, kDriver, sizeof kDriver);
    dn->wDeviceOffset = static_cast<WORD>(head + sizeof kDriver);
    std::memcpy(base + dn->wDeviceOffset, device, std::strlen(device) + 1);
    dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + std::strlen(device) + 1);
    std::memcpy(base + dn->wOutputOffset, port, std::strlen(port) + 1);
    dn->wDefault = DN_DEFAULTPRN;
    GlobalUnlock(h);
    return h;
}

// Returns a block the caller owns, holding the default settings, or null when memory runs out.
HGLOBAL NewDevMode() {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODE));
    if (!h)
        return nullptr;
    DefaultDevMode(*static_cast<DEVMODE*>(GlobalLock(h)));
    GlobalUnlock(h);
    return h;
}

// A name of a DEVNAMES block (at the given offset field), or empty.
std::string NameOf(HGLOBAL devNames, WORD DEVNAMES::*field) {
    if (!devNames || GlobalSize(devNames) < sizeof(DEVNAMES))
        return std::string();
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    SIZE_T size = GlobalSize(devNames);
    std::string out;
    // The offset comes from the caller's block, so it is checked against the block's size, and the
    // search for the terminator stops at the block's end. An unterminated name is cut there.
    if (dn && dn->*field < size) {
        const char* p = reinterpret_cast<const char*>(dn) + dn->*field;
        out.assign(p, strnlen(p, size - dn->*field));
    }
    GlobalUnlock(devNames);
    return out;
}

std::string DeviceOf(HGLOBAL devNames) { return NameOf(devNames, &DEVNAMES::wDeviceOffset); }
std::string OutputOf(HGLOBAL devNames) { return NameOf(devNames, &DEVNAMES::wOutputOffset); }

struct PaperName {
    short dm;
    QPageSize::PageSizeId qt;
};
// B4 and B5 are the JIS sizes, 257 x 364 and 182 x 257 mm, as SpecFrom has them; Qt's plain B4 and
// B5 are the smaller ISO sheets. The table is read in both directions, so each code and each Qt
// size may appear once.
constexpr PaperName kPapers[] = {
    {DMPAPER_A4, QPageSize::A4},         {DMPAPER_A3, QPageSize::A3},         {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal},   {DMPAPER_B4, QPageSize::JisB4},
    {DMPAPER_B5, QPageSize::JisB5},
};

QWidget* OwnerPeerOf(HWND owner) {
    if (!owner)
        return nullptr;
    // The owner may be a child control, so the dialog is attached to the widget of its top-level
    // window. Null is a valid answer and means a dialog without a parent.
    HWND top = GetAncestor(owner, GA_ROOT);
    std::lock_guard lk(win32ui::TreeLock());
    win32ui::WindowRec* r = win32ui::Lookup(top);
    return r ? r->peer.data() : nullptr;
}

// Records why the dialog failed. PrintDlg clears the code first, so FALSE with a code of 0 tells
// the caller that the user cancelled.
BOOL DlgFail(DWORD ext) {
    t_extError = ext;
    return FALSE;
}

// Shows Qt's print dialog (on the user-interface thread) over the settings.
// Without Qt Print Support's module there is no printer to choose: it fails
// as with no printer (PDERR_NODEFAULTPRN).
BOOL ShowRealPrintDialog(PRINTDLG& pd) {
    print_support::Module* support = detail::PrintSupport();
    if (!support)
        return DlgFail(PDERR_NODEFAULTPRN);
    BOOL ok = FALSE;
    // The call waits for the lambda to finish, which is why it may capture pd and ok by reference.
    win32ui::RunOnUiThreadAndWait([&] {
        std::unique_ptr<print_support::Printer> printer(support->NewPrinter());
        ApplyToPrinter(pd, *printer);
        unsigned opts = print_support::kOfferPageSize | print_support::kOfferCollate;
        if (!(pd.Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)))
            opts |= print_support::kOfferToFile;
        // A setup dialog chooses the printer and paper, so page range and selection are left out
        // there whatever the other flags say.
        if (!(pd.Flags & PD_NOPAGENUMS) && !(pd.Flags & PD_PRINTSETUP))
            opts |= print_support::kOfferPageRange;
        if (!(pd.Flags & PD_NOSELECTION) && !(pd.Flags & PD_PRINTSETUP))
            opts |= print_support::kOfferSelection;
        if (pd.Flags & PD_CURRENTPAGE)
            opts |= print_support::kOfferCurrentPage;
        int minPage = 0, maxPage = 0;
        // Both limits at zero mean no limits. Otherwise they are put in order: 0 and 10 become 1
        // to 10, and 5 and 3 become 5 to 5.
        if (pd.nMinPage || pd.nMaxPage) {
            minPage = std::max<int>(1, pd.nMinPage);
            maxPage = std::max<int>(minPage, pd.nMaxPage);
        }
        int range = print_support::kAllPages;
        // On cancel pd keeps its settings, since they are written back by TakeFromPrinter alone.
        if (!support->RunPrintDialog(*printer, OwnerPeerOf(pd.hwndOwner), opts, minPage, maxPage, &range))
            return;
        ok = TakeFromPrinter(*printer, range, pd);
    });
    return ok;
}

} // namespace

// Loads the caller's settings into the printer object before the dialog shows; TakeFromPrinter is
// its counterpart afterwards. A device that is not one of the system's printers becomes PDF
// output.
void ApplyToPrinter(const PRINTDLG& pd, print_support::Printer& printer) {
    std::string device = DeviceOf(pd.hDevNames);
    if (detail::IsSystemPrinter(device.c_str())) {
        printer.SetOutput(print_support::kNativeOutput);
        printer.SetPrinterName(QString::fromUtf8(device.c_str()));
    } else {
        printer.SetOutput(print_support::kPdfOutput);
        std::string out = OutputOf(pd.hDevNames);
        // "FILE:" names a port and not a file, so the dialog is offered a free name in the Print
        // folder instead.
        if (out.empty() || out.back() == ':')
            out = detail::OutputPathFor(nullptr, "document");
        printer.SetOutputFileName(QString::fromUtf8(out.c_str()));
    }
    DEVMODE dm{};
    if (pd.hDevMode && GlobalSize(pd.hDevMode) >= sizeof(DEVMODE)) {
        std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
        GlobalUnlock(pd.hDevMode);
    } else {
        // A missing or too small block gives the defaults, so the lines below can read every
        // member without further checks.
        DefaultDevMode(dm);
    }
    // Stays in force for a paper code that kPapers does not list.
    QPageSize::PageSizeId size = QPageSize::A4;
    for (const auto& p : kPapers)
        if (p.dm == dm.dmPaperSize)
            size = p.qt;
    printer.SetPageSize(QPageSize(size));
    printer.SetPageOrientation(dm.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The flag decides which of the two copy counts is meant: the DEVMODE's or the one in
    // PRINTDLG. Zero is raised to 1.
    printer.SetCopyCount(std::max<int>(1, (pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) ? dm.dmCopies : pd.nCopies));
    printer.SetCollateCopies((pd.Flags & PD_COLLATE) || dm.dmCollate == DMCOLLATE_TRUE);
    // When both flags are set the page range wins over the selection.
    if (pd.Flags & PD_PAGENUMS) {
        printer.SetPrintRange(print_support::kPageRange);
        printer.SetFromTo(pd.nFromPage, pd.nToPage);
    } else if (pd.Flags & PD_SELECTION) {
        printer.SetPrintRange(print_support::kSelection);
    }
}

// Writes the dialog's result into pd as fresh blocks. Both are allocated before pd is touched, so
// running out of memory leaves the caller's settings as they were.
BOOL TakeFromPrinter(const print_support::Printer& printer, int range, PRINTDLG& pd) {
    // A printer the system does not list is treated as a file too, so the device name written
    // below is one that IsOurPrinter accepts.
    const bool toFile = printer.GetOutput() == print_support::kPdfOutput ||
                        !detail::IsSystemPrinter(printer.PrinterName().toUtf8().constData());
    std::string device = toFile ? PdfPrinterName() : printer.PrinterName().toUtf8().toStdString();
    std::string port = toFile ? printer.OutputFileName().toUtf8().toStdString() : std::string(kPort);
    if (port.empty())
        port = kPort;
    HGLOBAL names = NewDevNames(device.c_str(), port.c_str());
    HGLOBAL mode = NewDevMode();
    if (!names || !mode) {
        if (names)
            GlobalFree(names);
        if (mode)
            GlobalFree(mode);
        return DlgFail(CDERR_MEMALLOCFAILURE);
    }
    auto* dm = static_cast<DEVMODE*>(GlobalLock(mode));
    if (pd.hDevMode && GlobalSize(pd.hDevMode) >= sizeof(DEVMODE)) {
        // The old DEVMODE is the starting point, so settings this code does not take from the
        // dialog, such as print quality and colour, survive. Without one the defaults from
        // NewDevMode stay.
        std::memcpy(dm, GlobalLock(pd.hDevMode), sizeof(DEVMODE));
        GlobalUnlock(pd.hDevMode);
    }
    std::snprintf(dm->dmDeviceName, sizeof dm->dmDeviceName, "%s", device.c_str());
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
    dm->dmOrientation = printer.PageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    QPageSize::PageSizeId id = printer.PageLayout().pageSize().id();
    for (const auto& p : kPapers)
        if (p.qt == id)
            dm->dmPaperSize = p.dm;
    dm->dmCopies = static_cast<short>(std::clamp(printer.CopyCount(), 1, 999));
    dm->dmCollate = printer.CollateCopies() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    GlobalUnlock(mode);
    // The old blocks are freed only now, after the DEVMODE has been copied from. Handles a caller
    // noted before the dialog are dead from here on; the ones in pd take their place.
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    pd.hDevNames = names;
    pd.hDevMode = mode;
    pd.nCopies = static_cast<WORD>(std::clamp(printer.CopyCount(), 1, 999));
    // Flags of an earlier choice are cleared first, because the switch below only sets bits. "All
    // pages" is the state with none of the range flags set.
    pd.Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION | PD_CURRENTPAGE | PD_PRINTTOFILE);
    if (toFile)
        pd.Flags |= PD_PRINTTOFILE;
    if (printer.CollateCopies())
        pd.Flags |= PD_COLLATE;
    else
        pd.Flags &= ~static_cast<DWORD>(PD_COLLATE);
    switch (range) {
    case print_support::kPageRange:
        pd.Flags |= PD_PAGENUMS;
        // A start of 0 becomes 1, and the end is not allowed below the start.
        pd.nFromPage = static_cast<WORD>(std::max(1, printer.FromPage()));
        pd.nToPage = static_cast<WORD>(std::max(printer.FromPage(), printer.ToPage()));
        break;
    case print_support::kSelection: pd.Flags |= PD_SELECTION; break;
    case print_support::kCurrentPage: pd.Flags |= PD_CURRENTPAGE; break;
    default: break;
    }
    return TRUE;
}

namespace {

// The application's current printer and settings, made on first use and guarded by Mu(). The
// handles are lent out through PRINTDLG, but the ownership stays here.
HGLOBAL g_appDevMode = nullptr;
HGLOBAL g_appDevNames = nullptr;

} // namespace

// Describes the "PDF" printer with portrait A4 at 600 dpi, one copy. dmFields has to list each
// member that should count, because SpecFrom skips those without their bit.
void DefaultDevMode(DEVMODE& dm) {
    std::memset(&dm, 0, sizeof dm);
    std::snprintf(dm.dmDeviceName, sizeof dm.dmDeviceName, "%s", PdfPrinterName());
    dm.dmSpecVersion = 0x0401;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR |
                  DM_COLLATE;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmPrintQuality = 600;
    dm.dmYResolution = 600;
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmDuplex = DMDUP_SIMPLEX;
    dm.dmCollate = DMCOLLATE_TRUE;
}

// Returns the previous responder, so a caller can put it back when done. An empty one makes
// PrintDlg use the real dialog again.
PrintDlgResponder SetPrintDlgResponder(PrintDlgResponder responder) {
    std::lock_guard<std::mutex> lk(Mu());
    PrintDlgResponder old = std::move(Responder());
    Responder() = std::move(responder);
    return old;
}

HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode) {
    std::string device = DeviceOf(devNames);
    if (device.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DEVMODE* dm = nullptr;
    // Works on a copy, so the caller's block is not left locked while the DC is created. A block
    // that is too small counts as none, and the page then gets the defaults of SpecFrom.
    DEVMODE copy{};
    if (devMode && GlobalSize(devMode) >= sizeof(DEVMODE)) {
        std::memcpy(&copy, GlobalLock(devMode), sizeof copy);
        GlobalUnlock(devMode);
        dm = &copy;
    }
    std::string port = OutputOf(devNames);
    return ::CreateDC(kDriver, device.c_str(), port.empty() ? kPort : port.c_str(), dm);
}

// Lends the application's own blocks to pd without making copies; the caller must not free them.
BOOL AppPrinterDefaults(PRINTDLG* pd) {
    if (!pd)
        return FALSE;
    {
        std::lock_guard<std::mutex> lk(Mu());
        if (!g_appDevNames) {
            g_appDevNames = NewDevNames();
            g_appDevMode = NewDevMode();
        }
        if (!g_appDevNames || !g_appDevMode)
            return FALSE;
        pd->hDevNames = g_appDevNames;
        pd->hDevMode = g_appDevMode;
    }
    return TRUE;
}

int AppPrintDialog(PRINTDLG* pd) {
    if (!pd || !AppPrinterDefaults(pd))
        return IDCANCEL;
    BOOL ok = ::PrintDlg(pd);
    // Locked after PrintDlg has returned, because PrintDlg takes the same mutex to read the
    // responder.
    std::lock_guard<std::mutex> lk(Mu());
    // The dialog may have replaced the blocks: the application keeps what it returned.
    if (pd->hDevNames && pd->hDevNames != g_appDevNames) {
        GlobalFree(g_appDevNames);
        g_appDevNames = pd->hDevNames;
    }
    if (pd->hDevMode && pd->hDevMode != g_appDevMode) {
        GlobalFree(g_appDevMode);
        g_appDevMode = pd->hDevMode;
    }
    return ok ? IDOK : IDCANCEL;
}

// Asks for no DC and offers no page range; the handles come from AppPrinterDefaults.
int RunPrintSetup(HWND owner) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_PRINTSETUP;
    return AppPrintDialog(&pd);
}

} // namespace win32::print

using namespace win32::print;

// Checks the structure, settles the settings blocks, lets someone answer, and then creates the DC
// if one is asked for. The blocks are filled in before the question, so a responder or dialog
// finds both handles set.
BOOL PrintDlg(LPPRINTDLG pd) {
    t_extError = 0;
    if (!pd)
        return DlgFail(CDERR_INITIALIZATION);
    if (pd->lStructSize != sizeof(PRINTDLG))
        return DlgFail(CDERR_STRUCTSIZE);
    // Gives the default printer's settings without a dialog. Both handles must be null on entry,
    // since they are overwritten and blocks behind them would be lost.
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames)
            return DlgFail(CDERR_INITIALIZATION);
        pd->hDevNames = NewDevNames();
        pd->hDevMode = NewDevMode();
        if (!pd->hDevNames || !pd->hDevMode)
            return DlgFail(CDERR_MEMALLOCFAILURE);
    } else {
        // Settings of a printer that is not here give way to the default printer's.
        if (pd->hDevNames && !win32::print::detail::IsOurPrinter(DeviceOf(pd->hDevNames).c_str())) {
            // The DEVMODE goes too, because it belongs to the printer that is not available; both
            // are made anew below.
            GlobalFree(pd->hDevNames);
            pd->hDevNames = nullptr;
            if (pd->hDevMode) {
                GlobalFree(pd->hDevMode);
                pd->hDevMode = nullptr;
            }
        }
        if (!pd->hDevNames)
            pd->hDevNames = NewDevNames();
        if (!pd->hDevMode)
            pd->hDevMode = NewDevMode();
        if (!pd->hDevNames || !pd->hDevMode)
            return DlgFail(CDERR_MEMALLOCFAILURE);
        if (pd->nCopies == 0)
            pd->nCopies = 1;
        PrintDlgResponder responder;
        {
            // The responder is copied under the lock and called outside it, so it may itself call
            // SetPrintDlgResponder without a deadlock.
            std::lock_guard<std::mutex> lk(Mu());
            responder = Responder();
        }
        BOOL ok;
        // A responder goes first, then the real dialog if someone can answer it. With nobody there
        // the settings are accepted as they stand, so an unattended run does not wait forever.
        if (responder) {
            ok = responder(*pd);
        } else if (!win32ui::NobodyToAnswer()) {
            ok = ShowRealPrintDialog(*pd);
        } else {
            std::fprintf(stderr, "PrintDlg: no dialog responder; answering OK with the current settings\n");
            ok = TRUE;
        }
        if (!ok)
            return FALSE;
        // A reversed range is turned round, so 7 to 3 is handed back as 3 to 7.
        if ((pd->Flags & PD_PAGENUMS) && pd->nFromPage > pd->nToPage)
            std::swap(pd->nFromPage, pd->nToPage);
    }
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        HDC hdc;
        // When both flags are set the caller gets a full printer DC, not an information context.
        if (pd->Flags & PD_RETURNDC) {
            hdc = CreatePrinterDC(pd->hDevNames, pd->hDevMode);
        } else {
            DEVMODE dm{};
            std::memcpy(&dm, GlobalLock(pd->hDevMode), std::min<SIZE_T>(sizeof dm, GlobalSize(pd->hDevMode)));
            GlobalUnlock(pd->hDevMode);
            hdc = ::CreateIC(nullptr, PdfPrinterName(), nullptr, &dm);
        }
        if (!hdc)
            return DlgFail(PDERR_CREATEICFAILURE);
        pd->hDC = hdc;
    }
    return TRUE;
}

DWORD CommDlgExtendedError() { return t_extError; }

// Follows the two-call pattern: a null or short buffer fails with ERROR_INSUFFICIENT_BUFFER and
// puts the needed size, terminator included, into *size. For "PDF" that is 4.
BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* name = PdfPrinterName();
    DWORD need = static_cast<DWORD>(std::strlen(name) + 1);
    if (!buffer || *size < need) {
        *size = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name, need);
    *size = need;
    return TRUE;
}
