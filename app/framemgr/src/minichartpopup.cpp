// The floating symbol window of mini mode and its tick pane client.
#include "app/framemgr/minichartpopup.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "qvminiapp/miniwnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <array>

// Shows one symbol in a small floating window: a caption drawn by hand, a quote strip, and a pane
// whose tab container holds a tick chart above a quote table. The pop-up owns the strip and the
// pane; the pane keeps the mode data and the stock key, and the strip finds both through its
// parent. SetSymbol starts the pane on first use and later switches it. Quote notices repaint the
// caption when limits or status change. A timer fades the window by cursor position and passes
// transparency and hover to the mini window. Colours come from the scheme given to the pop-up.
IMPLEMENT_DYNCREATE(CMiniTarvelQuoteWnd, CMTTickQuoteWnd)
IMPLEMENT_DYNCREATE(CMiniTarvelTickChartWnd, CMTTickChartWnd)
IMPLEMENT_DYNCREATE(CMiniTarvelChartWnd, CTickPaneWnd)
IMPLEMENT_DYNAMIC(CMiniChartPopupDlg, CDialog)
IMPLEMENT_DYNCREATE(CMiniTarvelQuoteStrip, CMiniQuoteSearchWnd)

namespace {

constexpr int kLayoutChartOverTable = 2;
constexpr int kVolumeInPriceArea = 3;
constexpr int kFontSize = 12;
constexpr UINT kCloseTipString = 63106;
// The close button's size; GetCloseRect centres the height in the caption and keeps the width
// clear of the right frame.
constexpr int kCloseWidth = 23;
constexpr int kCloseHeight = 16;
// Side of the square status mark. With a gap of 2, a mark moves the caption text 20 pixels to the
// right.
constexpr int kMarkSize = 18;
// Cell heights of the caption's Arial bold and of the status mark's Arial.
constexpr int kCaptionFontHeight = 18;
constexpr int kMarkFontHeight = 14;
// The quote strip's item of the symbol's name.
constexpr int kStripNameField = 2;

// The pane answers for its children (and itself) with the pop-up's scheme;
// other windows go on to the answer given before.
int (*g_previousSchemeHook)(CWnd*, CColorSet**) = nullptr;

int SchemeOfMiniChart(CWnd* wnd, CColorSet** set) {
    if (auto* pane = dynamic_cast<CMiniTarvelChartWnd*>(wnd)) {
        *set = pane->GetColorScheme();
        // Ends the search for a pane whatever scheme it gave; the earlier hook is not asked as
        // well.
        return 1;
    }
    return g_previousSchemeHook ? g_previousSchemeHook(wnd, set) : 0;
}

// Put in front of the answer in place (again after someone replaced it).
void InstallSchemeHook() {
    CAppWndHooks hooks = GetAppWndHooks();
    // Without this test a second pane would save this very function as the previous hook, and the
    // lookup for any other window would call itself without end.
    if (hooks.colorSetOfWindow == &SchemeOfMiniChart) return;
    g_previousSchemeHook = hooks.colorSetOfWindow;
    hooks.colorSetOfWindow = &SchemeOfMiniChart;
    SetAppWndHooks(hooks);
}

// The fallback serves only a missing scheme; an entry of an existing scheme is taken as it is.
COLORREF SchemeColor(CColorSet* scheme, int entry, COLORREF fallback) {
    return scheme ? scheme->GetColor(entry) : fallback;
}

} // namespace

// ---- the tick chart ----

void CMiniTarvelTickChartWnd::FillChartBackground(CDC* pDC, const CRect& client, const CRect* plot) {
    if (plot) return;   // the plot area shows the gradient under it
    if (CColorSet* scheme = GetColorScheme())
        CDrawFunc::DrawGradientFill(pDC, client, scheme->GetColor(435), scheme->GetColor(436), 0);
    else
        CTickChartWnd::FillChartBackground(pDC, client, plot);
}

// Picks the text and box colour entries; box entry 0 means no box. A limit is recognised by its
// formatted text, not its number, so a price that shows the same digits as the limit gets the
// limit's colours. Otherwise the reference decides: with ref 100, a price of 105 gives 28, 95
// gives 29 and 100 gives 27. A ref below 1, a zero price or a missing one gives 27 too, and a
// missing price reads "--".
void CMiniTarvelTickChartWnd::PriceLabelColors(int price, int ref, bool upSet, const CString& up, bool downSet,
                                                const CString& down, CString& text, int& textEntry, int& boxEntry) {
    if (upSet && text == up) {
        textEntry = 347;
        boxEntry = 31;
        return;
    }
    if (downSet && text == down) {
        textEntry = 348;
        boxEntry = 33;
        return;
    }
    boxEntry = 0;
    if (price == QV_MISSING) text = "--";
    if (price == 0 || price == QV_MISSING || ref < 1)
        textEntry = 27;
    else
        textEntry = price > ref ? 28 : price < ref ? 29 : 27;
}

