// Printing and print preview of the HTML control.
//
// The whole document is captured as one picture (CQVHtmlCtrl::CaptureDocument),
// scaled to the printable width and cut into pages; every page gets the
// header line above and the footer line below. Printing goes through the
// window layer's print dialog and printer DCs; the preview draws the same
// pages into a preview DC and shows them in a window of their own.
#include "web/qvhtmlctrl.h"

#include "engine.h"
#include "qvlog/qvlog.h"
#include "win32/msgbox.h"
#include "win32/print.h"
#include "win32/timeutil.h"

#include <QGuiApplication>
#include <QImage>

#include "gdi/dc_backend.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {


// Prints or previews the control's document as slices of one captured picture. Each of the three
// IE methods calls Capture, gets a printer or preview DC and hands both to RunPages, which works
// out one Layout and draws page after page with DrawPage. For the preview the finished pages stay
// in the DC, from which PreviewWnd paints them, so that DC has to outlive the window. The
// responder kept here, when set, is called in place of the preview's modal loop.
CQVHtmlCtrl::PreviewResponder& Responder() {
    static CQVHtmlCtrl::PreviewResponder responder;
    return responder;
}

// The pixels lie row after row, `width` to a row without padding; DrawPage finds the start of a
// slice by that.
struct PageSet {
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    CString title, url;
};

// IE's header and footer codes.
CString Expand(LPCSTR text, const PageSet& set, int page, int pages) {
    // With title News on page 2 of 5, "&w &p/&P" becomes "News 2/5". A null text gives an empty
    // line.
    CString out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // An ampersand at the very end is copied as it is; this also keeps the ++p below from
        // stepping onto the terminator.
        if (*p != '&' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'w': out += set.title; break;
        case 'u': out += set.url; break;
        case 'p': out += std::to_string(page).c_str(); break;
        case 'P': out += std::to_string(pages).c_str(); break;
        case 'd': {
            std::time_t now = std::time(nullptr);
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y/%m/%d", std::localtime(&now));
            out += buf;
            break;
        }
        case 'b': out += "    "; break;
        case '&': out += '&'; break;
        // An unknown code stays in the text whole, ampersand included.
        default: out += '&'; out += *p;
        }
    }
    return out;
}

struct Layout {
    int margin, lineHeight, bodyTop, bodyHeight, bodyWidth;
    double scale;  // device units per picture pixel
    int rowsPerPage;
    int pages;
};

