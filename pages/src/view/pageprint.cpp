// Printing and previewing the page: the whole current tab (tab strip,
// separator, every area with its frame and shown pane) or the active pane
// alone, scaled to the page, with a header (window title and page number)
// and a footer (date and time) on real pages.
#include "pages/view/pageviewwnd.h"

#include "pages/view/qvview.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "dizi/fontref.h"
#include "dizi/multidoctabctrl.h"
#include "pages/view/msgwnd.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "resources/strings.h"
#include "win32/preview.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kModeQuoteList = 4;
constexpr int kModeNews = 11;
constexpr UINT kStrPageOf = 47021;   // "page %d of %d"
constexpr int kColourHeaderText = 46;
constexpr int kColourActiveFrame = 1;
constexpr int kColourFrame = 2;

// The page's scale from the device's printable size and the content's size.
int PageScale(CDC* dc, int width, int height) {
    const int horz = dc->GetDeviceCaps(HORZRES);
    const int vert = dc->GetDeviceCaps(VERTRES);
    if (width <= 0 || height <= 0) return 1;
    // Whole-number division finds the tighter side, and the margin is taken off that side only.
    // With 4800 by 6600 printable units and content of 1000 by 800, 8 is not below 4, so the scale
    // is (4800 - 300) / 1000 = 4. It never falls below 1.
    const int scale = vert / height < horz / width ? (vert - 400) / height : (horz - 300) / width;
    return scale > 0 ? scale : 1;
}

} // namespace

CString CPageViewWnd::FormatPrintFooter(const struct tm& local)
{
    CString text;
    // struct tm counts years from 1900 and months from 0, hence the two corrections: 124 and 0
    // print as 2024/1.
    text.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour % 12,
                local.tm_min, local.tm_sec);
    return text;
}

void CPageViewWnd::DrawPrintHeader(CDC* dc, const CRect& header, const CString& title, const CString& number,
                                   UINT format)
{
    CRect box = header;
    dc->DrawText(number, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | format);
    CRect left = header;
    // The title gets the room left of the number, less a gap of 10. With a right edge of 1000 and
    // a number 120 wide it ends at 870. The maximum keeps the box from turning inside out when the
    // number fills the header.
    left.right = std::max(left.left, left.right - static_cast<int>(dc->GetTextExtent(number).cx) - 10);
    dc->DrawText(title, &left, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | format);
}

int CPageViewWnd::ComputePrintScale(CDC* dc, int width, int height, int lastPage)
{
    // A lastPage of 0 means the drawing is not for numbered pages, and it then keeps its own size.
    return lastPage ? PageScale(dc, width, height) : 1;
}

