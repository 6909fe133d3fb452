// The detail and total windows of the strategy tracking view.
#include "trade/strategy/strategytrack.h"

#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecorditem.h"
#include "common/base/sysparam.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "win32/afxwin.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Lays out and paints two child windows of a trading view. One frames a report tree and four
// buttons that belong to the view; the other holds its own query button, account box and grid
// comparing strategy volumes with open volumes. Fonts are made during creation because the resize
// handlers measure with them, and the rectangles those handlers store are what the paint handlers
// draw into. The grid's records carry heap copies of the positions, added by AddRow, updated by
// UpdatePrices and freed by ClearRows. Query clicks and account changes are passed on to the view.
BEGIN_MESSAGE_MAP(CStrategyTrackDetail, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CStrategyTrackTotal, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

enum : UINT {
    IDS_TRACK_SEND = 63569,
    IDS_TRACK_SEND_REVERSED = 63570,
    IDS_TRACK_DELETE_CHECKED = 63662,
    IDS_TRACK_CHECK_ALL = 63664,
    IDS_TRACK_DETAIL_TITLE = 63680,
    IDS_TRACK_TOTAL_LABEL = 63681,
    IDS_TRACK_QUERY = 63698,
    IDS_TRACK_TOTAL_TITLE = 63699,
};

constexpr DWORD kTotalGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x15;
constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;

// AddRow adds its cells in this same order: symbol, strategy volume, open volume, price.
// UpdatePrices relies on it too, since it looks for the price at item 3, so a moved column means
// changing both methods.
const SorvikFieldReport kTotalColumns[4] = {
    {RUNTIME_CLASS(CDatReportCol), 0, 63700, 180, -1, 0, kLeft, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 63701, 85, -1, 0, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 63702, 85, -1, 0, kRight, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 3, 63703, 64, -1, 0, kRight, 0, 1, 0},
};

// An id without a string resource yields an empty text, not a failure.
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Fonts 1 to 4: text 12, digits 12, text 15, digits 15 of the system's faces.
void MakeFonts(CFont (&fonts)[4]) {
    CString text, digit;
    // Without system parameters both names stay empty, and the fonts keep the face of the stock
    // GUI font.
    if (g_pSysParam)
        g_pSysParam->GetDefaultFontFaces(text, digit);
    LOGFONT base{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof base, &base);
    // The order fixes the indexes used in both windows: m_font[0] for labels and buttons,
    // m_font[1] for the total's digits, m_font[2] for titles.
    const struct {
        const CString* face;
        int size;
    } specs[4] = {{&text, 12}, {&digit, 12}, {&text, 15}, {&digit, 15}};
    for (int i = 0; i < 4; ++i) {
        LOGFONT lf = base;
        // A negative height asks for the character height without internal leading, so -12 means
        // characters 12 units high.
        lf.lfHeight = -specs[i].size;
        if (!specs[i].face->IsEmpty())
            std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", specs[i].face->GetString());
        // CreateFontIndirect needs a CFont with no font attached, so an earlier one is released
        // first.
        fonts[i].DeleteObject();
        fonts[i].CreateFontIndirect(&lf);
    }
}

int TextHeight(CDC& dc, CFont& font, LPCTSTR text) {
    // The previous font goes back before returning: the DC belongs to the caller, and a font must
    // not be deleted while it is selected.
    CFont* old = dc.SelectObject(&font);
    const int h = dc.GetTextExtent(text).cy;
    dc.SelectObject(old);
    return h;
}

int TextWidth(CDC& dc, CFont& font, const CString& text) {
    CFont* old = dc.SelectObject(&font);
    const int w = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return w;
}

// h12 and h15: the taller of a text and a digit glyph in the two font sizes.
void RowHeights(CWnd* wnd, CFont (&fonts)[4], int& h12, int& h15) {
    CClientDC dc(wnd);
    h12 = std::max(TextHeight(dc, fonts[0], "國"), TextHeight(dc, fonts[1], "W"));
    h15 = std::max(TextHeight(dc, fonts[2], "國"), TextHeight(dc, fonts[3], "W"));
}

} // namespace

// ---- the detail window ------------------------------------------------------------

CStrategyTrackDetail::~CStrategyTrackDetail() = default;

// The window starts with an empty rectangle. Its layout waits for the first resize to a real size,
// as OnSize returns early for a zero width or height.
BOOL CStrategyTrackDetail::Create(CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        pParent, nID);
}

