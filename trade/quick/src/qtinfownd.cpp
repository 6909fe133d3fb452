// The information panel of the quick-trade window: recent symbols, refresh
// and alert buttons, the order summary and the position grids.
#include "trade/quick/qtinfownd.h"

#include "trade/quick/qtladderwnd.h"
#include "trade/quick/qtmodedata.h"
#include "trade/views/tradekinds.h"

#include "common/stock/stockmgr.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportheader.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"
#include "kit/xtptheme.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Builds a child window of push buttons and three report grids and keeps their texts current.
// WM_CREATE makes the controls, Layout stacks them from top to bottom, and calls from outside
// bring in a symbol, its orders and its positions. SetSymbol holds the symbol in the stock
// manager's pool until the next change or WM_DESTROY; quote notices reach WindowProc, which prices
// the positions last handed in. Grid texts are kept in cells that draw themselves, while the paint
// manager measures rows from the same fonts, so font rules in the two must agree. The recent
// symbols live in a vector and a lookup set that change together.
IMPLEMENT_DYNCREATE(CCustomRecordItem3, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CCustomButton3, CXTButton)
IMPLEMENT_DYNCREATE(CQTPaintMgr, CXTPReportPaintManager)

namespace {

// String ids of the panel's texts.
constexpr UINT kStrHeading = 59670;
constexpr UINT kStrRefresh = 59672;
constexpr UINT kStrAlert = 59690;
constexpr UINT kStrColumns[3] = {59673, 59678, 59679};
// Indexed by summary row: rows 0 to 4 follow the order of the figures in UpdateOrderSummary, and
// row 5 is the position volume, which SetDealKind takes away for stocks.
constexpr UINT kStrRows[6] = {59674, 59688, 59675, 59676, 59689, 59677};
constexpr UINT kStrAverage = 59691;
constexpr UINT kStrBothSides = 59692;
constexpr UINT kStrProfit = 59693;

constexpr COLORREF kBuyText = RGB(220, 0, 0);
constexpr COLORREF kSellText = RGB(0, 140, 0);

// An id without a string gives an empty text, since s starts empty and a failed load leaves it so.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The long and short sides of a position record.
bool IsLongSide(char bs) { return bs == 'B' || bs == 'O'; }
// 'O' and 'L' matter for the profit and for the both-sides test of the average; the volumes in
// UpdatePositionSummary count 'B' and 'S' alone.
bool IsShortSide(char bs) { return bs == 'S' || bs == 'L'; }

// A position's own volume and price count for the contract's average price
// and profit; one held in a two-leg position is not free long or short volume.
bool HasOwnPrice(const COrder& p) { return (p.OrderFlags & VT_FLAG_POS_OWN_PRICE) != 0; }
bool IsTwoLegHeld(const COrder& p) { return (p.OrderFlags & VT_FLAG_POS_TWO_LEG) != 0; }

// A price of an order or position as a double.
double PriceOf(const VTPrice& p) { return p.ToDouble(); }

CXTPReportControl* Grid(CWnd* parent, UINT id) { return dynamic_cast<CXTPReportControl*>(parent->GetDlgItem(id)); }

} // namespace

// ---------------------------------------------------------------------------
// Cells

CCustomRecordItem3::CCustomRecordItem3(LPCTSTR text) : m_strText(text ? text : "") {}

CString CCustomRecordItem3::GetCaption(CXTPReportColumn*) { return m_strText; }

// Paints background, border and text in that order and returns 0 without a DC, else 1. The DC is
// shared with other cells, so its font and text colour are put back at the end.
int CCustomRecordItem3::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC) return 0;
    CDC* dc = pDrawArgs->pDC;
    CRect rc = pDrawArgs->rcItem;
    m_rcDrawn = rc;
    if (m_nPlain) {
        dc->FillSolidRect(&rc, RGB(255, 255, 255));
    } else {
        // The labels: a light-to-mid blue gradient from top to bottom.
        CXTPDrawHelpers::GradientFill(dc, &rc, RGB(221, 236, 254), RGB(129, 169, 226), FALSE);
    }
    // Cell border: the right and bottom edges.
    dc->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), RGB(192, 192, 192));
    dc->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, RGB(192, 192, 192));

    // The cell's own font comes first, then the paint manager's text font;
    // CQTPaintMgr::GetRowHeight makes the same choice.
    CFont* font = GetFont();
    if (!font && pDrawArgs->pControl && pDrawArgs->pControl->GetPaintManager())
        font = pDrawArgs->pControl->GetPaintManager()->GetTextFont();
    CFont* old = font && font->GetSafeHandle() ? dc->SelectObject(font) : nullptr;
    const COLORREF keptColour = dc->GetTextColor();
    COLORREF text = keptColour;
    CFont larger;
    LOGFONT lf {};
    if ((m_nEnlarged || m_nSideColoured) && font && font->GetSafeHandle()) {
        // The headline rows: a light face, larger than the cells' own.
        if (font->GetLogFont(&lf)) {
            const int base = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
            lf.lfWeight = FW_LIGHT;
            // A negative height asks GDI for a character height. From a font of -12 an enlarged
            // cell gets -17, and one that is only side-coloured gets -22. If the font can't be
            // made, the cell's own font stays selected.
            lf.lfHeight = -(base + (m_nEnlarged ? 5 : 10));
            if (larger.CreateFontIndirect(&lf)) dc->SelectObject(&larger);
        }
    }
    // A cell without side colouring keeps the DC's current text colour, whatever its side.
    if (m_nSideColoured) {
        if (m_nSide == kSideBuy) text = GetColor(VTC_SIDE_BUY);
        else if (m_nSide == kSideSell) text = GetColor(VTC_SIDE_SELL);
        else if (m_nSide == kSideLabel) text = GetColor(VTC_SIDE_NONE);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    CRect tr = rc;
    tr.DeflateRect(3, 0);
    // A narrow panel: a text wider than the margins allow uses the whole cell
    // inside its border, and a text too wide even so steps its face down
    // until it fits.
    int width = dc->GetTextExtent(m_strText).cx;
    // A 60 pixel cell leaves 54 between the margins. A text of 56 gets the 59 inside the border at
    // its full size; one of 70 goes on to the shrinking below.
    if (width > tr.Width()) tr = CRect(rc.left, rc.top, rc.right - 1, rc.bottom);
    // lf already describes the larger face if one was made; otherwise GetLogFont fills it here
    // from the cell's font, so the loop starts from the size now in use.
    if (width > tr.Width() && font && font->GetSafeHandle() && (larger.GetSafeHandle() || font->GetLogFont(&lf))) {
        constexpr int kLeast = 9;  // the least face still read at a glance
        CFont smaller;
        // Steps one pixel at a time, so a face of 17 tries 16, 15 and so on, down to 9 at the
        // least. A face that starts at 9 or less isn't shrunk.
        while (width > tr.Width() && std::abs(static_cast<int>(lf.lfHeight)) > kLeast) {
            lf.lfHeight = -(std::abs(static_cast<int>(lf.lfHeight)) - 1);
            // GDI can't delete a font while it is selected, so the cell's font goes back into the
            // DC before the last trial is deleted.
            dc->SelectObject(font);
            smaller.DeleteObject();
            if (!smaller.CreateFontIndirect(&lf)) break;
            dc->SelectObject(&smaller);
            width = dc->GetTextExtent(m_strText).cx;
        }
        // The DC still uses the smaller font, which would be destroyed at the end of this block.
        // Handing it to larger keeps it alive until the text is drawn; the former larger font is
        // no longer selected and can be deleted.
        if (smaller.GetSafeHandle()) {
            larger.DeleteObject();
            larger.Attach(smaller.Detach());
        }
    }
    // At the least face the width can still exceed the cell; DT_END_ELLIPSIS then cuts the text.
    m_nDrawnTextWidth = width;
    // Measured on a fixed digit so that an empty text has a height too. In a cell 24 high, a text
    // height of 14 moves the top down by 5.
    const int textHeight = dc->GetTextExtent("0").cy;
    if (tr.Height() > textHeight) tr.top += (tr.Height() - textHeight) / 2;
    tr.bottom = tr.top + std::max(textHeight, 1);
    dc->DrawText(m_strText, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SetTextColor(keptColour);
    // larger is destroyed on return, so it has to be out of the DC by then. When old is null no
    // font was selected above, and none needs taking out.
    if (old) dc->SelectObject(old);
    return 1;
}

// ---------------------------------------------------------------------------
// Alert button

void CCustomButton3::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // An override of -1 means none, and the base class draws with its own colour. Otherwise the
    // colour is lent to the base for this one draw and the former one is set again afterwards.
    if (m_clrTextOverride != -1) m_clrFace.SetStandardValue(static_cast<COLORREF>(m_clrTextOverride));
    const COLORREF before = GetColorText();
    if (m_clrTextOverride != -1) CXTButton::SetColorText(m_clrFace.GetValue());
    CXTButton::DrawItem(lpDIS);
    if (m_clrTextOverride != -1) CXTButton::SetColorText(before);
}