void CPageViewWnd::DrawPrintHeaderFooter(CDC* dc, int width, int height, int page, int lastPage)
{
    const int horz = dc->GetDeviceCaps(HORZRES);
    const int vert = dc->GetDeviceCaps(VERTRES);
    const int oldMode = dc->SetMapMode(MM_ISOTROPIC);
    const CSize oldWindow = dc->SetWindowExt(width, height);
    // The viewport is twice the window, so one logical unit is two device units. That is why the
    // rectangles below halve the device size: with 4800 units across, the header runs from 75 to
    // 2325, which is 150 to 4650 on the device.
    const CSize oldViewport = dc->SetViewportExt(2 * width, 2 * height);
    CFontRef* font = nullptr;
    if (g_pFontMgr) g_pFontMgr->GetTextFont(g_pFontMgr->GetMaxFontSize(), &font);
    CFont* oldFont = font ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldText = dc->SetTextColor(GetSchemeColor(kColourHeaderText));
    const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
    // Header: the main frame's title at the left, the page number at the right.
    CRect header(75, 15, (horz - 150) / 2, 100);
    CString title;
    if (CWnd* main = GetMainFrame()) main->GetWindowText(title);
    CString number;
    number.Format(CStrUtil::LoadResourceString(kStrPageOf).GetString(), page, lastPage);
    DrawPrintHeader(dc, header, title, number, 0);
    // Footer: the date and time, right-aligned at the bottom.
    CRect footer(75, (vert - 100) / 2, (horz - 150) / 2, vert / 2);
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    const CString when = FormatPrintFooter(local);
    CRect measured(0, 0, footer.Width(), 0);
    dc->DrawText(when, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The footer box is 50 logical units high. A taller font moves the top up, so the text stays
    // on the page's bottom edge.
    if (measured.Height() > footer.Height()) footer.top = footer.bottom - measured.Height();
    dc->DrawText(when, &footer, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    // The factory's font is borrowed: it stays the factory's.
    if (oldFont) dc->SelectObject(oldFont);
    // The extents go back before the mapping mode, because GDI ignores extent calls in fixed modes
    // such as MM_TEXT.
    dc->SetViewportExt(oldViewport.cx, oldViewport.cy);
    dc->SetWindowExt(oldWindow.cx, oldWindow.cy);
    dc->SetMapMode(oldMode);
}

void CPageViewWnd::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // Printing the active pane alone: a pane that paginates itself gives the
    // page count, for the printer's page less 150 units left and right and
    // 200 at the top and bottom.
    if (!pDC || !pInfo || !GetSafeHwnd())
        return;
    auto* view = dynamic_cast<CqvView*>(GetParent());
    CPageSplitWnd* split = GetCurrentSplit();
    // The same two cases make PrintContent print the active pane alone, so the page count set here
    // belongs to what is printed later.
    const BOOL alone = (split && split->IsZoomed()) || (view && view->GetPrintMode() == 3);
    CPaneWnd* pane = m_pActiveFrame ? m_pActiveFrame->GetActivePaneWnd() : nullptr;
    int scale = 1;
    // On this return the page range in pInfo stays as it was. That covers the whole tab and panes
    // without a print scale of their own.
    if (!alone || !pane || !pane->GetPrintScale(&scale) || scale <= 0)
        return;
    const int horz = pDC->GetDeviceCaps(HORZRES);
    const int vert = pDC->GetDeviceCaps(VERTRES);
    const int pages = pane->PreparePrint(scale, 150, 200, horz - 150, vert - 200, 0, 0);
    pInfo->SetMaxPage(static_cast<UINT>(pages > 0 ? pages : 1));
}

void CPageViewWnd::PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo)
{
    if (!pDC || !GetSafeHwnd())
        return;
    // Without print info, page and lastPage are 0, which gives scale 1 and no header or footer.
    const BOOL preview = pInfo ? pInfo->m_bPreview : FALSE;
    const int page = pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0;
    const int lastPage = pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0;
    CPageSplitWnd* split = GetCurrentSplit();
    // A zoomed page prints as the single pane it shows, whatever mode was asked for.
    const int kind = split && split->IsZoomed() ? 3 : nPrintMode;
    if (kind == 3)
        PrintActivePane(pDC, nOrientation, page, lastPage, preview);
    else
        PrintWholeTab(pDC, nOrientation, page, lastPage);
}

CPoint CPageViewWnd::PrintOffset(CDC* dc, int layout, int scale, int width) const
{
    if (layout != 1 && layout != 2)
        return CPoint(0, 0);
    // Centres the content across the page in device units and starts it 200 units down: 4800 units
    // across, scale 4 and width 1000 give an x of 400. Other layouts start at the origin.
    return CPoint((dc->GetDeviceCaps(HORZRES) - scale * width) / 2, 200);
}