// Returning -1 makes the window creation fail. A missing tree is tolerated, but a tree whose
// header can't be set up, or a button that can't be created, is not.
int CStrategyTrackDetail::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    MakeFonts(m_font);
    if (CDatReportCtrl* tree = Tree()) {
        if (!CCustomReportHeader::InitHeader(tree, StrategyTrackColumns(), STRATEGYTRACK_COL_COUNT))
            return -1;
        tree->Populate();
    }
    // The buttons become children of the owner, or of the parent if there is none, so their clicks
    // go there and not to this window. OnSize picks its button host in the same way; the two
    // choices must agree or the buttons are placed in the wrong coordinates.
    CWnd* host = GetOwner() ? GetOwner() : GetParent();
    const struct {
        UINT id, caption;
    } buttons[4] = {{IDC_STRATEGYTRACK_CHECK_ALL, IDS_TRACK_CHECK_ALL},
                    {IDC_STRATEGYTRACK_DELETE, IDS_TRACK_DELETE_CHECKED},
                    {IDC_STRATEGYTRACK_SEND, IDS_TRACK_SEND},
                    {IDC_STRATEGYTRACK_SEND_REVERSED, IDS_TRACK_SEND_REVERSED}};
    // Buttons are 70 wide with gaps of 10: i = 2 gives left 290 and right 360. OnSize repeats
    // these numbers, so change both together.
    for (int i = 0; i < 4; ++i) {
        if (!host || !m_btn[i].Create(Text(buttons[i].caption), WS_CHILD | BS_CENTER | BS_VCENTER,
                                      CRect(130 + 80 * i, 5, 200 + 80 * i, 26), host, buttons[i].id))
            return -1;
        m_btn[i].SetFont(&m_font[0]);
        // Created without WS_VISIBLE and shown here, so the button first appears with its font
        // already set.
        m_btn[i].ShowWindow(SW_SHOW);
    }
    return 0;
}