// Draws one label, right-aligned in the column and centred on y. A text of 40 by 12 with the
// column's right edge at 300 and y at 100 covers 260 to 300 across and 94 to 106 down.
void CMiniTarvelTickChartWnd::DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price,
                                             const CRect& column, int y, BOOL percent) {
    if (!pDC || !key || !font || IsPriceLabelColumnClipped()) return;
    // The limits and the price in one format: the chart's own for the
    // symbols of the second kind 1, the symbol's price texts otherwise.
    const int upValue = GetField(key, 10), downValue = GetField(key, 11);
    // Missing and zero both mean that there is no limit. The limit text then stays empty, and the
    // flag keeps it from being compared.
    const bool upSet = upValue != QV_MISSING && upValue != 0;
    const bool downSet = downValue != QV_MISSING && downValue != 0;
    CString text, up, down;
    if (key->GetSubType() == 1) {
        FormatPrice(key, price, text);
        if (upSet) FormatPrice(key, upValue, up);
        if (downSet) FormatPrice(key, downValue, down);
    } else {
        key->GetPriceString(price, text, 0);
        if (upSet) GetFieldString(key, 10, up, 0);
        if (downSet) GetFieldString(key, 11, down, 0);
    }
    int fg = 22, box = 0;
    // Must run while the text is still the price, because the limits are compared as text. The
    // percentage replaces the text only afterwards and keeps the colours chosen here.
    PriceLabelColors(price, GetField(key, 6), upSet, up, downSet, down, text, fg, box);
    if (percent) {
        int ref = 0;
        // In percent mode nothing is drawn without a reference price or a price, not even the
        // "--".
        if (!GetRefPrice(key, ref) || price == QV_MISSING) return;
        key->GetPriceChangeRatioString(price, ref, text, 0);
    }
    const CSize size = font->CalcTextSizeCached(pDC, text);
    const CRect cell(column.right - size.cx, y - size.cy / 2, column.right, y - size.cy / 2 + size.cy);
    if (box) {
        CRect shown;
        // The box is cut to the column, so a label wider than its column does not colour the plot
        // beside it.
        if (shown.IntersectRect(&cell, &column)) pDC->FillSolidRect(&shown, SchemeColor(box));
    }
    DrawCellText(pDC, text, cell.left, cell.top, &column, font, SchemeColor(fg), SchemeColor(box ? box : 20), 0);
}

void CMiniTarvelTickChartWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The off-screen context the chart paints through (the same one the
    // base asks for) and the screen both draw text transparently.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    const int screenMode = pDC->SetBkMode(TRANSPARENT);
    const int memMode = mem ? mem->SetBkMode(TRANSPARENT) : 0;
    CMTTickChartWnd::OnDraw(pDC);
    // Both contexts get their old mode back, as they outlive this call. A mode of 0 means there
    // was no off-screen context or the change failed, so there is nothing to restore.
    if (mem && memMode) mem->SetBkMode(memMode);
    pDC->SetBkMode(screenMode);
}