// Example: a DC of 800 x 1100 at 96 dpi gives margin 32, line height 19, body top 70 and a body of
// 736 x 960. A picture 1472 wide and 5000 high is then scaled by 0.5, so 1920 rows fit on a page
// and 3 pages are needed.
Layout MakeLayout(HDC dc, const PageSet& set) {
    Layout l{};
    const int w = ::GetDeviceCaps(dc, HORZRES), h = ::GetDeviceCaps(dc, VERTRES);
    const int dpi = std::max(72, ::GetDeviceCaps(dc, LOGPIXELSY));
    l.margin = dpi / 3;
    l.lineHeight = dpi / 5;
    l.bodyTop = l.margin + l.lineHeight * 2;
    l.bodyHeight = std::max(1, h - l.bodyTop - l.margin - l.lineHeight * 2);
    l.bodyWidth = std::max(1, w - l.margin * 2);
    l.scale = set.width > 0 ? static_cast<double>(l.bodyWidth) / set.width : 1.0;
    // Rounded down so that the scaled rows do not run over the body, and at least 1 because the
    // next line divides by it.
    l.rowsPerPage = std::max(1, static_cast<int>(l.bodyHeight / l.scale));
    // Rounded up for the partly filled last page. An empty picture still makes one page, with
    // header and footer only.
    l.pages = std::max(1, (set.height + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

void DrawPage(HDC dc, const PageSet& set, const Layout& l, int page, LPCSTR header, LPCSTR footer) {
    // Pages count from 1 here. With 1920 rows to a page and 5000 in all, page 3 starts at row 3840
    // and has 1160 rows.
    const int first = (page - 1) * l.rowsPerPage;
    const int rows = std::min(l.rowsPerPage, set.height - first);
    HFONT font = ::CreateFont(-l.lineHeight * 3 / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    RECT top{l.margin, l.margin, l.margin + l.bodyWidth, l.margin + l.lineHeight};
    const CString h = Expand(header, set, page, l.pages), f = Expand(footer, set, page, l.pages);
    ::DrawText(dc, h, -1, &top, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
    RECT bottom{l.margin, l.bodyTop + l.bodyHeight + l.lineHeight, l.margin + l.bodyWidth,
                l.bodyTop + l.bodyHeight + l.lineHeight * 2};
    ::DrawText(dc, f, -1, &bottom, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    // Comes after the header and footer, so a page without picture rows still shows both.
    if (rows <= 0) return;
    // The QImage uses the pixel memory in place without copying it, so `set` must stay alive and
    // unchanged while the slice is drawn.
    const QImage part(reinterpret_cast<const uchar*>(set.pixels.data() + static_cast<size_t>(first) * set.width),
                      set.width, rows, set.width * 4, QImage::Format_RGB32);
    // The height follows the slice's own rows; a short last page is not stretched over the whole
    // body.
    win32::gdi::DrawImage(dc, l.margin, l.bodyTop, l.bodyWidth, static_cast<int>(rows * l.scale), part);
}

bool Capture(CQVHtmlCtrl& ctrl, PageSet& set) {
    if (!ctrl.CaptureDocument(set.pixels, set.width, set.height, TRUE)) return false;
    set.url = ctrl.GetLocationURL();
    set.title = ctrl.GetLocationName();
    // The caption of the top-level window, unless empty, takes the place of the page's own title
    // in the header and the job name.
    if (CWnd* top = ctrl.GetTopLevelParent()) {
        CString t;
        top->GetWindowText(t);
        if (!t.IsEmpty()) set.title = t;
    }
    return true;
}

int RunPages(HDC dc, const PageSet& set, LPCSTR docName, LPCSTR header, LPCSTR footer) {
    const Layout l = MakeLayout(dc, set);
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = docName;
    // The callbacks refer to this function's locals and parameters, so they must not be kept
    // beyond this call.
    win32::print::PrintJobCallbacks cb;
    cb.preparePage = [&](HDC, UINT page) { return static_cast<int>(page) <= l.pages; };
    cb.printPage = [&](HDC hdc, UINT page) { DrawPage(hdc, set, l, static_cast<int>(page), header, footer); };
    return win32::print::RunPrintJob(dc, di, 1, static_cast<UINT>(l.pages), cb);
}

} // namespace

// Hands back the former responder so that the caller can restore it.
CQVHtmlCtrl::PreviewResponder CQVHtmlCtrl::SetPreviewResponder(PreviewResponder responder) {
    PreviewResponder old = std::move(Responder());
    Responder() = std::move(responder);
    return old;
}

BOOL CQVHtmlCtrl::IEDefaultPrint(LPCSTR header, LPCSTR footer) {
    PageSet set;
    if (!m_hWnd || !Capture(*this, set)) return FALSE;
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_hWnd;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    // The number of pages depends on the chosen printer's DC and is not known yet, so the dialog
    // gets a range of one page and no page choice.
    pd.nMinPage = pd.nFromPage = 1;
    pd.nMaxPage = pd.nToPage = 1;
    win32::print::AppPrinterDefaults(&pd);
    if (win32::print::AppPrintDialog(&pd) != IDOK || !pd.hDC) return FALSE;
    const CString name = set.title.IsEmpty() ? CString("page") : set.title;
    const int printed = RunPages(pd.hDC, set, name, header, footer);
    ::DeleteDC(pd.hDC);
    if (printed <= 0) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::IEDefaultPrint: the page was not printed (%d)", printed);
        return FALSE;
    }
    return TRUE;
}

// ---- print preview ---------------------------------------------------------------------

namespace {

// A window that shows the preview pages one at a time: Page Up and Page Down
// turn the pages, Escape closes it.
class PreviewWnd : public CWnd {
public:
    // Borrowed: IEDefaultPrintPreview deletes it after the window is gone.
    HDC previewDc = nullptr;
    // Counts from 0, unlike the page numbers in DrawPage.
    int page = 0;
    int pages = 0;
    bool closed = false;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            RECT client;
            ::GetClientRect(m_hWnd, &client);
            ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
            SIZE size{};
            if (win32::print::PreviewPageSize(previewDc, page, &size) && size.cx > 0 && size.cy > 0) {
                const int availW = client.right - 20, availH = client.bottom - 20;
                // The smaller ratio lets the whole page fit. In a client area of 640 x 840, a page
                // of 1000 x 1640 has ratios 0.62 and 0.5, so it is drawn 500 x 820 with its corner
                // at 70, 10.
                double s = std::min(static_cast<double>(availW) / size.cx, static_cast<double>(availH) / size.cy);
                const int w = static_cast<int>(size.cx * s), h = static_cast<int>(size.cy * s);
                RECT r{(client.right - w) / 2, (client.bottom - h) / 2, (client.right - w) / 2 + w, (client.bottom - h) / 2 + h};
                win32::print::DrawPreviewPage(previewDc, page, dc, r);
            }
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_KEYDOWN:
            if (wp == VK_NEXT && page + 1 < pages) ++page;
            else if (wp == VK_PRIOR && page > 0) --page;
            else if (wp == VK_ESCAPE) {
                DestroyWindow();
                // Returns at once, since there is no window left to invalidate.
                return 0;
            }
            Invalidate();
            return 0;
        case WM_DESTROY:
            closed = true;
            // The responder and offscreen paths destroy the window without a modal loop, so there
            // may be none to end.
            if (ContinueModal()) EndModalLoop(IDOK);
            break;
        default: break;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

} // namespace

BOOL CQVHtmlCtrl::IEPrintWithoutPrompt(LPCSTR header, LPCSTR footer) {
    PageSet set;
    if (!m_hWnd || !Capture(*this, set)) return FALSE;
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_hWnd;
    // PD_RETURNDEFAULT makes PrintDlg fill in the default printer without showing a dialog.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!::PrintDlg(&pd) || !pd.hDC) {
        // The memory handles may have been filled in even though no DC came back.
        if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::IEPrintWithoutPrompt: no default printer");
        return FALSE;
    }
    const CString name = set.title.IsEmpty() ? CString("page") : set.title;
    const int printed = RunPages(pd.hDC, set, name, header, footer);
    ::DeleteDC(pd.hDC);
    ::GlobalFree(pd.hDevMode);
    ::GlobalFree(pd.hDevNames);
    if (printed <= 0) {
        web_detail::Log().Write(QVLOG_WARN, "CQVHtmlCtrl::IEPrintWithoutPrompt: the page was not printed (%d)", printed);
        return FALSE;
    }
    return TRUE;
}

BOOL CQVHtmlCtrl::IEDefaultPrintPreview(LPCSTR header, LPCSTR footer) {
    PageSet set;
    if (!m_hWnd || !Capture(*this, set)) return FALSE;
    DEVMODE dm{};
    win32::print::DefaultDevMode(dm);
    HDC previewDc = win32::print::CreatePreviewDC(&dm, 96);
    if (!previewDc) return FALSE;
    RunPages(previewDc, set, "preview", header, footer);
    PreviewWnd wnd;
    wnd.previewDc = previewDc;
    wnd.pages = win32::print::PreviewPageCount(previewDc);
    CString caption;
    caption.LoadString(42000);
    if (!wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), caption + " - " + set.title,
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 680, 880), GetTopLevelParent(), 0)) {
        ::DeleteDC(previewDc);
        return FALSE;
    }
    wnd.SetFocus();
    if (Responder()) {
        // Tests look at the pages and close the preview.
        Responder()(wnd.m_hWnd, previewDc, wnd.pages);
        // The responder may have closed the window itself.
        if (::IsWindow(wnd.m_hWnd)) wnd.DestroyWindow();
    } else if (QGuiApplication::platformName() == "offscreen") {
        // On the offscreen platform nobody could press Escape, and the modal loop would not end.
        web_detail::Log().Write(QVLOG_INFO, "CQVHtmlCtrl::IEDefaultPrintPreview: %d pages; no display to show them", wnd.pages);
        wnd.DestroyWindow();
    } else {
        wnd.RunModalLoop();  // until the preview is closed
    }
    ::DeleteDC(previewDc);
    return TRUE;
}