// Cuts the client area into a title band at the top, a total band at the bottom and the tree
// between them. With h12 = 12, h15 = 15 and a client of 300 x 200, the deflated area runs from y =
// 2 to 198, g is 6 and the bands are 22 and 19 high. The tree then gets y = 24 to 179.
void CStrategyTrackDetail::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    CRect rest;
    GetClientRect(&rest);
    rest.DeflateRect(5, 2, 5, 2);
    int h12 = 0, h15 = 0;
    RowHeights(this, m_font, h12, h15);
    const int g = h12 / 2;
    m_rcTitle.SetRectEmpty();
    m_rcTotal.SetRectEmpty();
    const int titleBand = g + h15 + 1;
    if (titleBand <= rest.Height()) {
        m_rcTitle = CRect(rest.left, rest.top, rest.right, rest.top + titleBand);
        // Half of the gap g comes off above and below, which leaves room for the text: 22 - 3 - 3
        // = 16 for a glyph height of 15.
        m_rcTitle.DeflateRect(0, g / 2, 0, g / 2);
        rest.top += titleBand;
    } else {
        // Once a band doesn't fit, the remaining area is emptied. That also skips the total band
        // and gives the tree a zero size instead of letting it overlap.
        rest.SetRectEmpty();
    }
    const int totalBand = g + h12 + 1;
    if (!rest.IsRectEmpty() && totalBand <= rest.Height()) {
        m_rcTotal = CRect(rest.left, rest.bottom - totalBand, rest.right, rest.bottom);
        m_rcTotal.DeflateRect(0, g / 2, 0, g / 2);
        rest.bottom -= totalBand;
    } else {
        rest.SetRectEmpty();
    }
    m_rcTree = rest;
    // The tree and the buttons are the view's children: placed in its coordinates.
    CWnd* host = GetParent();
    // The tree is a sibling of this window, so its rectangle is converted to the parent's
    // coordinates. Placing it at the top of the z-order lets WS_CLIPSIBLINGS keep the white fill
    // of OnPaint off it.
    if (CDatReportCtrl* tree = Tree(); tree && tree->m_hWnd && host) {
        CRect at = m_rcTree;
        MapWindowPoints(host, &at);
        tree->SetWindowPos(&CWnd::wndTop, at.left, at.top, at.Width(), at.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    CWnd* buttonHost = GetOwner() ? GetOwner() : GetParent();
    for (int i = 0; i < 4; ++i)
        if (m_btn[i].m_hWnd && buttonHost) {
            CRect at(130 + 80 * i, 5, 200 + 80 * i, 26);
            MapWindowPoints(buttonHost, &at);
            m_btn[i].SetWindowPos(&CWnd::wndTop, at.left, at.top, at.Width(), at.Height(), SWP_NOACTIVATE);
        }
    // The stored rectangles have moved, so the title and total must be drawn again.
    Invalidate();
}

// Gives "--" for the no-total marker and for NaN or infinity. Other values are rounded to a whole
// number before ConvertNumber, so 1234.6 goes in as "1235".
CString CStrategyTrackDetail::GetTotalText() const {
    if (m_dTotal == kStrategyTrackNoTotal || !std::isfinite(m_dTotal))
        return "--";
    CString text;
    text.Format("%.0f", m_dTotal);
    return CNumberUtil::ConvertNumber(text, -1);
}

void CStrategyTrackDetail::SetTotal(double dTotal) {
    m_dTotal = dTotal;
    // Before the window exists the value is just stored, and the first paint picks it up. The
    // invalidated band holds the label as well, which has to shift when the number changes width.
    if (m_hWnd)
        InvalidateRect(&m_rcTotal, TRUE);
}

void CStrategyTrackDetail::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (CDatReportCtrl* tree = Tree(); tree && tree->GetPaintManager())
        tree->GetPaintManager()->m_clrControlBack.SetCustomValue(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* old = dc.SelectObject(&m_font[2]);
    CRect title = m_rcTitle;
    dc.DrawText(Text(IDS_TRACK_DETAIL_TITLE), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The number is drawn and measured first, in the digit font, because its width decides where
    // the label ends. With a right edge of 295 and a number 40 wide, the label's right edge is 295
    // - 40 - 10 = 245.
    const CString number = GetTotalText();
    dc.SelectObject(&m_font[1]);
    CRect total = m_rcTotal;
    dc.DrawText(number, &total, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    const int width = dc.GetTextExtent(number).cx;
    dc.SelectObject(&m_font[0]);
    CRect label = m_rcTotal;
    label.right -= width + 10;
    dc.DrawText(Text(IDS_TRACK_TOTAL_LABEL), &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // Takes the member font out of the DC before the DC is released.
    dc.SelectObject(old);
}

// The buttons are children of the host, so destroying this window would not remove them. The
// handle test covers buttons already destroyed along with the host.
void CStrategyTrackDetail::OnDestroy() {
    for (CButton& b : m_btn)
        if (b.m_hWnd)
            b.DestroyWindow();
    CWnd::OnDestroy();
}

// ---- the total window -------------------------------------------------------------

CStrategyTrackTotal::~CStrategyTrackTotal() = default;

BOOL CStrategyTrackTotal::Create(CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        pParent, nID);
}

// m_pAccounts has to be set before the window is created, as creation fails without it. The header
// is set up before the grid is populated, so the columns exist by then.
int CStrategyTrackTotal::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    MakeFonts(m_font);
    if (!m_btnQuery.Create(Text(IDS_TRACK_QUERY), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_VCENTER | BS_CENTER,
                           CRect(0, 0, 0, 0), this, IDC_STRATEGYTRACK_QUERY))
        return -1;
    if (!m_pAccounts || !m_pAccounts->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                             CRect(0, 0, 0, 0), this, kTradeViewAccountId))
        return -1;
    m_pReport = std::make_unique<CDatReportCtrl>();
    if (!m_pReport->Create(this, kStrategyTrackTotalGridId, CRect(0, 0, 0, 0), 32, 16, 74, kTotalGridStyle))
        return -1;
    m_btnQuery.SetFont(&m_font[0]);
    m_pAccounts->SetFont(&m_font[0]);
    if (!CCustomReportHeader::InitHeader(m_pReport.get(), kTotalColumns, 4))
        return -1;
    m_pReport->Populate();
    return 0;
}

// Puts the title, query button and account box in one band and gives the grid the space below. If
// the band doesn't fit, the grid shrinks to zero size while the button and box stay where they
// were.
void CStrategyTrackTotal::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    CRect rest;
    GetClientRect(&rest);
    rest.DeflateRect(5, 2, 5, 2);
    int h12 = 0, h15 = 0;
    RowHeights(this, m_font, h12, h15);
    const int g = h12 / 2;
    // GetWindowRect gives screen coordinates, which is fine here because just the heights are
    // used. A control without a window counts as height 0.
    CRect button, combo;
    if (m_btnQuery.m_hWnd)
        m_btnQuery.GetWindowRect(&button);
    if (m_pAccounts && m_pAccounts->m_hWnd)
        m_pAccounts->GetWindowRect(&combo);
    // At least as tall as the button and the account box.
    const int band = std::max({g + h15 + 1, button.Height(), combo.Height()});
    m_rcBand.SetRectEmpty();
    m_rcReport.SetRectEmpty();
    if (band <= rest.Height()) {
        m_rcBand = CRect(rest.left, rest.top, rest.right, rest.top + band);
        m_rcReport = CRect(rest.left, rest.top + band, rest.right, rest.bottom);
        m_rcBand.DeflateRect(0, g / 2, 0, g / 2);
        CClientDC dc(this);
        const int label = TextWidth(dc, m_font[2], Text(IDS_TRACK_TOTAL_TITLE));
        const int buttonWidth = TextWidth(dc, m_font[2], Text(IDS_TRACK_QUERY)) + 15;
        // From left to right: title, gap of 10, button, gap of 10, account box. The box is 200
        // wide; the 140 passed as its height covers the opened drop-down list, not the closed box.
        // Its top is limited so that it clears the grid: with rest.top = 2, a band of 22, g = 6
        // and a box 20 high, it is min(5, 24 - 20 - 1) = 3, and the box ends at 23.
        const int x = m_rcBand.left + label + 10;
        if (m_btnQuery.m_hWnd)
            m_btnQuery.SetWindowPos(nullptr, x, m_rcBand.top, buttonWidth, m_rcBand.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        // The box keeps its own height: it ends above the report.
        if (m_pAccounts && m_pAccounts->m_hWnd)
            m_pAccounts->SetWindowPos(nullptr, x + buttonWidth + 10,
                                      std::max<int>(rest.top, std::min<int>(m_rcBand.top, m_rcReport.top - combo.Height() - 1)),
                                      200, 140, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_pReport && m_pReport->m_hWnd) {
        m_pReport->SetWindowPos(nullptr, m_rcReport.left, m_rcReport.top, m_rcReport.Width(), m_rcReport.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
}

// Draws just the background and title. WS_CLIPCHILDREN keeps the fill off the button, the account
// box and the grid, which paint themselves.
void CStrategyTrackTotal::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_pReport && m_pReport->GetPaintManager())
        m_pReport->GetPaintManager()->m_clrControlBack.SetCustomValue(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* old = dc.SelectObject(&m_font[2]);
    CRect band = m_rcBand;
    dc.DrawText(Text(IDS_TRACK_TOTAL_TITLE), &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

void CStrategyTrackTotal::OnDestroy() {
    // Must run while the grid still has its window: GetReport returns null afterwards, and the
    // position copies would not be freed.
    ClearRows();
    CWnd::OnDestroy();
}

// Forwards query clicks and account changes to the view with their original parameters, so the
// view can handle them as its own. They count as handled even when there is no view to receive
// them.
BOOL CStrategyTrackTotal::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == IDC_STRATEGYTRACK_QUERY && code == BN_CLICKED) || (id == kTradeViewAccountId && code == CBN_SELCHANGE)) {
        if (m_pView && m_pView->m_hWnd)
            m_pView->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Null before the grid is created and again once its window is gone. The row methods use this as
// their guard.
CDatReportCtrl* CStrategyTrackTotal::GetReport() const {
    return m_pReport && m_pReport->m_hWnd ? m_pReport.get() : nullptr;
}

// Frees the position copies made by AddRow, then empties the grid. Records of another type or
// without an order are passed over. Returns FALSE if there is no grid.
BOOL CStrategyTrackTotal::ClearRows() {
    CDatReportCtrl* report = GetReport();
    if (!report)
        return FALSE;
    if (CXTPReportRecords* records = report->GetRecords()) {
        for (int i = 0; i < records->GetCount(); ++i)
            if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row && row->GetOrder()) {
                // The pool key is dropped before the delete because its id is read from the order.
                if (CStockMgr2* pool = StockMgr())
                    pool->DelPoolStockKey(row->GetOrder()->StockID);
                delete row->GetOrder();
                // Leaves no pointer to the freed order in the record, which lives on until
                // ResetContent.
                row->SetOrder(nullptr);
            }
    }
    // The shown rows go with their records: none may point at a freed one
    // when the report paints before it is filled again.
    report->ResetContent(FALSE);
    return TRUE;
}

// AddRow adds records without repopulating, so several rows can be added and then shown with a
// single call here.
void CStrategyTrackTotal::Repopulate() {
    if (CDatReportCtrl* report = GetReport()) {
        report->Populate();
        report->RedrawControl();
    }
}

// Adds a row with its own copy of the position, so the caller's object may change or go away
// afterwards. The row and the copy stay in smart pointers until the report has accepted the row; a
// failure before that frees both and returns FALSE.
BOOL CStrategyTrackTotal::AddRow(const CTrackedStrategy& position, const CString& priceText) {
    CDatReportCtrl* report = GetReport();
    if (!report)
        return FALSE;
    std::unique_ptr<CTrackedStrategy> copy;
    std::unique_ptr<CStockTradeRec> row;
    try {
        copy = std::make_unique<CTrackedStrategy>(position);
        // The copied back pointer refers to the source's row. It is cleared now and set to the new
        // row once the cells are in place.
        copy->Row = nullptr;
        // Sells are shown as negative: a sell with strategyVol 3 and Vol 2 reads -3 and -2. The
        // colour test below uses the unsigned volumes, so this row turns pale yellow just as a buy
        // would; a smaller strategy volume gives pale green and equal volumes the default.
        const std::int64_t sign = position.BS == VT_BS_SELL ? -1 : 1;
        row = std::make_unique<CStockTradeRec>(FALSE, nullptr, copy.get(), nullptr);
        row->AddItem(new CReportRecordItemProdID(position.FormatSymbolString(0), ""));
        auto* held = new CXTPReportRecordItemNumber(static_cast<double>(sign * position.strategyVol), "%.0f");
        auto* open = new CXTPReportRecordItemNumber(static_cast<double>(sign * position.Vol), "%.0f");
        COLORREF back = XTP_REPORT_COLOR_DEFAULT;
        if (position.strategyVol > position.Vol)
            back = RGB(245, 251, 183);
        else if (position.strategyVol < position.Vol)
            back = RGB(182, 252, 184);
        held->SetBackgroundColor(back);
        open->SetBackgroundColor(back);
        row->AddItem(held);
        row->AddItem(open);
        auto* price = new CXTPReportRecordItemNumber(position.PriceNow.ToDouble(), "%.2f");
        // A given text replaces the "%.2f" display, while the cell keeps its numeric value.
        if (!priceText.IsEmpty())
            price->SetCaption(priceText);
        row->AddItem(price);
        copy->Row = row.get();
        report->AddRecord(row.get());
        // From here the report holds the row, and the copy is reachable through the row's order
        // until ClearRows deletes it.
        row.release();
        copy.release();
        return TRUE;
    } catch (...) {
        // The row not yet in the report goes too; it does not own the order.
        if (row)
            row->SetOrder(nullptr);
        return FALSE;
    }
}

// Sets a fresh price in the rows of one symbol and returns whether a row changed. It gives FALSE
// for an empty symbol, an empty grid or a symbol without a pool key.
BOOL CStrategyTrackTotal::UpdatePrices(const CString& symbol) {
    CDatReportCtrl* report = GetReport();
    CXTPReportRecords* records = report ? report->GetRecords() : nullptr;
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool && !symbol.IsEmpty() && records && records->GetCount() > 0 ? pool->GetPoolStockKey(symbol)
                                                                                     : nullptr;
    if (!key)
        return FALSE;
    // The quote is refreshed before the price is read. The price and its text are fetched once and
    // shared by the matching rows.
    key->UpdateQuote();
    CString text;
    VTPrice now;
    pool->GetPriceNow(symbol, &now, &text);
    BOOL changed = FALSE;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
        COrder* order = row ? row->GetOrder() : nullptr;
        // Rows are matched by stock id through the key. The loop goes on after a match, since
        // several positions can have the same symbol.
        if (!order || !key->IsMyID(order->StockID))
            continue;
        // The order and its cell are set together so that the stored price and the shown one
        // agree.
        order->PriceNow = now;
        if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(3))) {
            cell->SetValue(now.ToDouble());
            cell->SetCaption(text);
        }
        changed = TRUE;
    }
    // One redraw after the loop, and none if no row matched.
    if (changed)
        report->RedrawControl();
    return changed;
}