// Repaints at once rather than at the next idle moment, so the chart shows the reloaded data when
// this returns.
void CMiniTarvelTickChartWnd::OnDataReload() {
    CMTTickChartWnd::OnDataReload();
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- the quote table ----

BOOL CMiniTarvelQuoteWnd::GetDrawStyle(CStockKey* key, int& style) {
    style = 0;
    if (!key) return FALSE;
    if (!tickquote::HasQuoteTable(key->GetSymbolType())) return TRUE;
    // The columns are measured afresh on every drawing: they follow the
    // values shown now, not the widest ever shown.
    ResetMeasures();
    style = 1;
    return TRUE;
}

// Nothing is drawn until the parent is ready, since the base's drawing works on the pane's data.
void CMiniTarvelQuoteWnd::OnDraw(CDC* pDC) {
    if (!pDC || !IsParentReady()) return;
    CMTTickQuoteWnd::OnDraw(pDC);
}

void CMiniTarvelQuoteWnd::OnDataReload() {
    // The base reloads the values, invalidates and updates the window; the
    // painting that follows empties the list of painted cells.
    CMTTickQuoteWnd::OnDataReload();
    if (GetSafeHwnd()) UpdateWindow();
}

// Two entries of the layout share a row, so a count of 8 gives 4 rows. A type outside the layout
// table gets 3 rows instead of reading past its end.
int CMiniTarvelQuoteWnd::TableRows(int symbolType) {
    if (symbolType < 0 || symbolType >= tickquote::kLayoutRows) return 3;
    return tickquote::MainLayoutTable().counts[symbolType][0] / 2;
}

// With a line height of 16 and 3 rows this gives 53. The taller of the two fonts counts, so
// neither is cut off; without a symbol only the margin of 5 is left.
int CMiniTarvelQuoteWnd::GetQuoteAreaHeight(CDC* pDC) {
    CStockKey* key = GetStockKey();
    if (!key) return 5;
    const int line = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    return line * TableRows(key->GetSymbolType()) + 5;
}

// Shares spare width among the odd columns, the second of each pair, and leaves the even ones as
// measured. With a total of 200 and widths 30, 40, 30, 40, the spare 60 gives each pair 30, making
// 30, 70, 30, 70. When the columns are already too wide nothing shrinks and the share returned is
// zero or negative. A remainder of the division stays unused.
int CMiniTarvelQuoteWnd::DistributeWidths(int total, int* widths, int count) {
    const int pairs = count / 2;
    if (pairs <= 0) return 0;
    int used = 0;
    for (int i = 0; i < count; ++i) used += widths[i];
    const int share = (total - used) / pairs;
    if (share > 0)
        for (int i = 1; i < count; i += 2) widths[i] += share;
    return share;
}

void CMiniTarvelQuoteWnd::FillTableBackground(CDC* pDC, const CRect& client, const CRect& clip) {
    CColorSet* scheme = GetColorScheme();
    if (!scheme) {
        CTickQuoteWnd::FillTableBackground(pDC, client, clip);
        return;
    }
    // The gradient spans the client; only the clip box is drawn.
    const int saved = pDC->SaveDC();
    // Drawing the gradient over the clip box alone would restart its colours there and leave a
    // visible seam, so the full client is given and the context does the cutting. RestoreDC then
    // removes the clip.
    pDC->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    CDrawFunc::DrawGradientFill(pDC, client, scheme->GetColor(435), scheme->GetColor(436), 0);
    pDC->RestoreDC(saved);
}

// Three gaps lie between four columns, so a width of 212 leaves 200 to distribute. The gap is
// returned for the caller to place between the columns.
int CMiniTarvelQuoteWnd::FitPairColumns(int width, int* widths) {
    // A small gap keeps a value off the label after it.
    constexpr int kGap = 4;
    DistributeWidths(width - 3 * kGap, widths, 4);
    return kGap;
}

// ---- the tick pane client ----

BEGIN_MESSAGE_MAP(CMiniTarvelChartWnd, CTickPaneWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CMiniTarvelChartWnd::CMiniTarvelChartWnd() { InstallSchemeHook(); }
CMiniTarvelChartWnd::~CMiniTarvelChartWnd() = default;

// The pane belongs to its pop-up.
void CMiniTarvelChartWnd::PostNcDestroy() {}

// No page: its menu and mode chooser filters do not apply.
BOOL CMiniTarvelChartWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// There is one set of mode data, under index 1. Any other index gives null, which is why the
// overrides below always pass 1 to the base.
CTickModeData* CMiniTarvelChartWnd::GetTickModeData(int index) { return index == 1 ? &m_modeData : nullptr; }

BOOL CMiniTarvelChartWnd::IsPaintHeld() { return IsHoldingRepaint(); }

void CMiniTarvelChartWnd::MarkPageModified(int) {}

// Only the tick chart kind has a child; null for the others leaves them without a window.
// CreateChildObjects takes its container class from here too.
CRuntimeClass* CMiniTarvelChartWnd::GetChildClass(int kind) {
    return kind == tickpane::kTickChartKind ? RUNTIME_CLASS(CMTTabContainerWnd) : nullptr;
}

// One child: the tab container, with the chart in slot 0 and the table in
// slot 1, no tab strip.
BOOL CMiniTarvelChartWnd::CreateChildObjects() {
    CTickPaneWnd::ChildTable made{};
    auto* box = dynamic_cast<CMTTabContainerWnd*>(GetChildClass(tickpane::kTickChartKind)->CreateObject());
    if (!box) return FALSE;
    box->SetChildClasses({RUNTIME_CLASS(CMiniTarvelTickChartWnd), RUNTIME_CLASS(CMiniTarvelQuoteWnd), nullptr, nullptr});
    box->SetTabTexts({kChartTabText, -1, -1, -1});
    box->SetTabsEnabled(FALSE);
    box->SetParentPane(this);
    box->SetFallbackParent(this);
    // Kinds count from 1 and the table from 0. The other slots stay null.
    made[static_cast<size_t>(tickpane::kTickChartKind - 1)] = box;
    ReplaceChildObjects(made);
    return TRUE;
}

CMTTabContainerWnd* CMiniTarvelChartWnd::GetContainer() const {
    return dynamic_cast<CMTTabContainerWnd*>(GetChild(tickpane::kTickChartKind));
}

// The index asked for is dropped, because only index 1 has mode data.
void CMiniTarvelChartWnd::SelectChildren(int) { CTickPaneWnd::SelectChildren(1); }

void CMiniTarvelChartWnd::ArrangeChildren(CDC* pDC, int) { CTickPaneWnd::ArrangeChildren(pDC, 1); }

// Empties the current benchmark list and reports success, so the chart goes on with nothing to
// compare against.
BOOL CMiniTarvelChartWnd::LoadBenchmarkLists(CTickModeData* data, CStockKey*, BOOL) {
    if (data)
        if (CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex())) list->GetItems().clear();
    return TRUE;
}

void CMiniTarvelChartWnd::DrawBackground(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    if (!m_pScheme) return;
    CDrawFunc::DrawGradientFill(pDC, client, m_pScheme->GetColor(435), m_pScheme->GetColor(436), 0);
}

void CMiniTarvelChartWnd::OnPaint() {
    if (m_pScheme) {
        CTickPaneWnd::OnPaint();
        return;
    }
    // Without a scheme the pane paints nothing: the off-screen picture it
    // would copy is another window's.
    CPaintDC paint(this);
}

// Setting the same scheme again does nothing, which avoids a needless repaint. Before the window
// exists the scheme is only stored.
void CMiniTarvelChartWnd::SetColorScheme(CColorSet* scheme) {
    if (m_pScheme == scheme) return;
    m_pScheme = scheme;
    if (GetSafeHwnd()) OnColorSchemeChanged(0, 0);
}

CString CMiniTarvelChartWnd::GetSymbol() { return m_modeData.GetSymbolID(); }

CStockKey* CMiniTarvelChartWnd::GetKey() { return GetStockKey(); }

int CMiniTarvelChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The settings are made before the base's OnCreate, so that they are in place when the base
    // sets up the pane from the mode data.
    m_modeData.SetLayout(kLayoutChartOverTable);
    // The volume bars share the price area: the small chart keeps one plot.
    m_modeData.SetVolume(kVolumeInPriceArea);
    m_modeData.SetSubchart(tickpane::kTickChartKind);
    m_modeData.SetShowTab(0);
    m_modeData.SetShowTitle(0);
    m_modeData.SetFontSize(kFontSize);
    m_modeData.SetInd(0);
    m_modeData.SetShowInd(0);
    m_modeData.SetShowBenchmark(false);
    m_modeData.SetTextFontFace("");
    m_modeData.SetDigitFontFace("");
    if (CTickPaneWnd::OnCreate(lpcs) == -1) return -1;
    CMTTabContainerWnd* box = GetContainer();
    // Returning -1 from WM_CREATE makes Windows destroy the pane, and the pop-up's Create call
    // then fails, so no pane without its container remains.
    if (!box) return -1;
    // The window is made here only if the base has not made it already. Its empty rectangle is no
    // matter: PlaceChart sizes the pane later.
    if (!box->GetSafeHwnd() &&
        !box->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                       this, kContainerId))
        return -1;
    box->SelectTab(0);
    return 0;
}

