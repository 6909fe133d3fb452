// The two tenor-rate module views: module 20 with its control strip and
// module 21 with its button strip (see tickchartmodule.h).
#include "panes/tick/chart/tickchartmodule.h"

#include "pages/view/frametools.h"
#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "resources/strings.h"
#include "win32/preview.h"

#include <algorithm>
#include <ctime>

// Runs two chart modules that each place a strip of tenor buttons above a rate pane and keep the
// two in step. Creation builds the base window first and then the strip, with no size; the size
// handlers call LayoutBar, which gives the strip the height it needs and the pane the rest.
// Picking a tenor ends in ChangeSymbol on the pane: the first module gets there by command id, the
// second by an index passed to SelectTenor. Font and colour changes go to the base class before
// the strip is updated. Printing draws the strip and then the pane below it, both at one scale
// factor.
IMPLEMENT_DYNCREATE(CTickChartChequeSymbolRateBaseModuleWnd, CTickChartBaseModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeAccRateBaseModuleWnd, CTickChartBaseModuleWnd)

namespace {

constexpr int kToolDataWindow = 13;
constexpr UINT kStrPageOf = 47021;

// The cast gives null when the main frame does not offer IFrameTools, so a missing frame or tool
// manager counts as "not current" and the caller leaves the focus alone.
BOOL IsDataWindowToolCurrent(CWnd* wnd) {
    auto* frame = dynamic_cast<IFrameTools*>(GetMainFrameOfWnd(wnd));
    CToolMgr* tools = frame ? frame->GetToolMgr() : nullptr;
    return tools && tools->GetCurrentToolID() == kToolDataWindow;
}

} // namespace

// ---- module 20 ----

BEGIN_MESSAGE_MAP(CTickChartChequeSymbolRateBaseModuleWnd, CTickChartBaseModuleWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(6105, 6107, OnRateFontCmd)
    ON_COMMAND_RANGE(kFirstTenorCmd, kFirstTenorCmd + 4, OnTenorCmd)
    ON_MESSAGE(kMsgDataDate, OnDataDate)
    ON_MESSAGE(kMsgPaneColorsChanged, OnRateColorsChanged)
END_MESSAGE_MAP()

CTickChartChequeSymbolRateBaseModuleWnd::CTickChartChequeSymbolRateBaseModuleWnd() {
    // The type must be set before the window is created, because OnCreate uses it to look up the
    // tenor; the pane gets the same value so that both agree.
    m_nModuleType = ratechart::kTenorRate;
    m_wndPane.SetModuleType(m_nModuleType);
}

CTickChartChequeSymbolRateBaseModuleWnd::~CTickChartChequeSymbolRateBaseModuleWnd() = default;

// Does nothing until the strip has a window, so OnCreate calls it only after creating the strip,
// and the colour handler calls it again to hand over the new values.
void CTickChartChequeSymbolRateBaseModuleWnd::ApplyBarColours() {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme || !m_wndTenorBar.GetSafeHwnd()) return;
    m_wndTenorBar.SetBackColour(scheme->GetColor(20));
    m_wndTenorBar.SetTextColour(scheme->GetColor(22));
    Invalidate();
}

// The strip is handed its fonts and does not follow m_fontSet by itself, so this must run after
// each size change. A font the set cannot supply leaves the strip's current one in place.
void CTickChartChequeSymbolRateBaseModuleWnd::ApplyBarFonts() {
    if (!m_wndTenorBar.GetSafeHwnd()) return;
    // The edition's default faces while the set names none.
    const BOOL defaultFace = m_fontSet.GetTextFace().IsEmpty();
    if (CFontRef* title = m_fontSet.GetLargerFont(1, FONT_TEXT, defaultFace)) m_wndTenorBar.SetTitleFont(title->GetFont());
    if (CFontRef* text = m_fontSet.GetFont(FONT_TEXT, defaultFace)) m_wndTenorBar.SetTextFont(text->GetFont());
}

int CTickChartChequeSymbolRateBaseModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChartBaseModuleWnd::OnCreate(lpcs) == -1) return -1;
    // The empty rectangle is enough here, since LayoutBar sets the real position; returning -1
    // makes creation of the whole module window fail.
    if (!m_wndTenorBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) return -1;
    m_fontSet.ResetSize();
    ApplyBarColours();
    ApplyBarFonts();
    // The module's symbol chooses the first button (the first tenor when it
    // is none of them); the strip passes the choice back as a command.
    CString symbol = m_wndPane.GetModuleSymbol();
    symbol.MakeLower();
    const int index = ratechart::TenorIndexOf(m_nModuleType, symbol);
    // A position of 2 becomes kFirstTenorCmd + 2, which OnTenorCmd turns back into 2; a negative
    // result from the lookup becomes position 0.
    const UINT command = kFirstTenorCmd + static_cast<UINT>(index < 0 ? 0 : index);
    m_wndTenorBar.SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    return 0;
}