// ---------------------------------------------------------------------------
// Paint manager

int CQTPaintMgr::GetRowHeight(CDC* pDC, CXTPReportRow* pRow) {
    // Without a row, or with a group row, there are no record cells to measure, so the base class
    // decides.
    if (!pRow || pRow->IsGroupRow()) return CXTPReportPaintManager::GetRowHeight(pDC, pRow);
    // The largest font among the row's cells in shown columns, plus 5 and
    // the grid line.
    int h = 0;
    CXTPReportRecord* rec = pRow->GetRecord();
    CXTPReportControl* grid = pRow->GetControl();
    CXTPReportColumns* cols = grid ? grid->GetColumns() : nullptr;
    for (int c = 0; rec && c < rec->GetItemCount(); ++c) {
        CXTPReportColumn* col = cols ? cols->Find(c) : nullptr;
        // Items and columns are matched by index. A hidden column adds nothing to the height, but
        // an item whose column isn't found is still measured.
        if (col && !col->IsVisible()) continue;
        CXTPReportRecordItem* item = rec->GetItem(c);
        CFont* font = item ? item->GetFont() : nullptr;
        if (!font || !font->GetSafeHandle()) font = GetTextFont();
        LOGFONT lf {};
        // The size is taken without its sign, since lfHeight is negative for character heights.
        // The 5 added below for a headline is the same 5 that Draw adds for an enlarged cell;
        // change both together or the text outgrows its row.
        if (font && font->GetSafeHandle() && font->GetLogFont(&lf)) h = std::max(h, static_cast<int>(std::abs(lf.lfHeight)));
        // A headline cell is drawn five pixels larger than its font.
        if (auto* cell = dynamic_cast<CCustomRecordItem3*>(item); cell && cell->IsEnlarged())
            h = std::max(h, static_cast<int>(std::abs(lf.lfHeight)) + 5);
    }
    // No cell gave a font size, so the base height is used, with one pixel for the grid line.
    if (h <= 0) return CXTPReportPaintManager::GetRowHeight(pDC, pRow) + 1;
    // A row whose largest font is 12 becomes 18 high, and a headline row on that font 17 + 6 = 23.
    return h + 5 + 1;
}

int CQTPaintMgr::GetHeaderHeight() { return CXTPReportPaintManager::GetHeaderHeight(); }

// ---------------------------------------------------------------------------
// The panel

CQuickTradeInfoWnd3::CQuickTradeInfoWnd3() { m_recentSet.InitHashTable(17); }