// Left empty so that a right click opens no menu in the small chart.
void CMiniTarvelChartWnd::OnContextMenu(CWnd*, CPoint) {}

// ---- the quote strip ----

CTickModeData* CMiniTarvelQuoteStrip::GetModeData() {
    auto* popup = dynamic_cast<CMiniChartPopupDlg*>(GetParent());
    CMiniTarvelChartWnd* chart = popup ? popup->GetChart() : nullptr;
    return chart ? chart->GetTickModeData(1) : nullptr;
}

CStockKey* CMiniTarvelQuoteStrip::Key() const {
    auto* popup = dynamic_cast<CMiniChartPopupDlg*>(GetParent());
    CMiniTarvelChartWnd* chart = popup ? popup->GetChart() : nullptr;
    return chart ? chart->GetKey() : nullptr;
}

CColorSet* CMiniTarvelQuoteStrip::Scheme() const {
    auto* popup = dynamic_cast<CMiniChartPopupDlg*>(GetParent());
    CMiniTarvelChartWnd* chart = popup ? popup->GetChart() : nullptr;
    return chart ? chart->GetColorScheme() : nullptr;
}

// ---- the pop-up ----

BEGIN_MESSAGE_MAP(CMiniChartPopupDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadAll)
    ON_MESSAGE(kMsgTradeContext, OnTradeContext)
END_MESSAGE_MAP()

CMiniChartPopupDlg::CMiniChartPopupDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

// The window must go while the members still exist, because OnDestroy uses the strip, the chart
// and the tip. Left to the base destructor, it would come after they are gone.
CMiniChartPopupDlg::~CMiniChartPopupDlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMiniChartPopupDlg::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

// The member is set only after the window exists, so a failed strip is deleted here and m_pStrip
// stays null.
BOOL CMiniChartPopupDlg::CreateQuoteStrip() {
    auto strip = std::make_unique<CMiniTarvelQuoteStrip>();
    // The caption above names the symbol: the strip shows its quote only.
    strip->SetHiddenFields({kStripNameField});
    if (!strip->CreateStrip(this, kStripId)) return FALSE;
    // The style of the chart's container beside it.
    strip->ModifyStyle(0, WS_CLIPSIBLINGS);
    m_pStrip = std::move(strip);
    return TRUE;
}

// Asks the parent first and the global frame manager when the parent is not one. Null is a normal
// answer, and each caller tests for it.
IMiniTarvel* CMiniChartPopupDlg::MiniWindow() const {
    auto* mgr = dynamic_cast<CFrameMgr*>(GetParent());
    if (!mgr) mgr = GetFrameMgr();
    return mgr ? mgr->GetMiniWindow() : nullptr;
}

// Builds the tip, the chart and the strip in that order, then starts the fade timer and joins the
// stock manager's notices. A failed tip stops the set-up early; a failed chart or strip does not.
BOOL CMiniChartPopupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pTip = std::make_unique<CToolTipCtrl>();
    if (!m_pTip->Create(this)) {
        m_pTip.reset();
        return FALSE;
    }
    m_pTip->AddTool(this, CStrUtil::LoadResourceString(kCloseTipString), GetCloseRect(), 1);
    auto chart = std::make_unique<CMiniTarvelChartWnd>();
    if (chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 10, 10),
                      this, kChartId)) {
        chart->SetColorScheme(m_pScheme);
        // The chart is stored before the strip is created, because the strip reaches the scheme
        // and mode data through the pop-up's chart.
        m_pChart = std::move(chart);
        // The strip belongs to the chart: without it the chart is not kept
        // either, and the pop-up goes on with an empty client.
        if (CreateQuoteStrip()) {
            PlaceChart();
        } else {
            m_pChart->DestroyWindow();
            m_pChart.reset();
        }
    }
    SetTimer(kFadeTimer, kFadeTimerMs, nullptr);
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return TRUE;
}

