#pragma once
// Printing: printer settings (DEVMODE, DEVNAMES), the print dialog call
// (PrintDlg), printer DCs with their document and page calls, printer escapes,
// print preview pages as images. The settings travel in movable global memory
// (GlobalAlloc, winbase.h).
//
// Printers: this system offers one printer, "PDF", which writes each document
// to a PDF file: DOCINFO.lpszOutput when given, else
// <home>/Print/<document name>.pdf (" (2)", " (3)" ... added when taken). The
// file appears complete at EndDoc (it is written beside and renamed); an
// aborted document leaves nothing. Pages are the paper of the settings (A4
// unless DEVMODE says otherwise) at 600 dots per inch unless
// DEVMODE.dmPrintQuality gives a resolution; the whole page is printable, so
// PHYSICALOFFSETX/Y are 0 and HORZRES/VERTRES equal PHYSICALWIDTH/HEIGHT.
//
// A printer DC is an ordinary DC of the GDI layer (CDC::Attach, GetDeviceCaps,
// every drawing call, DeleteDC); drawing reaches paper only between StartPage
// and EndPage.
#include "win32/types.h"
#include "win32/winbase.h"
#include "win32/winerror.h"

#include <functional>

// ---- printer settings ----
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#define DM_ORIENTATION 0x00000001u
#define DM_PAPERSIZE 0x00000002u
#define DM_PAPERLENGTH 0x00000004u
#define DM_PAPERWIDTH 0x00000008u
#define DM_SCALE 0x00000010u
#define DM_COPIES 0x00000100u
#define DM_DEFAULTSOURCE 0x00000200u
#define DM_PRINTQUALITY 0x00000400u
#define DM_COLOR 0x00000800u
#define DM_DUPLEX 0x00001000u
#define DM_YRESOLUTION 0x00002000u
#define DM_COLLATE 0x00008000u
#define DM_FORMNAME 0x00010000u

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMDUP_SIMPLEX 1
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DMRES_HIGH (-4)
#define DMRES_MEDIUM (-3)
#define DMRES_LOW (-2)
#define DMRES_DRAFT (-1)

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;     // DMORIENT_*
    short dmPaperSize;       // DMPAPER_*, 0 with dmPaperLength/Width
    short dmPaperLength;     // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;    // dots per inch when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    char dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
using DEVMODEA = DEVMODE;
using LPDEVMODE = DEVMODE*;
using PDEVMODE = DEVMODE*;

// Texts at byte offsets from the start of the block: driver, device, port.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
using LPDEVNAMES = DEVNAMES*;
#define DN_DEFAULTPRN 0x0001

// ---- the print dialog ----
using LPPRINTHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;       // DEVMODE block, or null
    HGLOBAL hDevNames;      // DEVNAMES block, or null
    HDC hDC;                // with PD_RETURNDC / PD_RETURNIC: the caller deletes it
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using PRINTDLGA = PRINTDLG;
using LPPRINTDLG = PRINTDLG*;

#define PD_ALLPAGES 0x00000000u
#define PD_SELECTION 0x00000001u
#define PD_PAGENUMS 0x00000002u
#define PD_NOSELECTION 0x00000004u
#define PD_NOPAGENUMS 0x00000008u
#define PD_COLLATE 0x00000010u
#define PD_PRINTTOFILE 0x00000020u
#define PD_PRINTSETUP 0x00000040u
#define PD_NOWARNING 0x00000080u
#define PD_RETURNDC 0x00000100u
#define PD_RETURNIC 0x00000200u
#define PD_RETURNDEFAULT 0x00000400u
#define PD_SHOWHELP 0x00000800u
#define PD_ENABLEPRINTHOOK 0x00001000u
#define PD_ENABLESETUPHOOK 0x00002000u
#define PD_ENABLEPRINTTEMPLATE 0x00004000u
#define PD_ENABLESETUPTEMPLATE 0x00008000u
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000u
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000u
#define PD_USEDEVMODECOPIES 0x00040000u
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000u
#define PD_DISABLEPRINTTOFILE 0x00080000u
#define PD_HIDEPRINTTOFILE 0x00100000u
#define PD_NONETWORKBUTTON 0x00200000u
#define PD_CURRENTPAGE 0x00400000u

#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_MEMALLOCFAILURE 0x0009u
#define PDERR_CREATEICFAILURE 0x100Au
#define PDERR_PRINTERNOTFOUND 0x100Bu
#define PDERR_NODEFAULTPRN 0x1008u

