// PrintDlg through a responder, the settings blocks, the default printer and
// the application's printer settings.
#include "print/print_jobs.h"

#include "win32/winuser.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace win32::print {

namespace {

thread_local DWORD t_extError = 0;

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

HGLOBAL NewDevNames() {
    const char* device = PdfPrinterName();
    size_t head = sizeof(DEVNAMES);
    size_t total = head + sizeof kDriver + std::strlen(device) + 1 + sizeof kPort;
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
    std::memcpy(base + dn->wOutputOffset, kPort, sizeof kPort);
    dn->wDefault = DN_DEFAULTPRN;
    GlobalUnlock(h);
    return h;
}

HGLOBAL NewDevMode() {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODE));
    if (!h)
        return nullptr;
    DefaultDevMode(*static_cast<DEVMODE*>(GlobalLock(h)));
    GlobalUnlock(h);
    return h;
}

// The device named by a DEVNAMES block, or empty.
std::string DeviceOf(HGLOBAL devNames) {
    if (!devNames || GlobalSize(devNames) < sizeof(DEVNAMES))
        return std::string();
    auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames));
    SIZE_T size = GlobalSize(devNames);
    std::string out;
    if (dn && dn->wDeviceOffset < size) {
        const char* p = reinterpret_cast<const char*>(dn) + dn->wDeviceOffset;
        out.assign(p, strnlen(p, size - dn->wDeviceOffset));
    }
    GlobalUnlock(devNames);
    return out;
}

BOOL DlgFail(DWORD ext) {
    t_extError = ext;
    return FALSE;
}

HGLOBAL g_appDevMode = nullptr;
HGLOBAL g_appDevNames = nullptr;

} // namespace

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
    DEVMODE copy{};
    if (devMode && GlobalSize(devMode) >= sizeof(DEVMODE)) {
        std::memcpy(&copy, GlobalLock(devMode), sizeof copy);
        GlobalUnlock(devMode);
        dm = &copy;
    }
    return ::CreateDC(kDriver, device.c_str(), kPort, dm);
}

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

int RunPrintSetup(HWND owner) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_PRINTSETUP;
    return AppPrintDialog(&pd);
}

} // namespace win32::print

using namespace win32::print;

BOOL PrintDlg(LPPRINTDLG pd) {
    t_extError = 0;
    if (!pd)
        return DlgFail(CDERR_INITIALIZATION);
    if (pd->lStructSize != sizeof(PRINTDLG))
        return DlgFail(CDERR_STRUCTSIZE);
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
            std::lock_guard<std::mutex> lk(Mu());
            responder = Responder();
        }
        BOOL ok;
        if (responder) {
            ok = responder(*pd);
        } else {
            std::fprintf(stderr, "PrintDlg: no dialog responder; answering OK with the current settings\n");
            ok = TRUE;
        }
        if (!ok)
            return FALSE;
        if ((pd->Flags & PD_PAGENUMS) && pd->nFromPage > pd->nToPage)
            std::swap(pd->nFromPage, pd->nToPage);
    }
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        HDC hdc;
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