// Worked out from the client size each time, so drawing, hit tests and the tip agree on one place.
// After a resize the tip must be given the new rectangle, which OnSize does.
CRect CMiniChartPopupDlg::GetCloseRect() const {
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    const int right = client.right - kFrame - 5;
    const int top = kFrame + (kCaption - kCloseHeight) / 2;
    return CRect(right - kCloseWidth, top, right, top + kCloseHeight);
}

void CMiniChartPopupDlg::PlaceChart() {
    if (!m_pChart || !m_pChart->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // One pixel beside the frame is left free at the left and right; DrawFrame fills it with a
    // scheme colour.
    CRect rc(client.left + kFrame + 1, client.top + kFrame + kCaption, client.right - kFrame - 1,
             client.bottom - kFrame);
    if (rc.right < rc.left) rc.right = rc.left;
    if (m_pStrip && m_pStrip->GetSafeHwnd()) {
        // One line of the chart's text font, and a little air.
        int line = 16;
        if (CTickModeData* data = m_pChart->GetTickModeData(1))
            if (CFontRef* font = data->GetFont(0); font && font->GetFont()) {
                CClientDC dc(this);
                CFont* old = dc.SelectObject(font->GetFont());
                // Measured with a full-height ideograph, since Latin letters alone could come out
                // too low. A text height of 15 gives 19, and the line never falls below 16.
                line = std::max<int>(line, dc.GetTextExtent(CString("國")).cy + 4);
                dc.SelectObject(old);
            }
        // The strip takes its room first. If only 10 pixels are left for a line of 19, the strip
        // gets 10 and the chart 0, never a negative height.
        const int h = std::min<int>(line, std::max<int>(rc.Height(), 0));
        m_pStrip->MoveWindow(rc.left, rc.top, rc.Width(), h, TRUE);
        rc.top += h;
    }
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    m_pChart->MoveWindow(&rc);
}

// Code "1234.TW" with the name "Sample" becomes "Sample(1234)". Without a name the full code
// stands in its place: "1234.TW(1234)". The last dot counts, and a code without one is used whole.
CString CMiniChartPopupDlg::MakeCaption(const CString& code, const CString& name) {
    const int dot = code.ReverseFind('.');
    const CString shown = dot >= 0 ? code.Left(dot) : code;
    CString caption;
    caption.Format("%s(%s)", (name.IsEmpty() ? code : name).GetString(), shown.GetString());
    return caption;
}

void CMiniChartPopupDlg::SetSymbol(const CString& symbol) {
    if (m_pChart && m_pChart->GetSafeHwnd()) {
        // For the first symbol the pane is not running yet: the symbol goes into the mode data,
        // InitialUpdate starts the pane with it, and the children are placed again. Later symbols
        // go through the pane itself.
        if (!m_pChart->IsPaneReady()) {
            m_pChart->GetTickModeData(1)->SetSymbol(symbol, TRUE, FALSE);
            m_pChart->InitialUpdate();
            PlaceChart();
        } else {
            m_pChart->SetSymbol(symbol, TRUE, FALSE);
        }
    }
    CString code = symbol;
    // The key's own ID is preferred to the text passed in, so the strip and the caption name the
    // symbol the chart really shows.
    if (CStockKey* key = m_pChart ? m_pChart->GetKey() : nullptr) code = key->GetID();
    if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->SetSymbolText(code);
    m_strCaption = MakeCaption(code, GetSymbolCaption(code));
    SetWindowText(m_strCaption);
    // Forgetting the old status lets the next notice repaint the caption even if the new symbol
    // has the same status as the last one.
    m_nLastStatus = -1;
    InvalidateCaption();
}

// Limit 0 turns fading off and stops the timer. Otherwise the timer starts again; the same timer
// ID replaces a running one, so repeated calls do not add timers.
void CMiniChartPopupDlg::SetFadeLimit(int limit) {
    m_nFadeLimit = limit;
    m_bFading = limit != 0;
    if (!GetSafeHwnd()) return;
    if (m_bFading)
        SetTimer(kFadeTimer, kFadeTimerMs, nullptr);
    else
        KillTimer(kFadeTimer);
}

// Values are held to 0 to 255, so 300 becomes 255. With silent set only this window changes;
// otherwise the mini window takes the same transparency and fade level, which keeps the two in
// step.
void CMiniChartPopupDlg::SetAlpha(int alpha, BOOL silent) {
    m_nAlpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    if (GetSafeHwnd()) {
        // The layered style has to be there first, or SetLayeredWindowAttributes fails.
        ModifyStyleEx(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
    }
    if (silent) return;
    if (IMiniTarvel* mini = MiniWindow()) {
        mini->SetTransparency(m_nAlpha, 0);
        mini->SetFadeLevel(m_nFadeLevel);
    }
}

void CMiniChartPopupDlg::SetColorScheme(CColorSet* scheme) {
    m_pScheme = scheme;
    if (m_pChart) m_pChart->SetColorScheme(scheme);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// The level and the limit are set before the alpha, and the alpha is applied silently, so the mini
// window is not told of values that come from outside.
void CMiniChartPopupDlg::FadeIn(int alpha, int fadeLevel, int fadeLimit) {
    m_nFadeLevel = fadeLevel;
    SetFadeLimit(fadeLimit);
    SetAlpha(alpha, TRUE);
}

// Moves the level one step and returns whether it changed. With limit 3 and the cursor elsewhere,
// level 2 goes to 3 and stays there. Over the pop-up it falls by one each tick down to 0, and over
// the mini window it holds. The pop-up is tested first, so it wins where the two overlap.
bool CMiniChartPopupDlg::StepFadeLevel(int& level, int limit, bool overPopup, bool overMini) {
    if (overPopup) {
        if (level - 1 < 0) return false;
        --level;
        return true;
    }
    if (overMini) return false;
    if (level + 1 > limit) return false;
    ++level;
    return true;
}

void CMiniChartPopupDlg::RunFadeStep(CPoint cursor) {
    CRect mine;
    GetWindowRect(&mine);
    IMiniTarvel* mini = MiniWindow();
    HWND miniWnd = mini ? mini->GetHwnd() : nullptr;
    CRect miniRect;
    if (miniWnd) ::GetWindowRect(miniWnd, &miniRect);
    const bool overPopup = mine.PtInRect(cursor) != FALSE;
    const bool overMini = miniWnd && miniRect.PtInRect(cursor);
    // The alpha is set only when the level moved, so an idle window is not redrawn on every tick.
    if (StepFadeLevel(m_nFadeLevel, m_nFadeLimit, overPopup, overMini))
        SetAlpha(AlphaOfFadeLevel(m_nFadeLevel), FALSE);
    // Reported on every tick, even without a fade step, so that the mini window also learns when
    // the cursor has left.
    if (miniWnd) mini->SetHover(overPopup ? TRUE : FALSE);
}

void CMiniChartPopupDlg::OnTimer(UINT_PTR id) {
    if (id != kFadeTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // OnInitDialog starts the timer before the window is shown; ticks while it is hidden must not
    // change the fade level.
    if (!IsWindowVisible()) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    RunFadeStep(cursor);
}

void CMiniChartPopupDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (show) {
        SetTimer(kFadeTimer, kFadeTimerMs, nullptr);
        return;
    }
    // A hidden window gets no more ticks that could withdraw the hover, so it is withdrawn here.
    if (IMiniTarvel* mini = MiniWindow()) mini->SetHover(FALSE);
    KillTimer(kFadeTimer);
}

// Escape takes the same way as the close button, so the window is hidden and the mini window
// informed instead of the dialog being ended.
void CMiniChartPopupDlg::OnCancel() { OnClose(); }

// Closing only hides the window: the chart, the strip and the symbol remain for the next showing.
// The focus goes to the mini window before this one disappears.
void CMiniChartPopupDlg::OnClose() {
    if (IMiniTarvel* mini = MiniWindow()) {
        mini->SetHover(FALSE);
        if (HWND w = mini->GetHwnd()) ::SetFocus(w);
    }
    KillTimer(kFadeTimer);
    ShowWindow(SW_HIDE);
}

void CMiniChartPopupDlg::OnDestroy() {
    KillTimer(kFadeTimer);
    // The handle must leave the stock manager's list before it becomes invalid, or notices would
    // go to a dead window. The strip's window then goes before the chart's, on which it depends.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->DestroyWindow();
    if (m_pChart && m_pChart->GetSafeHwnd()) m_pChart->DestroyWindow();
    if (m_pTip && m_pTip->GetSafeHwnd()) m_pTip->DestroyWindow();
    m_pTip.reset();
    CDialog::OnDestroy();
}

BOOL CMiniChartPopupDlg::PreTranslateMessage(MSG* pMsg) {
    // F5 reloads the panes below this window and is offered to the frame manager as well. Neither
    // consumes the key, and the base still handles it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
        SendMessageToDescendants(kMsgPaneReloadQuote, 0, 0, TRUE, FALSE);
        if (CFrameMgr* mgr = GetFrameMgr()) mgr->PreTranslateMessage(pMsg);
    }
    // The tip sees the mouse only through the messages relayed here; without them it would never
    // appear.
    if (m_pTip && m_pTip->GetSafeHwnd()) m_pTip->RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMiniChartPopupDlg::OnReloadAll(WPARAM wParam, LPARAM lParam) {
    SendMessageToDescendants(kMsgPaneReloadQuote, wParam, lParam, TRUE, FALSE);
    return 0;
}

// Returns 1 only when an order was passed on to the mini trade window, and 0 for another context,
// a missing order or no frame manager. The first main frame goes along if there is one.
LRESULT CMiniChartPopupDlg::OnTradeContext(WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) != kTradeContextOrder) return 0;
    const auto* order = reinterpret_cast<const COrder*>(lParam);
    if (!order) return 0;
    auto* mgr = dynamic_cast<CFrameMgr*>(GetParent());
    if (!mgr) mgr = GetFrameMgr();
    if (!mgr) return 0;
    mgr->OpenMiniTradeWithOrder(mgr->GetMainFrameCount() > 0 ? mgr->GetMainFrame(0) : nullptr, order);
    return 1;
}

// Notices 3 to 5 go to the strip, with a flag telling whether they concern this symbol. The
// caption reacts to 4 and 5 for its own symbol only: 4 compares the two limits, and both compare
// the status. The last values are kept so that a quote which changes none of them causes no
// repaint.
LRESULT CMiniChartPopupDlg::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CStockKey* key = m_pChart ? m_pChart->GetKey() : nullptr;
    if (!key) return 0;
    // Only a notice about the pop-up's own symbol counts: the stock manager
    // relays every symbol's quotes.
    const BOOL mine = key->OnVDSDataNotify(wParam, lParam) ? TRUE : FALSE;
    if (m_pStrip && m_pStrip->GetSafeHwnd() && wParam >= 3 && wParam <= 5)
        m_pStrip->OnQuoteNotify(wParam, lParam, mine);
    if ((wParam != 4 && wParam != 5) || !mine) return 0;
    bool changed = false;
    if (wParam == 4) {
        const int up = key->GetField(10), down = key->GetField(11);
        if (up != m_nLastLimitUp || down != m_nLastLimitDown) {
            m_nLastLimitUp = up;
            m_nLastLimitDown = down;
            changed = true;
        }
    }
    const int status = key->GetField(5);
    if (status != m_nLastStatus) {
        m_nLastStatus = status;
        changed = true;
    }
    if (changed) InvalidateCaption();
    return 0;
}