// The window is destroyed while this class is still whole, so that WM_DESTROY reaches its
// WindowProc and the pool key and notice registration are given back.
CQuickTradeInfoWnd3::~CQuickTradeInfoWnd3() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Starts with no size, and Layout does nothing until there is one. WS_CLIPCHILDREN keeps the
// background fill in Paint off the buttons and grids.
BOOL CQuickTradeInfoWnd3::Create(CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

// Runs inside WM_CREATE, where a result of -1 makes the creation of the window fail. The window
// registered here for quote notices is taken off again in WM_DESTROY.
int CQuickTradeInfoWnd3::OnCreatePanel() {
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    CFont* regular = XTPPaintManager() ? XTPPaintManager()->GetRegularFont() : nullptr;
    // The heading of the recent symbols: made as a pop-up that is never shown.
    if (!m_heading.Create(Load(kStrHeading), BS_PUSHBUTTON, CRect(0, 0, 160, 20), this, kHiddenButtonId)) return -1;
    if (regular) m_heading.SetFont(regular);
    m_heading.ModifyStyle(WS_CHILD, WS_POPUP);
    for (int i = 0; i < kRecentCount; ++i) {
        // The ids run on from kFirstSymbolId, which lets WM_COMMAND turn an id back into an index.
        // The buttons are made hidden and shown by Layout.
        if (!m_buttons[i].Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 160, 20), this, kFirstSymbolId + i)) return -1;
        if (regular) m_buttons[i].SetFont(regular);
    }
    if (!m_refresh.Create(Load(kStrRefresh), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 77, 20), this, kRefreshId))
        return -1;
    // Made hidden: it shares the place of the refresh button, and ShowAlertButton and OnAlert swap
    // the two.
    if (!m_alert.Create(Load(kStrAlert), WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 77, 20), this, kAlertId)) return -1;
    if (HICON warn = ::LoadIcon(nullptr, IDI_WARNING)) m_alert.SetIcon(CSize(15, 15), warn);
    m_alert.SetColorText(RGB(255, 0, 0));
    if (regular) {
        m_refresh.SetFont(regular);
        m_alert.SetFont(regular);
    }
    CreateSummaryGrid();
    CreateValueGrid(m_average, kAverageId, kStrAverage);
    CreateValueGrid(m_profit, kProfitId, kStrProfit);
    return 0;
}

// Builds six records of three cells: the label in column 0, buys in column 1, sells in column 2.
// SetCell and the summary updates address cells by these positions.
void CQuickTradeInfoWnd3::CreateSummaryGrid() {
    m_summary.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kSummaryId);
    // The grid takes ownership of the paint manager, as it does of the columns and records added
    // below, so nothing here deletes them.
    m_summary.SetPaintManager(new CQTPaintMgr);
    m_summary.SelectionEnable(FALSE);
    const int widths[3] = {270, 250, 250};
    for (int c = 0; c < 3; ++c) {
        // The widths are starting values; Layout replaces them with shares measured from the
        // captions.
        CXTPReportColumn* col = m_summary.AddColumn(new CXTPReportColumn(c, Load(kStrColumns[c]), widths[c], TRUE,
                                                                         XTP_REPORT_NOICON, FALSE));
        col->SetAlignment(DT_CENTER);
        col->SetHeaderAlignment(DT_CENTER);
    }
    CFont* regular = XTPPaintManager() ? XTPPaintManager()->GetRegularFont() : nullptr;
    for (int row = 0; row < 6; ++row) {
        auto* rec = new CXTPReportRecord;
        auto* label = new CCustomRecordItem3(Load(kStrRows[row]));
        label->SetSide(CCustomRecordItem3::kSideLabel);
        rec->AddItem(label);
        for (int side = 0; side < 2; ++side) {
            auto* v = new CCustomRecordItem3("--");
            v->SetPlain(1);
            // The loop index itself is the side number. The update functions follow the same
            // order, with side 0 for buys and side 1 for sells, each one column further right.
            v->SetSide(side);
            rec->AddItem(v);
        }
        for (int c = 0; c < 3; ++c) {
            auto* item = static_cast<CCustomRecordItem3*>(rec->GetItem(c));
            // The headline rows get no font of their own here and fall back on the paint manager's
            // text font. OnSetPanelFont and SetDealKind mark the same rows.
            if (row == 0 || row == 5) {
                item->SetEnlarged(1);
                item->SetSideColoured(1);
            } else if (regular) {
                item->SetFont(regular);
            }
        }
        m_summary.AddRecord(rec);
    }
    if (regular) m_summary.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(regular->GetSafeHandle()), 0);
    // Rows come into being from the records here; Layout adds up row heights and would find none
    // before this.
    m_summary.Populate();
}

// Makes a grid of one record with a label cell and a value cell. The value is later written
// through SetCell at row 0, column 1.
void CQuickTradeInfoWnd3::CreateValueGrid(CXTPReportControl& grid, UINT id, UINT label) {
    // Shown until a stock symbol hides them (the panel starts without a
    // market, with the position row).
    grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, id);
    grid.SetPaintManager(new CQTPaintMgr);
    grid.SelectionEnable(FALSE);
    grid.ShowHeader(FALSE);
    CXTPReportColumn* c0 = grid.AddColumn(new CXTPReportColumn(0, "", 100, FALSE, XTP_REPORT_NOICON, FALSE));
    CXTPReportColumn* c1 = grid.AddColumn(new CXTPReportColumn(1, "", 100, FALSE, XTP_REPORT_NOICON, FALSE));
    c0->SetAlignment(DT_CENTER);
    c1->SetAlignment(DT_RIGHT);
    // The columns follow the summary's, set by the layout, not the grid's width.
    if (CXTPReportHeader* header = grid.GetReportHeader()) header->SetAutoColumnSizing(FALSE);
    CFont* regular = XTPPaintManager() ? XTPPaintManager()->GetRegularFont() : nullptr;
    auto* rec = new CXTPReportRecord;
    auto* l = new CCustomRecordItem3(Load(label));
    l->SetSide(CCustomRecordItem3::kSideLabel);
    auto* v = new CCustomRecordItem3("--");
    v->SetPlain(1);
    v->SetSide(CCustomRecordItem3::kSideBuy);
    if (regular) l->SetFont(regular), v->SetFont(regular);
    rec->AddItem(l);
    rec->AddItem(v);
    grid.AddRecord(rec);
    if (regular) grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(regular->GetSafeHandle()), 0);
    grid.Populate();
}

void CQuickTradeInfoWnd3::OnSetPanelFont(HFONT hFont) {
    // The font is read into a LOGFONT that each grid copies, so the object from FromHandle, which
    // may be temporary, isn't kept.
    CFont* font = CFont::FromHandle(hFont);
    LOGFONT lf {};
    if (!font || !font->GetLogFont(&lf)) return;
    for (CXTPReportControl* grid : {&m_summary, &m_average, &m_profit}) {
        if (!grid->GetSafeHwnd()) continue;
        CXTPReportPaintManager* pm = grid->GetPaintManager();
        if (!pm) continue;
        pm->SetTextFont(lf);
        // The caption font also sets the summary's column widths, since Layout measures the
        // captions with it.
        pm->SetCaptionFont(lf);
        // The cells keep the paint manager's copy, which lives as long as they do.
        CFont* cellFont = pm->GetTextFont();
        CXTPReportRecords* recs = grid->GetRecords();
        for (int r = 0; recs && r < recs->GetCount(); ++r) {
            CXTPReportRecord* rec = recs->GetAt(r);
            for (int c = 0; rec && c < rec->GetItemCount(); ++c) {
                auto* item = dynamic_cast<CCustomRecordItem3*>(rec->GetItem(c));
                if (!item) continue;
                // The record index tells which rows are headlines. A stock summary has five
                // records, so there only row 0 matches.
                if (grid == &m_summary && (r == 0 || r == 5)) {
                    item->SetEnlarged(1);
                    item->SetSideColoured(1);
                }
                item->SetFont(cellFont);
            }
        }
        grid->RedrawControl();
    }
    if (CWnd* parent = GetParent()) parent->UpdateWindow();
}