// Works in two passes, because the used height is known only after the strip has been laid out at
// its real width. In a 600 by 300 client the strip first gets 50 rows; if its buttons then reach
// down to 64, it is resized to 64 and the pane gets the remaining 236. The clamp to the client
// height keeps the pane's height from going negative.
void CTickChartChequeSymbolRateBaseModuleWnd::LayoutBar() {
    if (!m_wndTenorBar.GetSafeHwnd() || !m_wndPane.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // An empty client area, as when minimised, keeps the previous layout.
    if (client.IsRectEmpty()) return;
    m_wndTenorBar.MoveWindow(0, 0, client.Width(), client.Height() / 6, TRUE);
    m_wndTenorBar.Layout();
    const int barBottom = std::min<int>(m_wndTenorBar.GetUsedArea().bottom, client.Height());
    m_wndTenorBar.MoveWindow(0, 0, client.Width(), barBottom, TRUE);
    m_wndPane.MoveWindow(0, barBottom, client.Width(), client.Height() - barBottom, TRUE);
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
    // Calls CWnd directly, past the base module class, so LayoutBar alone places both children
    // here.
    CWnd::OnSize(type, cx, cy);
    LayoutBar();
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnDestroy() {
    // The children are destroyed before the base handler runs; the handle checks cover a creation
    // that stopped halfway.
    if (m_wndTenorBar.GetSafeHwnd()) m_wndTenorBar.DestroyWindow();
    if (m_wndPane.GetSafeHwnd()) m_wndPane.DestroyWindow();
    CTickChartBaseModuleWnd::OnDestroy();
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnTenorCmd(UINT id) {
    if (!m_wndPane.GetSafeHwnd()) return;
    // The message map lets through five ids, so the index runs from 0 to 4 without a check here.
    // Widening that range needs a table with as many entries.
    const int index = static_cast<int>(id - kFirstTenorCmd);
    m_wndPane.ChangeSymbol(ratechart::TenorSymbols(m_nModuleType)[static_cast<size_t>(index)]);
    if (IsDataWindowToolCurrent(this)) m_wndPane.SetFocus();
}

void CTickChartChequeSymbolRateBaseModuleWnd::OnRateFontCmd(UINT id) {
    OnFontCmd(id);
    // The map admits 6105 to 6107 only, so the last branch is 6107, the reset. Fonts are applied
    // before the layout because the strip's used height is measured with them.
    if (id == 6105)
        m_fontSet.Increase();
    else if (id == 6106)
        m_fontSet.Decrease();
    else
        m_fontSet.ResetSize();
    ApplyBarFonts();
    LayoutBar();
}

LRESULT CTickChartChequeSymbolRateBaseModuleWnd::OnDataDate(WPARAM, LPARAM lParam) {
    // lParam carries a pointer to the date text; zero leaves the date on the strip as it was.
    if (lParam && m_wndTenorBar.GetSafeHwnd()) m_wndTenorBar.SetDate(reinterpret_cast<const char*>(lParam));
    return 1;
}

LRESULT CTickChartChequeSymbolRateBaseModuleWnd::OnRateColorsChanged(WPARAM wParam, LPARAM lParam) {
    OnColorsChanged(wParam, lParam);
    ApplyBarColours();
    return 1;
}

void CTickChartChequeSymbolRateBaseModuleWnd::PrintView(CDC* pDC, int printKind, int, int) {
    if (!pDC || !m_wndPane.GetSafeHwnd() || !m_wndTenorBar.GetSafeHwnd()) return;
    CRect pane, bar;
    m_wndPane.GetClientRect(&pane);
    m_wndTenorBar.GetClientRect(&bar);
    const int hr = pDC->GetDeviceCaps(HORZRES), v = pDC->GetDeviceCaps(VERTRES);
    const int w = pane.Width(), h = pane.Height() + bar.Height();
    // The factor is worked out for strip and pane stacked, so both fit one scale. With a page 4800
    // wide, a pane 500 wide and a factor of 4, a centred print starts at x = (4800 - 2000) / 2 =
    // 1400; a strip 40 high then puts the pane at y = 150 + 160 = 310.
    const int s = PrintFactor(hr, v, w, h, 300, 400);
    const bool centred = printKind == 1 || printKind == 2;
    const int x = centred ? (hr - w * s) / 2 : 0, y = centred ? 150 : 0;
    // The strip first at the top, the pane under it.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ISOTROPIC);
    // In isotropic mode the window extent has to be set before the viewport extent, or the scale
    // comes out wrong. Together they map one strip pixel to s device units, and RestoreDC undoes
    // this before the pane is printed.
    pDC->SetWindowExt(bar.Width(), bar.Height());
    pDC->SetViewportExt(s * bar.Width(), s * bar.Height());
    pDC->SetViewportOrg(x, y);
    m_wndTenorBar.PrintTo(pDC);
    pDC->RestoreDC(saved);
    PrintPaneAt(pDC, s, x, y + s * bar.Height());
}

// ---- module 21 ----

BEGIN_MESSAGE_MAP(CTickChartChequeAccRateBaseModuleWnd, CTickChartBaseModuleWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(6105, 6107, OnRateFontCmd)
    ON_MESSAGE(kMsgPaneColorsChanged, OnRateColorsChanged)
END_MESSAGE_MAP()

CTickChartChequeAccRateBaseModuleWnd::CTickChartChequeAccRateBaseModuleWnd() {
    m_nModuleType = ratechart::kAccRate;
    m_wndPane.SetModuleType(m_nModuleType);
    const auto& table = ratechart::TenorSymbols(m_nModuleType);
    // OnCreate and SelectTenor both read this copy, so a button's index and its symbol stay
    // matched. The table must not be longer than the member array.
    for (size_t i = 0; i < table.size(); ++i) m_astrTenorSymbols[i] = table[i];
}

CTickChartChequeAccRateBaseModuleWnd::~CTickChartChequeAccRateBaseModuleWnd() = default;

BOOL CTickChartChequeAccRateBaseModuleWnd::PreTranslateMessage(MSG* pMsg) {
    // Names CChildViewWnd directly, so an override in CTickChartBaseModuleWnd is bypassed.
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

CTickModeData* CTickChartChequeAccRateBaseModuleWnd::GetPaneModeData() {
    return CTickChartBaseModuleWnd::GetPaneModeData();
}

int CTickChartChequeAccRateBaseModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChartBaseModuleWnd::OnCreate(lpcs) == -1) return -1;
    // The button of the module's symbol starts checked (none when the
    // symbol is no tenor of the table).
    const CString symbol = m_wndPane.GetTickModeData(1)->GetSymbolID();
    int selected = CbtnWnd::kNoSelection;
    for (size_t i = 0; i < m_astrTenorSymbols.size(); ++i)
        if (symbol.CompareNoCase(m_astrTenorSymbols[i]) == 0) selected = static_cast<int>(i);
    // Set before Create so that the strip has its selection from the start. The pane already holds
    // this symbol, so no ChangeSymbol is needed here.
    m_wndTenorBar.SetSelectedIndex(selected);
    if (!m_wndTenorBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                              CbtnWnd::kControlId))
        return -1;
    return 0;
}

void CTickChartChequeAccRateBaseModuleWnd::LayoutBar() {
    if (!m_wndTenorBar.GetSafeHwnd() || !m_wndPane.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // One pass is enough here, since Layout returns the rectangle it needs: a bottom of 48 in a
    // client 400 high leaves 352 for the pane.
    const CRect need = m_wndTenorBar.Layout(client.left, client.top, client.right, client.bottom, FALSE);
    const int barBottom = std::min<int>(need.bottom, client.Height());
    m_wndTenorBar.MoveWindow(0, 0, client.Width(), barBottom, TRUE);
    m_wndPane.MoveWindow(0, barBottom, client.Width(), client.Height() - barBottom, TRUE);
}

void CTickChartChequeAccRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    LayoutBar();
}

void CTickChartChequeAccRateBaseModuleWnd::DrawBackground(CDC* pDC) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!pDC || !scheme) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, scheme->GetColor(20));
}