void CMiniChartPopupDlg::InvalidateCaption() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // Only the band down to the caption's end is repainted, so a status change does not make the
    // chart flicker.
    client.bottom = kFrame + kCaption;
    InvalidateRect(&client, FALSE);
}

// Reports the background as erased, so Windows does not paint it first and cause a flash; OnPaint
// fills the frame and the caption.
BOOL CMiniChartPopupDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CMiniChartPopupDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawFrame(&dc, client);
}

// Paints from back to front: frame, empty client if there is no chart, caption gradient, side
// lines, close button, caption text. Without a scheme it stops after the first two, so neither the
// caption nor the button is drawn.
void CMiniChartPopupDlg::DrawFrame(CDC* dc, const CRect& client) {
    const COLORREF border = SchemeColor(m_pScheme, 422, RGB(178, 178, 178));
    dc->FillSolidRect(client.left, client.top, client.Width(), kFrame, border);
    dc->FillSolidRect(client.left, client.bottom - kFrame, client.Width(), kFrame, border);
    dc->FillSolidRect(client.left, client.top, kFrame, client.Height(), border);
    dc->FillSolidRect(client.right - kFrame, client.top, kFrame, client.Height(), border);
    // The band under the chart's left and right edge keep the gradient.
    if (!m_pChart) {
        // No chart: an empty client inside the frame.
        CRect inside(kFrame, kFrame + kCaption, client.right - kFrame, client.bottom - kFrame);
        if (inside.right > inside.left && inside.bottom > inside.top) {
            if (m_pScheme)
                CDrawFunc::DrawGradientFill(dc, inside, m_pScheme->GetColor(435), m_pScheme->GetColor(436), 0);
            else
                dc->FillSolidRect(&inside, ::GetSysColor(COLOR_3DFACE));
        }
    }
    if (!m_pScheme) return;
    CRect band(kFrame, kFrame, client.right - kFrame, kFrame + kCaption);
    if (band.right < band.left) band.right = band.left;
    CDrawFunc::DrawGradientFill(dc, band, m_pScheme->GetColor(435), m_pScheme->GetColor(436), 0);
    CRect sides(kFrame, kFrame + kCaption, kFrame + 1, client.bottom - kFrame);
    dc->FillSolidRect(&sides, m_pScheme->GetColor(436));
    // Moves the left line to the right side. With a width of 200 and a frame of 3 the shift is
    // 193, so the line from 3 to 4 lands on 196 to 197, just inside the right frame.
    sides.OffsetRect(client.Width() - 2 * kFrame - 1, 0);
    dc->FillSolidRect(&sides, m_pScheme->GetColor(436));

    // The close button: a cross, brighter while the cursor is over it.
    const CRect close = GetCloseRect();
    COLORREF text = m_pScheme->GetColor(21);
    if (CStockKey* key = m_pChart ? m_pChart->GetKey() : nullptr)
        text = GetSymbolNameColor(key->GetID(), m_pScheme);
    if (m_bCloseHot) dc->FillSolidRect(&close, m_pScheme->GetColor(20));
    CPen pen(PS_SOLID, 2, m_bCloseHot ? RGB(255, 255, 255) : m_pScheme->GetColor(21));
    CPen* oldPen = dc->SelectObject(&pen);
    const CPoint c = close.CenterPoint();
    dc->MoveTo(c.x - 4, c.y - 4);
    // LineTo does not draw its end point, so going to 5 makes the stroke run from -4 to 4 around
    // the centre. The second stroke ends at -5 for the same reason.
    dc->LineTo(c.x + 5, c.y + 5);
    dc->MoveTo(c.x + 4, c.y - 4);
    dc->LineTo(c.x - 5, c.y + 5);
    // The pen is a local object and must be out of the context before it is destroyed; the fonts
    // below are handled the same way.
    dc->SelectObject(oldPen);

    // The caption: a status mark first when the symbol has one.
    CRect textRect(2 * kFrame + 3, kFrame, close.left, kFrame + kCaption);
    CFont font;
    font.CreateFont(kCaptionFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    CStockKey* key = m_pChart ? m_pChart->GetKey() : nullptr;
    if (key) {
        const int status = key->GetField(5), second = key->GetField(12);
        CString mark;
        COLORREF frame = 0, fill = 0;
        // Only these status values ask for a mark. If GetStatusMarkInfo refuses, the caption keeps
        // its full room and its plain background.
        if ((status == 50 || status == 51 || status == 55 || second == 49 || second == 50) &&
            GetStatusMarkInfo(status, second, mark, &frame, &fill, m_pScheme)) {
            CRect box(textRect.left, textRect.top + (kCaption - kMarkSize) / 2, textRect.left + kMarkSize,
                      textRect.top + (kCaption - kMarkSize) / 2 + kMarkSize);
            CFont markFont;
            markFont.CreateFont(kMarkFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
            CFont* before = dc->SelectObject(&markFont);
            CDrawFunc::DrawContinuousTradeICON(dc, box, mark, frame, fill);
            // The caption font has to be back before the text is measured below, or the status
            // background would get the width of the smaller font.
            dc->SelectObject(before);
            textRect.left += kMarkSize + 2;
            CRect extent = textRect;
            dc->DrawText(m_strCaption, &extent, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CALCRECT);
            // DT_CALCRECT shrinks the rectangle to the text; the full caption height is put back
            // so the background fills the band.
            extent.top = textRect.top;
            extent.bottom = textRect.bottom;
            // A caption too long for its room ends in an ellipsis before the
            // close button: its background stops there too.
            extent.right = std::max(extent.left, std::min(extent.right, textRect.right));
            // The text colour is passed by address and may come back changed, so SetTextColor
            // waits until after this call.
            FillStatusBackground(key, dc, m_pScheme, &extent, &text, key->GetID());
        }
    }
    dc->SetTextColor(text);
    // No prefix characters: an "&" of a name shows as it is.
    dc->DrawText(m_strCaption, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SelectObject(oldFont);
}

void CMiniChartPopupDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A minimised or empty window would give a useless region and squeeze the chart to nothing.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    // An eight-point outline with clipped corners. For 200 by 100 it runs from (3, 2) to (197, 2),
    // then (198, 3), and on round to (2, 3).
    const POINT corners[] = {{3, 2},      {cx - 3, 2},  {cx - 2, 3}, {cx - 2, cy - 3},
                             {cx - 3, cy - 2}, {3, cy - 2}, {2, cy - 3}, {2, 3}};
    CRgn region;
    // SetWindowRgn takes over the region handle, hence the Detach: otherwise the CRgn destructor
    // would delete a region that the system uses.
    if (region.CreatePolygonRgn(corners, 8, WINDING)) ::SetWindowRgn(m_hWnd, static_cast<HRGN>(region.Detach()), TRUE);
    PlaceChart();
    if (m_pTip && m_pTip->GetSafeHwnd()) m_pTip->SetToolRect(this, 1, GetCloseRect());
}

void CMiniChartPopupDlg::OnLButtonDown(UINT flags, CPoint point) {
    // The button lies inside the caption band, so it must be tested before the drag, or a click on
    // it would move the window.
    if (GetCloseRect().PtInRect(point)) {
        SendMessage(WM_CLOSE);
        return;
    }
    if (point.y < kFrame + kCaption) {
        // The caption drags the window.
        m_bDragging = TRUE;
        ClientToScreen(&point);
        // The start point is kept in screen coordinates, since client coordinates shift with the
        // window as it is dragged. The capture keeps the moves coming when the cursor runs ahead
        // of the window.
        m_dragFrom = point;
        SetCapture();
        return;
    }
    CDialog::OnLButtonDown(flags, point);
}

void CMiniChartPopupDlg::OnMouseMove(UINT flags, CPoint point) {
    if (m_bDragging) {
        CPoint screen = point;
        ClientToScreen(&screen);
        const CSize by(screen.x - m_dragFrom.x, screen.y - m_dragFrom.y);
        if (by.cx || by.cy) {
            CRect rc;
            GetWindowRect(&rc);
            SetWindowPos(nullptr, rc.left + by.cx, rc.top + by.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Each move counts from the last one, so the start point advances with the window.
            // Otherwise the whole distance would be added again at every step.
            m_dragFrom = screen;
            m_bMovedByUser = TRUE;
        }
        // While dragging, the hot state of the close button is left alone.
        return;
    }
    const BOOL hot = GetCloseRect().PtInRect(point);
    if (hot != m_bCloseHot) {
        // Repainted only when the state flips, not on every move within the button.
        m_bCloseHot = hot;
        InvalidateCaption();
        if (hot) {
            // The cursor may leave the window straight from the button.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    }
    CDialog::OnMouseMove(flags, point);
}

// Needed because no mouse move arrives outside the window to reset the button; the tracking
// started in OnMouseMove brings this message.
void CMiniChartPopupDlg::OnMouseLeave() {
    if (!m_bCloseHot) return;
    m_bCloseHot = FALSE;
    InvalidateCaption();
}

void CMiniChartPopupDlg::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging) {
        m_bDragging = FALSE;
        // The flag is cleared before the capture is released, so a move that arrives afterwards no
        // longer drags the window.
        ReleaseCapture();
        return;
    }
    CDialog::OnLButtonUp(flags, point);
}