// A panel without an owner or settings counts as having its hot keys off.
int CQuickTradeInfoWnd3::HotKeysOn() const {
    QTModeData* s = m_pOwner ? m_pOwner->GetSettings() : nullptr;
    return s && s->GetKeyEnable() ? 1 : 0;
}

void CQuickTradeInfoWnd3::FocusLadderIfHotKeys() {
    if (m_pOwner && HotKeysOn()) m_pOwner->FocusLadder(1);
}

// Places everything from top to bottom and then shares out the column widths. It has to run again
// after a change in the number of summary rows, as SetDealKind does.
void CQuickTradeInfoWnd3::Layout() {
    // Size messages can come before the grids exist, so nothing is placed until the summary has a
    // window.
    if (!GetSafeHwnd() || !m_summary.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int W = client.Width();
    if (W <= 0 || client.Height() <= 0) return;
    if (m_heading.GetSafeHwnd()) m_heading.ShowWindow(SW_HIDE);
    // The summary's header height serves as the height of each button as well.
    const int r = m_summary.GetPaintManager() ? m_summary.GetPaintManager()->GetHeaderHeight() : 20;
    const int inner = std::max(0, W - 6);
    // The recent symbols, stacked in the middle 65 % of the width.
    const int bw = static_cast<int>(0.65 * inner);
    // With W = 206, inner is 200, a button is 130 wide and starts at 36 + 3 = 39, which leaves 37
    // on its right.
    const int bx = static_cast<int>(0.175 * W) + 3;
    for (int i = 0; i < kRecentCount; ++i) {
        m_buttons[i].MoveWindow(bx, 3 + i * r, bw, r);
        m_buttons[i].ShowWindow(SW_SHOW);
    }
    // Adds up the heights the paint manager gives, so the grid is just as tall as its rows. The
    // null DC is enough where a cell font gives the size, as GetRowHeight reads it from the
    // LOGFONT.
    auto rowsHeight = [](CXTPReportControl& grid) {
        int h = 0;
        CXTPReportPaintManager* pm = grid.GetPaintManager();
        CXTPReportRows* rows = grid.GetRows();
        for (int i = 0; pm && rows && i < rows->GetCount(); ++i) h += pm->GetRowHeight(nullptr, rows->GetAt(i));
        return h;
    };
    const int summaryRows = rowsHeight(m_summary);
    // The header is added only if there are rows; an empty summary takes no height.
    const int summaryH = summaryRows > 0 ? summaryRows + (m_summary.GetPaintManager() ? m_summary.GetPaintManager()->GetHeaderHeight() : 0) : 0;
    // One height serves both value grids, which are built alike with a single row each.
    const int valueH = rowsHeight(m_average);
    int y = 3 + kRecentCount * r + 3;
    m_refresh.MoveWindow(3, y, inner, r);
    // Same rectangle as the refresh button; only the visibility of the two differs.
    m_alert.MoveWindow(3, y, inner, r);
    y += r + 3;
    m_summary.MoveWindow(3, y, inner, summaryH);
    y += summaryH + 3;
    // The value grids are placed even while hidden for a stock, so they're in position when shown
    // again.
    m_average.MoveWindow(3, y, inner, valueH);
    y += valueH + 3;
    m_profit.MoveWindow(3, y, inner, valueH);

    // Column widths in proportion to the captions' widths.
    CXTPReportColumns* cols = m_summary.GetColumns();
    if (cols && cols->GetCount() == 3) {
        CClientDC dc(&m_summary);
        CFont* f = m_summary.GetPaintManager() ? m_summary.GetPaintManager()->GetCaptionFont() : nullptr;
        CFont* old = f && f->GetSafeHandle() ? dc.SelectObject(f) : nullptr;
        int cw[3], total = 0;
        for (int c = 0; c < 3; ++c) total += (cw[c] = dc.GetTextExtent(cols->GetAt(c)->GetCaption()).cx);
        if (old) dc.SelectObject(old);
        // Captions without any width would otherwise make the shares below divide by zero.
        if (total <= 0) total = 1;
        const int share = inner - 2;
        int used = 0;
        for (int c = 0; c < 3; ++c) {
            // The last column takes what is left, so rounding loses no pixel. With a share of 198
            // and captions 40, 30 and 30 wide, the columns become 79, 59 and 60.
            const int w = c < 2 ? share * cw[c] / total : share - used;
            cols->GetAt(c)->SetWidth(w);
            used += w;
        }
        for (CXTPReportControl* g : {&m_average, &m_profit}) {
            CXTPReportColumns* vc = g->GetColumns();
            if (!vc || vc->GetCount() != 2) continue;
            vc->GetAt(0)->SetWidth(cols->GetAt(0)->GetWidth());
            // The value cell spans the buy and sell columns above it, 59 + 60 = 119 in that
            // example.
            vc->GetAt(1)->SetWidth(cols->GetAt(1)->GetWidth() + cols->GetAt(2)->GetWidth());
            g->AdjustLayout();
        }
        m_summary.AdjustLayout();
    }
    Invalidate(FALSE);
}

void CQuickTradeInfoWnd3::Paint() {
    // CPaintDC also validates the update region; without it Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetColor(4));
}

// ---- Symbols

int CQuickTradeInfoWnd3::SetSymbol(const CString& symbol, int deal, int force) {
    // Returns 1 for a change and 0 if nothing was done. The same symbol ends here before deal is
    // compared, and an empty one is taken only with force, which clears the panel's symbol.
    if (symbol == m_strSymbol) return 0;
    if (!force && symbol.IsEmpty()) return 0;
    if (deal != m_nDeal) {
        m_nDeal = deal;
        SetDealKind(deal);
    }
    CStockMgr2* sm = StockMgr();
    // The old symbol's pool reference is given back before the new one is taken, so the panel
    // holds at most one for its current symbol. WM_DESTROY gives back the last.
    if (sm && !m_strSymbol.IsEmpty()) sm->DelPoolStockKey(m_strSymbol);
    m_strSymbol = symbol;
    if (sm && !m_strSymbol.IsEmpty()) sm->AddPoolStockKey(m_strSymbol, 0);
    // Until a list has been loaded, a symbol isn't added: AddRecentSymbol saves at once and would
    // overwrite the stored list before it was read.
    if (!m_bFirstLoad && !symbol.IsEmpty()) {
        AddRecentSymbol(symbol, deal);
        RefreshButtons();
    }
    return 1;
}

void CQuickTradeInfoWnd3::AddRecentSymbol(const CString& symbol, int deal) {
    void* unused = nullptr;
    // A symbol already in the list keeps its place and isn't moved to the front. The lookup needs
    // an out parameter, whose value doesn't matter because the map is used as a set.
    if (symbol.IsEmpty() || m_recentSet.Lookup(symbol, unused)) return;
    m_recent.insert(m_recent.begin(), QTSymbolEntry {symbol, deal});
    m_recentSet.SetAt(symbol, nullptr);
    if (static_cast<int>(m_recent.size()) > kRecentCount) {
        // The newest is at the front, so the oldest drops off the back. Its key must leave the set
        // while back() still exists, or the symbol could not be added again later.
        m_recentSet.RemoveKey(m_recent.back().symbol);
        m_recent.pop_back();
    }
    SaveRecent();
    RefreshButtons();
}

void CQuickTradeInfoWnd3::SaveRecent() {
    QTModeData* s = m_pOwner ? m_pOwner->GetSettings() : nullptr;
    if (!s) return;
    CStringArray list;
    // Only the symbols are saved; LoadRecentSymbols works out each deal kind again from the quote.
    for (const QTSymbolEntry& e : m_recent) list.Add(e.symbol);
    s->SetRecentSymbols(list);
}

void CQuickTradeInfoWnd3::RefreshButtons() {
    if (!GetSafeHwnd()) return;
    CStockMgr2* sm = StockMgr();
    for (size_t i = 0; i < m_recent.size() && i < static_cast<size_t>(kRecentCount); ++i) {
        const CString& id = m_recent[i].symbol;
        // The pool reference is held just long enough to read the name. At the first symbol the
        // pool doesn't give, the loop ends, and that button and those after it keep their
        // captions.
        if (!sm || !sm->AddPoolStockKey(id, 0)) break;
        CStockKey* key = sm->GetPoolStockKey(id);
        if (!key) {
            sm->DelPoolStockKey(id);
            break;
        }
        CString name;
        key->GetFieldString(FID_NAME, name);
        // A quote without a name shows the symbol's id, so the button still gets a caption;
        // OnSymbolButton ignores a button without one.
        if (name.IsEmpty()) name = id;
        m_buttons[i].SetWindowText(name);
        sm->DelPoolStockKey(id);
    }
}

// Fills the buttons from the settings, or from the ready-made list if nothing is stored. Without
// settings it returns early and m_bFirstLoad stays as it was.
void CQuickTradeInfoWnd3::LoadRecentSymbols() {
    QTModeData* s = m_pOwner ? m_pOwner->GetSettings() : nullptr;
    if (!s) return;
    CStringArray list;
    s->GetRecentSymbols(list);
    if (list.GetSize() == 0) {
        BuildDefaultSymbols();
        LoadDefaultSymbols();
        return;
    }
    m_recent.clear();
    m_recentSet.RemoveAll();
    CStockMgr2* sm = StockMgr();
    for (INT_PTR i = 0; i < list.GetSize() && static_cast<int>(m_recent.size()) < kRecentCount; ++i) {
        const CString id = list[i];
        void* unused = nullptr;
        // The pool call comes last in the condition, so an empty or repeated symbol is skipped
        // before a reference is taken that nobody would give back.
        if (id.IsEmpty() || m_recentSet.Lookup(id, unused) || !sm || !sm->AddPoolStockKey(id, 0)) continue;
        if (CStockKey* key = sm->GetPoolStockKey(id)) {
            const int deal = SymbolKindToTradeType(key->GetSymbolType(), key->GetSubType());
            m_defaults.Add(id);
            m_recent.push_back({id, deal});
            m_recentSet.SetAt(id, nullptr);
        }
        sm->DelPoolStockKey(id);
    }
    RefreshButtons();
    // From here on SetSymbol adds new symbols to the list and saves them.
    m_bFirstLoad = 0;
}

// Collects up to four futures and then one option into m_defaults. LoadDefaultSymbols relies on
// this order when it takes index 4 for the option.
void CQuickTradeInfoWnd3::BuildDefaultSymbols() {
    // Emptied before the services are checked, so without them the list ends up empty rather than
    // stale.
    m_defaults.RemoveAll();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CStockMgr2* sm = StockMgr();
    if (!lists || !sm) return;
    // The index futures and options group and its two sub-groups: the index
    // futures and the near-month index options.
    void* indexGroup = nullptr;
    void* options = nullptr;
    if (lists->GetGroupHandle(1, "G01010", &indexGroup, 0) && indexGroup) {
        const int count = lists->GetGroupCount(1, indexGroup);
        for (int i = 0; i < count; ++i) {
            GroupInfo info {};
            if (!lists->GetGroupInfo(1, indexGroup, i, &info)) continue;
            const CString id(info.id);
            // options stays null unless this sub-group is found, and the list then ends with the
            // futures.
            if (id.CompareNoCase("G11010110") == 0) lists->GetGroupHandle(1, info.id, &options, 0);
        }
    }
    // The near-month futures of the four index products.
    for (const char* alias : {"FITX*1.TF", "FITE*1.TF", "FITF*1.TF", "FIMTX*1.TF"}) {
        if (!sm->AddPoolStockKey(alias, 0)) continue;
        // The id read from the key is stored, not the alias used to look it up.
        if (CStockKey* key = sm->GetPoolStockKey(alias)) m_defaults.Add(key->GetReadID());
        sm->DelPoolStockKey(alias);
    }
    // The index option nearest the current index level: the first option of
    // the near-month options whose name holds the level rounded down to 100.
    if (!options) return;
    // Stays "0" if there is no index quote; the search below then looks for "0" in the names.
    CString level = "0";
    if (sm->AddPoolStockKey("TXO00.TF", 0)) {
        if (CStockKey* key = sm->GetPoolStockKey("TXO00.TF")) key->GetFieldString(FID_PRICE, level);
        sm->DelPoolStockKey("TXO00.TF");
    }
    // A level of 17683.5 gives 176 whole hundreds, so 17600, and the option names are searched for
    // "17600".
    const long rounded = static_cast<long>(std::floor(std::atof(level) / 100.0)) * 100;
    CString number;
    number.Format("%d", static_cast<int>(rounded));
    CString pick;
    const int n = lists->GetGroupSymbolCount(options);
    for (int i = 0; i < n; ++i) {
        SymbolInfo info {};
        if (!lists->GetGroupSymbolInfo(options, i, &info)) continue;
        // Set on each round before the name is tested, so if no name matches, the last option that
        // could be read is the one taken.
        pick = info.id;
        const CString text(info.name);
        // Find counts from 0, so a number at the very start of the name doesn't count as a match;
        // it must follow at least one other character.
        if (text.Find(number) > 0) break;
    }
    if (!pick.IsEmpty()) m_defaults.Add(pick);
}

// Turns m_defaults into the recent list, leaving out empty and repeated ids. Nothing is saved
// here; the settings are written when a symbol is next added.
void CQuickTradeInfoWnd3::LoadDefaultSymbols() {
    m_recent.clear();
    m_recentSet.RemoveAll();
    for (INT_PTR i = 0; i < m_defaults.GetSize() && static_cast<int>(m_recent.size()) < kRecentCount; ++i) {
        const CString& id = m_defaults[i];
        void* unused = nullptr;
        if (id.IsEmpty() || m_recentSet.Lookup(id, unused)) continue;
        // The fifth entry is the option; when a futures product is not
        // listed the option comes earlier, so the quote says what it is.
        int deal = i == 4 ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
        if (CStockMgr2* sm = StockMgr(); sm && sm->AddPoolStockKey(id, 0)) {
            if (CStockKey* key = sm->GetPoolStockKey(id)) {
                const int kind = SymbolKindToTradeType(key->GetSymbolType(), key->GetSubType());
                // Only these two kinds replace the choice made by position; for another kind, or
                // without a quote, that choice stands.
                if (kind == VT_DEAL_FUTURE || kind == VT_DEAL_OPTION) deal = kind;
            }
            sm->DelPoolStockKey(id);
        }
        m_recent.push_back({id, deal});
        m_recentSet.SetAt(id, nullptr);
    }
    RefreshButtons();
    m_bFirstLoad = 0;
}

// The index comes from the button's id. A button without a caption or an entry changes no symbol,
// though the focus still goes to the ladder if hot keys are on.
void CQuickTradeInfoWnd3::OnSymbolButton(int i) {
    CString caption;
    m_buttons[i].GetWindowText(caption);
    if (!caption.IsEmpty() && i < static_cast<int>(m_recent.size()) && !m_recent[static_cast<size_t>(i)].symbol.IsEmpty() &&
        m_pOwner) {
        // Copied, because a change of symbol may lead back to AddRecentSymbol, which inserts into
        // m_recent and would leave a reference to the entry dangling.
        const QTSymbolEntry e = m_recent[static_cast<size_t>(i)];
        m_pOwner->SetSymbol(e.symbol, e.deal, 0);
    }
    FocusLadderIfHotKeys();
}

void CQuickTradeInfoWnd3::ShowAlertButton() {
    m_bAlert = 1;
    // The windows are checked since this can be called before the buttons are made; the flag is
    // set either way.
    if (m_refresh.GetSafeHwnd()) m_refresh.ShowWindow(SW_HIDE);
    if (m_alert.GetSafeHwnd()) m_alert.ShowWindow(SW_SHOW);
}

// Serves clicks on both the refresh and the alert button: each resets the owner's queries and
// leaves the refresh button showing.
void CQuickTradeInfoWnd3::OnAlert() {
    if (m_pOwner) m_pOwner->ResetQueries();
    m_bAlert = 0;
    m_alert.ShowWindow(SW_HIDE);
    m_refresh.ShowWindow(SW_SHOW);
    FocusLadderIfHotKeys();
}

// ---- Deal kind

void CQuickTradeInfoWnd3::SetDealKind(int deal) {
    if (!m_summary.GetSafeHwnd()) return;
    CXTPReportRecords* recs = m_summary.GetRecords();
    if (deal == VT_DEAL_STOCK) {
        // The record count tells which form the grid has, so repeating a deal kind changes no
        // rows. FALSE puts off the rebuild of the rows to the Populate below.
        if (recs->GetCount() == 6) m_summary.RemoveRecordEx(recs->GetAt(5), FALSE);
    } else if (recs->GetCount() == 5) {
        CFont* font = nullptr;
        // The new row borrows the font of the first headline cell so the two look alike. A null
        // font is fine: drawing and measuring then use the paint manager's.
        if (auto* first = dynamic_cast<CCustomRecordItem3*>(recs->GetAt(0)->GetItem(0))) font = first->GetFont();
        auto* rec = new CXTPReportRecord;
        auto* label = new CCustomRecordItem3(Load(kStrRows[5]));
        label->SetSide(CCustomRecordItem3::kSideLabel);
        rec->AddItem(label);
        for (int side = 0; side < 2; ++side) {
            auto* v = new CCustomRecordItem3("--");
            v->SetPlain(1);
            v->SetSide(side);
            rec->AddItem(v);
        }
        for (int c = 0; c < 3; ++c) {
            auto* item = static_cast<CCustomRecordItem3*>(rec->GetItem(c));
            item->SetEnlarged(1);
            item->SetSideColoured(1);
            item->SetFont(font);
        }
        // Added at the end, the row gets index 5 again, where UpdatePositionSummary writes. Its
        // values stay "--" until then.
        m_summary.AddRecord(rec);
    }
    m_summary.Populate();
    const int show = deal != VT_DEAL_STOCK ? SW_SHOW : SW_HIDE;
    m_average.ShowWindow(show);
    m_profit.ShowWindow(show);
    CRect rc;
    GetClientRect(&rc);
    // The number of rows may have changed the summary's height, which moves the value grids below
    // it.
    if (!rc.IsRectEmpty()) Layout();
}

// ---- Summaries

void CQuickTradeInfoWnd3::SetCell(CXTPReportControl& grid, int row, int column, const CString& text) {
    if (!grid.GetSafeHwnd()) return;
    CXTPReportRecords* recs = grid.GetRecords();
    // A row that isn't there is passed over. Only the text is stored; callers redraw the grid once
    // their cells are set.
    if (!recs || row >= recs->GetCount()) return;
    CXTPReportRecord* rec = recs->GetAt(row);
    auto* item = rec ? dynamic_cast<CCustomRecordItem3*>(rec->GetItem(column)) : nullptr;
    if (item) item->SetText(text);
}

// Asks a made-up cash stock order for its volume unit. The result is at least 1, so it can be used
// as a divisor.
int CQuickTradeInfoWnd3::StockUnitSize(const CString& symbol) {
    COrder probe;
    probe.DealType = VT_DEAL_STOCK;
    probe.TT = VT_TT_CASH;
    probe.StockID = symbol;
    probe.ID = symbol;
    const int unit = probe.GetVolUnit();
    return unit > 0 ? unit : 1;
}

int CQuickTradeInfoWnd3::UpdateOrderSummary(const std::vector<const COrder*>* orders) {
    // A null list leaves the figures as they are, while an empty one sets them all to 0.
    if (!orders) return 0;
    // Rows are ordered, cancelled, still open, matched and failed volume; the second index is the
    // side.
    long long figures[5][2] = {};
    for (const COrder* o : *orders) {
        if (!o || (o->BS != 'B' && o->BS != 'S')) continue;
        const int side = o->BS == 'B' ? 0 : 1;
        // An order with report code -7 counts its whole volume as failed, and the open volume is
        // reduced by the same amount.
        const long long failed = o->ReportCode == -7 ? o->Vol : 0;
        figures[0][side] += o->Vol;
        figures[1][side] += o->CancelVol;
        // An order for 10 with 2 cancelled and 5 matched has 3 open. One for 10 that failed
        // outright has 10 - 10 = 0 open.
        figures[2][side] += o->Vol - o->CancelVol - o->MatchVol - failed;
        figures[3][side] += o->MatchVol;
        figures[4][side] += failed;
    }
    const long long unit = m_nDeal == VT_DEAL_STOCK ? StockUnitSize(m_strSymbol) : 1;
    for (int row = 0; row < 5; ++row)
        for (int side = 0; side < 2; ++side) {
            CString t;
            // The sums are divided, not the single orders, so part units add up first. With a unit
            // of 1000, two orders of 500 show as 1, and 3500 shows as 3.
            t.Format("%d", static_cast<int>(figures[row][side] / unit));
            SetCell(m_summary, row, side + 1, t);
        }
    m_summary.RedrawControl();
    return 1;
}

int CQuickTradeInfoWnd3::UpdatePositionSummary(const std::vector<const COrder*>& positions) {
    long long longVol = 0, shortVol = 0;
    double sumValue = 0, sumVol = 0;
    bool sawLong = false, sawShort = false;
    for (const COrder* p : positions) {
        if (!p) continue;
        // The volume and the average are decided apart: a two-leg record adds no volume here but
        // still counts for the average if it has its own price.
        if (!IsTwoLegHeld(*p)) {
            if (p->BS == 'B') longVol += p->Vol;
            else if (p->BS == 'S') shortVol += p->Vol;
        }
        if (!HasOwnPrice(*p)) continue;
        // The average is weighted by volume: 2 at 100 and 1 at 103 give 303 / 3 = 101.
        sumValue += static_cast<double>(p->Vol) * PriceOf(p->Leg1Price);
        sumVol += static_cast<double>(p->Vol);
        if (IsLongSide(p->BS)) sawLong = true;
        if (IsShortSide(p->BS)) sawShort = true;
    }
    const double average = sumVol > 0 ? sumValue / sumVol : 0;
    // With the position row gone, as for a stock, the positions are kept but nothing is written,
    // and the result is 0.
    if (!m_summary.GetSafeHwnd() || m_summary.GetRecords()->GetCount() < 6) {
        // The records handed in are the only ones still alive.
        m_kept = positions;
        return 0;
    }
    CString t;
    t.Format("%d", static_cast<int>(longVol));
    SetCell(m_summary, 5, 1, t);
    t.Format("%d", static_cast<int>(shortVol));
    SetCell(m_summary, 5, 2, t);
    // One average over long and short positions would mix opposite trades, so a text stands in its
    // place.
    if (sawLong && sawShort) t = Load(kStrBothSides);
    else t.Format("%.2f", average);
    SetCell(m_average, 0, 1, t);
    // Pointers are kept, not copies: the records must live until the next call replaces them. This
    // comes before UpdateProfitLoss, which works from m_kept.
    m_kept = positions;
    // The first position names the contract to be priced; without one the profit goes back to
    // "--".
    if (!m_kept.empty() && m_kept.front()) UpdateProfitLoss(m_kept.front()->StockID);
    else SetCell(m_profit, 0, 1, "--");
    m_summary.RedrawControl();
    m_average.RedrawControl();
    m_profit.RedrawControl();
    return 1;
}

// Finds the contract's product code and looks it up in the info table. Each step that fails gives
// 1, so the profit is then a plain price difference times volume.
double CQuickTradeInfoWnd3::GetContractMultiplier(const COrder& position) {
    CStockMgr2* sm = StockMgr();
    if (!sm || position.StockID.IsEmpty()) return 1;
    CString product;
    if (sm->AddPoolStockKey(position.StockID, 0)) {
        if (CStockKey* key = sm->GetPoolStockKey(position.StockID)) key->GetFieldString(FID_COMMODITY, product);
        sm->DelPoolStockKey(position.StockID);
    }
    if (product.IsEmpty()) return 1;
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(12);
    if (!table) return 1;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = (*table)[i];
        if (row.GetSize() > 2 && row[0] == product) {
            // Column 0 of the table is matched with the product and column 2 holds the multiplier;
            // a text that isn't a positive number counts as 1.
            const double m = std::atof(row[2]);
            return m > 0 ? m : 1;
        }
    }
    return 1;
}