void CTickChartChequeAccRateBaseModuleWnd::OnPaint() {
    // The paint DC must be constructed even when DrawBackground returns early, because it
    // validates the update region; otherwise Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    DrawBackground(&dc);
}

void CTickChartChequeAccRateBaseModuleWnd::OnDestroy() {
    if (m_wndTenorBar.GetSafeHwnd()) m_wndTenorBar.DestroyWindow();
    if (m_wndPane.GetSafeHwnd()) m_wndPane.DestroyWindow();
    CTickChartBaseModuleWnd::OnDestroy();
}

// Ignores an index outside the table. The date is read after ChangeSymbol, from the key the pane
// holds by then, and a pane without a key passes QV_MISSING to the formatter.
void CTickChartChequeAccRateBaseModuleWnd::SelectTenor(int index) {
    CTickModeData* data = GetPaneModeData();
    if (!data || index < 0 || index >= static_cast<int>(m_astrTenorSymbols.size())) return;
    m_wndPane.ChangeSymbol(m_astrTenorSymbols[static_cast<size_t>(index)]);
    if (m_wndTenorBar.GetSafeHwnd()) {
        CStockKey* key = m_wndPane.GetStockKey();
        m_wndTenorBar.SetDateText(ratechart::FormatDataDate(key ? key->GetField(3) : QV_MISSING));
    }
    CToolMgr* tools = m_wndPane.GetToolTarget() ? m_wndPane.GetToolTarget()->GetToolMgr() : nullptr;
    if (tools && tools->GetCurrentToolID() == kToolDataWindow) m_wndPane.SetFocus();
}