void CPageViewWnd::PrintWholeTab(CDC* dc, int layout, int page, int lastPage)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    const int scale = ComputePrintScale(dc, width, height, lastPage);
    const CPoint offset = PrintOffset(dc, layout, scale, width);
    // Drawn before the content's mapping is set, since the header uses a mapping of its own and
    // restores the previous one.
    if (lastPage)
        DrawPrintHeaderFooter(dc, width, height, page, lastPage);
    const int oldMode = dc->SetMapMode(MM_ISOTROPIC);
    const CSize oldWindow = dc->SetWindowExt(width, height);
    // One client pixel becomes scale device units, so the drawing below can use window coordinates
    // unchanged.
    const CSize oldViewport = dc->SetViewportExt(scale * width, scale * height);
    dc->OffsetViewportOrg(offset.x, offset.y);
    DrawTabSeparator(dc);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd() && (m_pTabStrip->GetStyle() & WS_VISIBLE))
        m_pTabStrip->Printing(dc, scale);
    for (int i = 0; i < GetFrameCount(); ++i) {
        CPaneFrame* frame = GetFrame(i);
        if (!frame || !frame->GetSafeHwnd() || !(frame->GetStyle() & WS_VISIBLE))
            continue;
        CRect area;
        frame->GetWindowRect(&area);
        ScreenToClient(&area);
        const COLORREF edge = GetSchemeColor(frame == m_pActiveFrame ? kColourActiveFrame : kColourFrame);
        dc->Draw3dRect(&area, edge, edge);
        frame->Printing(dc, scale, scale * area.left, scale * area.top);
        auto* overlay = dynamic_cast<CMsgWnd*>(frame->GetMessageWnd());
        CPaneWnd* pane = frame->GetActivePaneWnd();
        // With a message shown over the frame, or no pane window, only the border and the frame
        // itself are printed.
        if ((overlay && overlay->IsShown()) || !pane || !pane->GetSafeHwnd())
            continue;
        CRect shown;
        pane->GetWindowRect(&shown);
        ScreenToClient(&shown);
        // Puts the origin at the pane's corner so that it draws from 0, 0. Viewport offsets are in
        // device units, hence the factor: a pane at x 50 with scale 4 moves it by 200. The move is
        // taken back afterwards, or the next frame would be printed out of place.
        dc->OffsetViewportOrg(scale * shown.left, scale * shown.top);
        pane->DrawContent(dc, scale);
        dc->OffsetViewportOrg(-scale * shown.left, -scale * shown.top);
    }
    dc->OffsetViewportOrg(-offset.x, -offset.y);
    dc->SetViewportExt(oldViewport.cx, oldViewport.cy);
    dc->SetWindowExt(oldWindow.cx, oldWindow.cy);
    dc->SetMapMode(oldMode);
}

void CPageViewWnd::PrintActivePane(CDC* dc, int layout, int page, int lastPage, BOOL preview)
{
    CPaneFrame* frame = m_pActiveFrame;
    CPaneWnd* pane = frame ? frame->GetActivePaneWnd() : nullptr;
    // Returns before the mapping is touched, so there is nothing to restore.
    if (!frame || !frame->GetSafeHwnd() || !pane)
        return;
    CRect area;
    frame->GetWindowRect(&area);
    ScreenToClient(&area);
    const int width = area.Width(), height = area.Height();
    int scale = 1;
    // Two scales are kept apart: the one that fits the frame to the page places the content, while
    // the pane's own scale, if it has a positive one, sizes it. Off numbered pages both are 1.
    int centring = 1;
    if (lastPage) {
        centring = ComputePrintScale(dc, width, height, lastPage);
        int own = 0;
        scale = pane->GetPrintScale(&own) && own > 0 ? own : centring;
    }
    const CPoint offset = PrintOffset(dc, layout, centring, width);
    if (lastPage)
        DrawPrintHeaderFooter(dc, width, height, page, lastPage);
    const int oldMode = dc->SetMapMode(MM_ISOTROPIC);
    const CSize oldWindow = dc->SetWindowExt(width, height);
    const CSize oldViewport = dc->SetViewportExt(scale * width, scale * height);
    dc->OffsetViewportOrg(offset.x, offset.y);
    CPaneRecord* record = pane->GetPaneRecord();
    const int mode = record ? record->GetModeNo() : 0;
    // In preview, and in modes other than news, the pane prints the given page into the area,
    // except that a quote list without a page count is drawn as on screen. News sent to the
    // printer prints its own content when there is a page count, and is drawn directly otherwise.
    if (preview || mode != kModeNews) {
        if (mode == kModeQuoteList && !lastPage)
            pane->DrawContent(dc, scale);
        else
            pane->PrintInRect(dc, scale, page, area, 0, 0);
    } else if (lastPage) {
        pane->PrintOwnContent();
    } else {
        pane->DrawContent(dc, scale);
    }
    // Each path above comes through here, so the caller gets the DC back with its origin and
    // mapping as before.
    dc->OffsetViewportOrg(-offset.x, -offset.y);
    dc->SetViewportExt(oldViewport.cx, oldViewport.cy);
    dc->SetWindowExt(oldWindow.cx, oldWindow.cy);
    dc->SetMapMode(oldMode);
}