void CQuickTradeInfoWnd3::UpdateProfitLoss(const CString& symbol) {
    // Each quote notice comes through here, so symbols other than that of the first kept position
    // are turned away before the pool is touched.
    if (symbol.IsEmpty() || m_kept.empty() || !m_kept.front() || symbol != m_kept.front()->StockID) return;
    CStockMgr2* sm = StockMgr();
    if (!sm || !sm->AddPoolStockKey(symbol, 0)) return;
    CStockKey* key = sm->GetPoolStockKey(symbol);
    if (key && key->IsMyID(symbol)) {
        double longResult = 0, shortResult = 0;
        for (const COrder* p : m_kept) {
            // Kept positions of other contracts, or without a price of their own, add nothing to
            // the result.
            if (!p || p->StockID != symbol || !HasOwnPrice(*p)) continue;
            VTPrice now;
            const double current = sm->GetPriceNow(p->StockID, &now) ? now.ToDouble() : 0;
            const double multiplier = GetContractMultiplier(*p);
            const double vol = static_cast<double>(p->Vol);
            // Long 2 at 100 with the price at 103 and a multiplier of 50 gives 3 * 50 * 2 = 300;
            // the same position held short gives -300.
            if (IsLongSide(p->BS)) longResult += (current - PriceOf(p->Leg1Price)) * multiplier * vol;
            else if (IsShortSide(p->BS)) shortResult += (PriceOf(p->Leg1Price) - current) * multiplier * vol;
        }
        // The cast drops the fraction, so a side's result between -1 and 1 counts as 0: 0.75 shows
        // as 0, while 1.75 stays whole. Each side is tested before the two are added.
        if (static_cast<long long>(longResult) == 0) longResult = 0;
        if (static_cast<long long>(shortResult) == 0) shortResult = 0;
        CString t;
        t.Format("%.2f", longResult + shortResult);
        SetCell(m_profit, 0, 1, COrderUtil::ConvertNumber(t, -1));
        m_profit.RedrawControl();
    }
    // Pairs with the AddPoolStockKey at the top and is reached whether or not a key was found.
    sm->DelPoolStockKey(symbol);
}