// Shows the print (or, with PD_PRINTSETUP, print set-up) dialog through the
// installed responder (win32::print::SetPrintDlgResponder). With
// PD_RETURNDEFAULT nothing is shown: hDevMode and hDevNames (which must be
// null) get the default printer's settings. Without a responder the dialog
// gives its default answer, OK with the settings as they are, and says so on
// stderr. On OK the handles hold the chosen settings (new blocks when they were
// null), nFromPage/nToPage and the range flags the chosen range, and hDC a
// printer DC when asked. FALSE on cancel (CommDlgExtendedError 0) or failure.
BOOL PrintDlg(LPPRINTDLG pd);
DWORD CommDlgExtendedError();
// The default printer's name.
BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size);

// ---- printer DCs and documents ----
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;      // output file, or null
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using DOCINFOA = DOCINFO;
using LPDOCINFO = DOCINFO*;

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

using ABORTPROC = BOOL(CALLBACK*)(HDC, int);

// Printer escapes
#define QUERYESCSUPPORT 8
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13

// A DC for the printer named `device` ("PDF"; `driver` and `port` are not
// needed) with the settings of `devMode` (null: the printer's defaults).
// Null with ERROR_INVALID_PRINTER_NAME for any other device. CreateIC gives a
// DC for asking only: documents cannot be started on it.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801L
#endif

// Returns a job number (> 0) or SP_ERROR.
int StartDoc(HDC hdc, const DOCINFO* di);
int EndDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int AbortDoc(HDC hdc);
// The procedure is called with the DC and 0 at every StartPage; when it
// returns FALSE the document is aborted and StartPage fails (SP_APPABORT).
int SetAbortProc(HDC hdc, ABORTPROC proc);
// GETPHYSPAGESIZE and GETPRINTINGOFFSET fill a POINT (device units);
// QUERYESCSUPPORT takes an int escape and answers 1 when it is supported.
// Other escapes answer 0 (not supported), as do escapes to other DCs.
int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output);

namespace win32::print {

// The name of the system's printer.
const char* PdfPrinterName();

// Answers PrintDlg in place of a person (tests, or the window layer's real
// dialog): gets the PRINTDLG as the caller filled it (with hDevMode and
// hDevNames already filled) and may change its settings, range and flags;
// returns TRUE for OK, FALSE for Cancel. An empty function removes it.
using PrintDlgResponder = std::function<BOOL(PRINTDLG& pd)>;
PrintDlgResponder SetPrintDlgResponder(PrintDlgResponder responder);

// Fills a DEVMODE with the default settings of the printer.
void DefaultDevMode(DEVMODE& dm);

// A printer DC from settings blocks as PrintDlg returns them.
HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode);

// The application's printer settings (MFC's CWinApp::m_hDevMode/m_hDevNames):
// made from the default printer on first use and kept for the process.
// AppPrinterDefaults puts them into pd->hDevMode / hDevNames (the blocks stay
// the application's; do not free them). AppPrintDialog runs PrintDlg on them
// and keeps what the user chose (CWinApp::DoPrintDialog); it returns IDOK or
// IDCANCEL.
BOOL AppPrinterDefaults(PRINTDLG* pd);
int AppPrintDialog(PRINTDLG* pd);
// The print set-up command (CWinApp::OnFilePrintSetup): the set-up dialog on
// the application's settings, owned by `owner`.
int RunPrintSetup(HWND owner);

// One print job as MFC's CView::OnFilePrint runs it: StartDoc, then for every
// page from `fromPage` to `toPage`: `preparePage` (return false to stop, as
// CPrintInfo::m_bContinuePrinting), StartPage, `printPage`, EndPage; then
// EndDoc (AbortDoc when a step failed). Returns the pages printed, or a
// negative SP_ value.
struct PrintJobCallbacks {
    std::function<bool(HDC hdc, UINT page)> preparePage;
    std::function<void(HDC hdc, UINT page)> printPage;
};
int RunPrintJob(HDC hdc, const DOCINFO& di, UINT fromPage, UINT toPage, const PrintJobCallbacks& callbacks);

// Print preview: a DC that answers as the printer of `devMode` (device caps,
// escapes) but draws each page into an image of `imageDpi` dots per inch.
// StartDoc/StartPage/EndPage/EndDoc work as on the printer; the pages stay
// with the DC until it is deleted.
HDC CreatePreviewDC(const DEVMODE* devMode, int imageDpi);
int PreviewPageCount(HDC previewDC);
// A page's image size in pixels.
BOOL PreviewPageSize(HDC previewDC, int page, SIZE* size);
// Writes page `page` (0-based) as a PNG file.
BOOL SavePreviewPage(HDC previewDC, int page, LPCSTR pngPath);
// Draws page `page` stretched into `rect` of `dest` (smoothly scaled).
BOOL DrawPreviewPage(HDC previewDC, int page, HDC dest, const RECT& rect);
// The colour of one pixel of a page's image (tests).
COLORREF PreviewPixel(HDC previewDC, int page, int x, int y);

} // namespace win32::print