void CTickChartChequeAccRateBaseModuleWnd::OnRateFontCmd(UINT id) {
    OnFontCmd(id);
    LayoutBar();
}

LRESULT CTickChartChequeAccRateBaseModuleWnd::OnRateColorsChanged(WPARAM wParam, LPARAM lParam) {
    OnColorsChanged(wParam, lParam);
    if (m_wndTenorBar.GetSafeHwnd()) {
        // The brush is reset before the repaint is requested, so the strip does not paint with the
        // old one.
        m_wndTenorBar.ResetBrush();
        m_wndTenorBar.Invalidate();
    }
    return 1;
}

void CTickChartChequeAccRateBaseModuleWnd::PrintView(CDC* pDC, int printKind, int page, int pageCount) {
    if (!pDC || !m_wndPane.GetSafeHwnd() || !m_wndTenorBar.GetSafeHwnd()) return;
    CRect client, bar;
    GetClientRect(&client);
    m_wndTenorBar.GetClientRect(&bar);
    const int hr = pDC->GetDeviceCaps(HORZRES), v = pDC->GetDeviceCaps(VERTRES);
    // The whole client is measured, since strip and pane fill it together.
    const int s = PrintFactor(hr, v, client.Width(), client.Height(), 400, 300);
    const bool centred = printKind == 1 || printKind == 2;
    const int x = centred ? (hr - client.Width() * s) / 2 : 0, y = centred ? 200 : 0;
    if (pageCount != 0) {
        // Header: the frame's title and the page number; footer: the time.
        CString head;
        if (CWnd* main = GetMainFrameOfWnd(this)) main->GetWindowText(head);
        CString pages;
        pages.Format(CStrUtil::LoadResourceString(kStrPageOf), page, pageCount);
        // Without a font manager or font, the text uses whatever font the DC already has, and
        // nothing is selected back at the end.
        CFontRef* font = nullptr;
        if (g_pFontMgr) g_pFontMgr->GetTextFont(12, &font);
        CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
        CColorSet* scheme = GetColorSetOfWnd(this);
        pDC->SetTextColor(scheme ? scheme->GetColor(46) : RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        CRect header(75, 15, (hr - 150) / 2, 100);
        pDC->DrawText(head, &header, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        pDC->DrawText(pages, &header, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        const time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        CString stamp;
        stamp.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour % 12,
                     tm.tm_min, tm.tm_sec);
        CRect footer(75, (v - 100) / 2, (hr - 150) / 2, v / 2);
        CRect need = footer;
        pDC->DrawText(stamp, &need, DT_RIGHT | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        // The footer is 50 units high. With v = 3000 it spans 1450 to 1500, and text measured at
        // 60 moves its top up to 1440 while the bottom stays fixed.
        if (need.Height() > footer.Height()) footer.top = footer.bottom - need.Height();
        pDC->DrawText(stamp, &footer, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (old) pDC->SelectObject(old);
    }
    // Saved only after the header and footer, which are drawn in the caller's mapping; the scaling
    // applies to the strip alone.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(bar.Width(), bar.Height());
    pDC->SetViewportExt(s * bar.Width(), s * bar.Height());
    pDC->SetViewportOrg(x, y);
    m_wndTenorBar.RenderTo(pDC);
    pDC->RestoreDC(saved);
    PrintPaneAt(pDC, s, x, y + s * bar.Height());
}