// ---- State read by tests and pictures

CString CQuickTradeInfoWnd3::GetSummaryText(int row, int column) const {
    CXTPReportRecords* recs = m_summary.GetSafeHwnd() ? m_summary.GetRecords() : nullptr;
    // A missing grid or row gives an empty text, unlike an unfilled cell, which gives "--".
    if (!recs || row < 0 || row >= recs->GetCount()) return CString();
    auto* item = dynamic_cast<CCustomRecordItem3*>(recs->GetAt(row)->GetItem(column));
    return item ? item->GetText() : CString();
}

int CQuickTradeInfoWnd3::GetSummaryRowCount() const {
    return m_summary.GetSafeHwnd() ? m_summary.GetRecords()->GetCount() : 0;
}

CString CQuickTradeInfoWnd3::GetAverageText() const {
    CXTPReportRecords* recs = m_average.GetSafeHwnd() ? m_average.GetRecords() : nullptr;
    auto* item = recs && recs->GetCount() ? dynamic_cast<CCustomRecordItem3*>(recs->GetAt(0)->GetItem(1)) : nullptr;
    return item ? item->GetText() : CString();
}

CString CQuickTradeInfoWnd3::GetProfitText() const {
    CXTPReportRecords* recs = m_profit.GetSafeHwnd() ? m_profit.GetRecords() : nullptr;
    auto* item = recs && recs->GetCount() ? dynamic_cast<CCustomRecordItem3*>(recs->GetAt(0)->GetItem(1)) : nullptr;
    return item ? item->GetText() : CString();
}

// ---- Messages

BOOL CQuickTradeInfoWnd3::PreTranslateMessage(MSG* pMsg) {
    // Posted, not sent, so the control under the mouse handles the release first and the ladder
    // gets the focus afterwards. The hot-key setting isn't asked on this path.
    if (pMsg && pMsg->message == WM_LBUTTONUP && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        PostMessage(kMsgFocusLadder);
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CQuickTradeInfoWnd3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The base class handles the creation first; the controls are made only if it accepts.
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        return OnCreatePanel();
    case WM_DESTROY:
        if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
        if (CStockMgr2* sm = StockMgr(); sm && !m_strSymbol.IsEmpty()) sm->DelPoolStockKey(m_strSymbol);
        // Emptied along with giving back the key, so the same reference can't be released twice.
        m_strSymbol.Empty();
        // The pointers belong to the caller and may not outlive this window's use of them.
        m_kept.clear();
        // The summary's rows and columns go before the grid does.
        if (m_summary.GetSafeHwnd()) {
            m_summary.ResetContent(FALSE);
            if (CXTPReportColumns* cols = m_summary.GetColumns()) cols->Clear();
        }
        break;
    case WM_SIZE:
        // A width or height of 0, as for a minimised window, leaves the last layout in place.
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0) Layout();
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since Paint fills the whole client area; erasing as
        // well would flicker.
        return 1;
    case WM_SETFONT:
        if (wParam) OnSetPanelFont(reinterpret_cast<HFONT>(wParam));
        break;
    case WM_QUOTE_NOTIFY:
        // The symbol lists changed: the ready-made list is made again; a
        // quote of a symbol updates the profit or loss of its positions.
        if (wParam == VDS_EXCH_SYMBOL_CHANGE || wParam == VDS_GROUP) {
            // Only m_defaults is made again; the recent list and the buttons stay as they are
            // until a list is loaded.
            BuildDefaultSymbols();
        } else if (wParam >= VDS_QUOTE && wParam <= VDS_TICK_RELOAD && lParam) {
            const char* text = reinterpret_cast<const char*>(lParam);
            // The symbol may fill its field without a closing zero, so the length is limited to
            // the size of the field.
            UpdateProfitLoss(CString(text, static_cast<int>(strnlen(text, sizeof(VDSSymbolRecord::symbol)))));
        }
        return 1;
    case kMsgFocusLadder:
        if (m_pOwner) m_pOwner->FocusLadder(1);
        return 0;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        // The range check keeps the index within m_buttons, and the high word tells a click from
        // the button's other notices.
        if (id >= kFirstSymbolId && id < kFirstSymbolId + kRecentCount && HIWORD(wParam) == BN_CLICKED) {
            OnSymbolButton(static_cast<int>(id - kFirstSymbolId));
            return 0;
        }
        if ((id == kRefreshId || id == kAlertId) && HIWORD(wParam) == BN_CLICKED) {
            OnAlert();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
