// The three layouts of the trade report.
#include "trade/reports/reportlayoutstyle.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrow.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/reportdefs.h"
#include "trade/reports/reportcolumns.h"
#include "trade/reports/reportmodedata.h"
#include "trade/reports/tradereportcore.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kLeft = CCtrlLayoutItem::kAlignLeft;
constexpr int kCenter = CCtrlLayoutItem::kAlignCenter;
constexpr int kRight = CCtrlLayoutItem::kAlignRight;

// Returns null when the host is null, has no window yet or has no child with that id, so callers
// test the result instead of checking the host first. FromHandle may hand back a temporary wrapper
// that MFC discards later, so the pointer is for use at once and must not be stored.
CWnd* Child(CWnd* host, int id) {
    HWND h = host && host->GetSafeHwnd() ? ::GetDlgItem(host->GetSafeHwnd(), id) : nullptr;
    return h ? CWnd::FromHandle(h) : nullptr;
}

// A string id that cannot be loaded gives an empty string, because the result of LoadString is not
// checked.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

// ---- shared part -----------------------------------------------------------------------------

CWnd* CTradeReportLayoutStyle::GetOwnerWnd() const { return m_pCore ? m_pCore->GetHostWnd() : nullptr; }

// Null without a core. LoadPaneRatio and SavePaneRatio test for this and return FALSE.
CTradeReportModeData* CTradeReportLayoutStyle::GetModeData() const {
    return m_pCore ? m_pCore->GetModeData() : nullptr;
}

// Picks the column set by the chosen market: 0 stock, 1 futures and options, 2 overseas. The
// layout classes supply the three methods. Without a core the switch sees -1, and like other
// values outside 0 to 2 that changes nothing.
void CTradeReportLayoutStyle::ShowMarketColumns() {
    switch (m_pCore ? m_pCore->GetChosenMarket() : -1) {
    case 0: ShowStockColumns(); break;
    case 1: ShowFutOptColumns(); break;
    case 2: ShowOverseasColumns(); break;
    default: break;
    }
}

// Uses the same market numbers as ShowMarketColumns, so a new market needs a case in both
// switches.
void CTradeReportLayoutStyle::TrimMarketNumbers() {
    switch (m_pCore ? m_pCore->GetChosenMarket() : -1) {
    case 0: TrimStockNumbers(); break;
    case 1: TrimFutOptNumbers(); break;
    case 2: TrimOverseasNumbers(); break;
    default: break;
    }
}

// Turns a layout's table into layout rows. It only appends, so the caller must clear the old rows
// first, as Rebuild does. Row order matters, since Arrange later asks for rows by index. A core is
// required here, while a missing host is merely passed on to Init.
void CTradeReportLayoutStyle::AppendRows(const std::vector<std::vector<RowEntry>>& rows) {
    CWnd* host = GetOwnerWnd();
    CCtrlLayout& layout = m_pCore->GetCtrlLayout();
    for (const auto& entries : rows) {
        CCtrlLayoutRow row;
        for (const RowEntry& e : entries) {
            CCtrlLayoutItem item;
            item.Init(host, e.id, e.visible, e.enabled, e.align);
            // A control keeps the width it was made with, whatever an earlier
            // arrangement squeezed it to; the account box may shrink and grow.
            const int width = m_pCore->GetDesignWidth(e.id);
            // Equal minimum and maximum pin the control to its design width. A width of 0 or less
            // leaves the limits that Init set.
            if (width > 0) {
                item.SetMaxWidth(width);
                item.SetMinWidth(width);
            }
            // Must come after the design width, since it overwrites both limits: the account box
            // may end up anywhere from 10 to 212 wide.
            if (e.id == IDC_REPORT_ACCOUNT) {
                item.SetMinWidth(10);
                item.SetMaxWidth(212);
            }
            row.Add(item);
        }
        layout.Add(row);
    }
}

// Sets both states in both directions, so a control hidden or disabled by the previous layout
// comes back if this one wants it. It reaches only ids named in the rows, which is why the
// BuildRows tables also list the controls they hide.
void CTradeReportLayoutStyle::ApplyFlags() {
    CWnd* host = GetOwnerWnd();
    for (const CCtrlLayoutRow& row : m_pCore->GetCtrlLayout().Rows())
        for (const CCtrlLayoutItem& item : row.Items())
            if (CWnd* w = Child(host, item.GetID())) {
                w->EnableWindow(item.IsEnabled() ? TRUE : FALSE);
                w->ShowWindow(item.IsVisible() ? SW_SHOW : SW_HIDE);
            }
}

// OrdersLabelText supplies a string id, not the text itself. Nothing happens when the host or the
// label is absent.
void CTradeReportLayoutStyle::SetOrdersLabel() {
    if (CWnd* label = Child(GetOwnerWnd(), IDC_REPORT_ORDERS_LABEL))
        label->SetWindowText(Load(OrdersLabelText()));
}

// Replaces a placeholder control by a real grid of the same id, position and size. FALSE covers a
// grid that already exists as well as a failure, so it is not an error by itself, and
// CreateMissingGrids ignores it.
BOOL CTradeReportLayoutStyle::CreateGridFromPlaceholder(CWnd* host, CDatReportCtrl& grid, UINT id) {
    if (grid.GetSafeHwnd() || !host || !host->GetSafeHwnd())
        return FALSE;
    HWND placeholder = ::GetDlgItem(host->GetSafeHwnd(), static_cast<int>(id));
    if (!placeholder)
        return FALSE;
    // The rectangle has to be read before the placeholder is destroyed. It arrives in screen
    // coordinates, while a child window is created in its parent's client coordinates.
    CRect rc;
    ::GetWindowRect(placeholder, &rc);
    host->ScreenToClient(&rc);
    // The placeholder goes first so that two children never share the id, which GetDlgItem uses to
    // find the grid from now on.
    if (!::DestroyWindow(placeholder))
        return FALSE;
    constexpr DWORD kGridStyle = 0x50810115;   // child, visible, tab stop, border, and the grid's own bits
    if (!grid.Create(host, id, rc, 16, 16, 76, kGridStyle))
        return FALSE;
    grid.SetReportHeader(new CCustomReportHeader(&grid, grid.GetColumns(), 19));
    return TRUE;
}

// Can be called repeatedly: a grid that already has a window is left alone, so Initialize and
// Rebuild both use it.
void CTradeReportLayoutStyle::CreateMissingGrids() {
    CWnd* host = GetOwnerWnd();
    CreateGridFromPlaceholder(host, m_pCore->GetOrdersGrid(), IDC_REPORT_ORDERS);
    CreateGridFromPlaceholder(host, m_pCore->GetFillsGrid(), IDC_REPORT_FILLS);
}

// First setup of the report. It reads the layout rows but does not build them, so they must be in
// the core beforehand. Unlike ApplyFlags it only disables and hides, and never turns a control
// back on.
void CTradeReportLayoutStyle::Initialize() {
    CTradeReportCore* core = GetCore();
    CWnd* host = GetOwnerWnd();
    // 1. Grids that exist start empty; missing ones are made in their places.
    for (CDatReportCtrl* grid : {&core->GetOrdersGrid(), &core->GetFillsGrid()})
        if (grid->GetSafeHwnd())
            core->ClearGrid(*grid);
    CreateMissingGrids();
    // 2. The orders caption.
    SetOrdersLabel();
    // 3. The rows' flags; a disabled market button rules its market out.
    int shown = core->GetShownMarket();
    for (const CCtrlLayoutRow& row : core->GetCtrlLayout().Rows())
        for (const CCtrlLayoutItem& item : row.Items()) {
            CWnd* w = Child(host, item.GetID());
            if (!w)
                continue;
            // A disabled market button moves the choice elsewhere: stock or futures and options
            // gives 2, overseas gives 0. When several are disabled, the last one in row order
            // decides. With only overseas disabled, a shown market of 1 becomes 0.
            if (!item.IsEnabled()) {
                w->EnableWindow(FALSE);
                if (item.GetID() == IDC_REPORT_MARKET_STOCK || item.GetID() == IDC_REPORT_MARKET_FUTOPT)
                    shown = 2;
                else if (item.GetID() == IDC_REPORT_MARKET_OVERSEAS)
                    shown = 0;
            }
            if (!item.IsVisible())
                w->ShowWindow(SW_HIDE);
        }
    // 4. and 6. The chosen market is the one the buttons allow; its grids are built.
    core->SetShownMarket(shown);
    // Shown and chosen market are set to the same value before the grids are built. A value
    // outside 0 to 2 is still stored, but builds no grid.
    core->SetChosenMarket(shown);
    if (shown >= 0 && shown <= 2)
        core->BuildMarketGrids(shown);
}

// Switches the report to this layout. The order counts: rows are cleared because AppendRows only
// adds, grids are created before the flags so that new windows receive them too, and columns come
// before trimming because showing them repopulates the grid whose rows TrimCells walks. Positions
// are not touched here; Arrange sets those.
void CTradeReportLayoutStyle::Rebuild() {
    CTradeReportCore* core = GetCore();
    core->GetCtrlLayout().Clear();
    BuildRows();
    CreateMissingGrids();
    SetOrdersLabel();
    ApplyFlags();
    ShowMarketColumns();
    TrimMarketNumbers();
}

// Lays out one row at the top of rc and cuts its height off, so consecutive calls stack downwards.
// With rc from 0 to 300 and a row 28 high, rc.top becomes 28. The fallback height is used only
// when the row does not exist. Once no space is left, rc becomes all zeros.
int CTradeReportLayoutStyle::ArrangeRow(size_t index, CRect& rc, int fallback) {
    CCtrlLayout& layout = GetCore()->GetCtrlLayout();
    int height = fallback;
    if (index < layout.Rows().size())
        height = layout.Rows()[index].Arrange(rc, GetOwnerWnd());
    rc.top += height;
    if (rc.IsRectEmpty())
        rc.SetRectEmpty();
    return height;
}

// Shows exactly the listed columns, in list order. The numbers are item indexes, which stay with a
// column when it moves, not positions on screen. An index the grid lacks is skipped.
void CTradeReportLayoutStyle::ShowColumns(CDatReportCtrl& grid, const std::vector<int>& shown) {
    if (!grid.GetSafeHwnd())
        return;
    CXTPReportColumns* columns = grid.GetColumns();
    if (!columns)
        return;
    // Hiding everything first removes columns a previous market or layout left visible.
    for (int i = 0; i < columns->GetCount(); ++i)
        columns->GetAt(i)->SetVisible(FALSE);
    // The position advances only for columns that were found, so a skipped index leaves no gap.
    // IndexOf is asked anew each time because every move can shift the indexes of the other
    // columns.
    int pos = 0;
    for (int item : shown)
        if (CXTPReportColumn* c = columns->Find(item)) {
            c->SetVisible(TRUE);
            columns->ChangeColumnOrder(pos++, columns->IndexOf(c));
        }
    grid.Populate();
}

// Hides without reordering, so a column placed by ShowColumns keeps its position while invisible.
// Columns not listed stay as they are.
void CTradeReportLayoutStyle::HideColumns(CDatReportCtrl& grid, const std::vector<int>& hidden) {
    if (!grid.GetSafeHwnd())
        return;
    if (CXTPReportColumns* columns = grid.GetColumns())
        for (int item : hidden)
            if (CXTPReportColumn* c = columns->Find(item))
                c->SetVisible(FALSE);
    grid.Populate();
}

// Sets the trim flag on the given record cells. Cells are counted within the record, so column
// order and visibility do not matter. Records are gathered both from the rows and from the record
// list, and the set makes sure each is handled once. The method neither repopulates nor redraws
// the grid.
void CTradeReportLayoutStyle::TrimCells(CDatReportCtrl& grid, const std::vector<int>& cells, BOOL trim) {
    if (!grid.GetSafeHwnd())
        return;
    // A virtual grid's rows share its one template record.
    std::set<CXTPReportRecord*> records;
    if (CXTPReportRows* rows = grid.GetRows())
        for (int i = 0; i < rows->GetCount(); ++i)
            if (CXTPReportRow* row = rows->GetAt(i); row && row->GetRecord())
                records.insert(row->GetRecord());
    if (CXTPReportRecords* all = grid.GetRecords())
        for (int i = 0; i < all->GetCount(); ++i)
            records.insert(all->GetAt(i));
    // Short records and cells that are not number items are passed over, so one cell list can
    // serve records of different shapes.
    for (CXTPReportRecord* record : records)
        for (int cell : cells)
            if (cell < record->GetItemCount())
                if (auto* number = dynamic_cast<CQuickRecordItemNumber*>(record->GetItem(cell)))
                    number->SetTrimValue(trim);
}

// Callers may pass rectangles turned inside out when space is short. In the side by side layout a
// splitter at the left edge gives the orders grid a width of -1, which becomes 0 here.
void CTradeReportLayoutStyle::MoveGrid(CDatReportCtrl& grid, const CRect& rc) {
    if (grid.GetSafeHwnd())
        grid.MoveWindow(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()));
}

// ---- layout 0: the orders grid alone --------------------------------------------------------------

void CTradeReportSingleLayoutStyle::BuildRows() {
    // Each entry holds id, visible, enabled and alignment. The hidden entries are needed: without
    // them ApplyFlags would leave those controls as another layout set them. Row 0 is the tool row
    // that Arrange asks for; the second row carries the flags of the two grids, which Arrange
    // places itself.
    AppendRows({
        {{IDC_REPORT_ORDERS_LABEL, false, false, kLeft},
         {IDC_REPORT_MARKET_STOCK, true, true, kLeft},
         {IDC_REPORT_MARKET_FUTOPT, true, true, kLeft},
         {IDC_REPORT_MARKET_OVERSEAS, false, false, kLeft},
         {IDC_REPORT_FILLS_LABEL, false, false, kLeft},
         {IDC_REPORT_ACCOUNT, true, true, kLeft},
         {IDC_REPORT_QUERY, true, true, kLeft},
         {IDC_REPORT_CHECK_MENU, true, true, kLeft},
         {IDC_REPORT_CANCEL_CHECKED, true, true, kLeft},
         {IDC_REPORT_NOTIFY_ICON, true, true, kLeft},
         {IDC_REPORT_FILLS_BUTTON, true, true, kLeft},
         {IDC_REPORT_CLOSE, true, true, kRight}},
        {{IDC_REPORT_ORDERS, true, true, kLeft}, {IDC_REPORT_FILLS, false, false, kLeft}},
    });
}

// The tool row takes the top and the orders grid everything below. Emptying the fills and splitter
// rectangles drops what they held before, and the empty rc tells the caller that no space is left
// over.
void CTradeReportSingleLayoutStyle::Arrange(CRect& rc) {
    const int top = rc.top;
    ArrangeRow(0, rc, kToolHeight);
    m_rcTool = CRect(rc.left, top, rc.right, rc.top);
    m_rcOrders = rc;
    m_rcFills.SetRectEmpty();
    m_rcSplitter.SetRectEmpty();
    MoveGrid(GetCore()->GetOrdersGrid(), m_rcOrders);
    rc.SetRectEmpty();
}

// Columns 10 and 14 are first placed and then hidden, so they hold positions 10 and 12 of the
// order, counted from 0, without being seen.
void CTradeReportSingleLayoutStyle::ShowStockColumns() {
    CDatReportCtrl& grid = GetCore()->GetOrdersGrid();
    ShowColumns(grid, {2, 3, 12, 0, 4, 5, 7, 6, 13, 9, 10, 11, 14, 15, 16, 18});
    HideColumns(grid, {14, 10});
}

// Same pattern as for stocks: 9, 13 and 16 are placed at positions 10, 12 and 15 and then hidden.
void CTradeReportSingleLayoutStyle::ShowFutOptColumns() {
    CDatReportCtrl& grid = GetCore()->GetOrdersGrid();
    ShowColumns(grid, {1, 2, 11, 0, 3, 4, 6, 5, 12, 8, 9, 10, 13, 14, 15, 16});
    HideColumns(grid, {13, 9, 16});
}

// Shows item indexes 0 to 20 in numeric order and hides none of them.
void CTradeReportSingleLayoutStyle::ShowOverseasColumns() {
    std::vector<int> all;
    for (int i = 0; i <= 20; ++i)
        all.push_back(i);
    ShowColumns(GetCore()->GetOrdersGrid(), all);
}

// FALSE is written explicitly because the flag lives on the record items: a record trimmed by
// another layout would otherwise stay trimmed here. The cell pairs per market are the same in all
// three layouts.
void CTradeReportSingleLayoutStyle::TrimStockNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {6, 10}, FALSE); }
void CTradeReportSingleLayoutStyle::TrimFutOptNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {5, 9}, FALSE); }
void CTradeReportSingleLayoutStyle::TrimOverseasNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {8, 12}, FALSE); }

// ---- layout 1: stacked -------------------------------------------------------------------------------

void CTradeReportStackedLayoutStyle::BuildRows() {
    // Two tool rows come first, since Arrange asks for rows 0 and 1 by index. It places the grids
    // and the fills caption itself, so the last three rows serve to carry their flags. The table
    // names the same controls as the other layouts, so switching leaves none in an old state.
    AppendRows({
        {{IDC_REPORT_ORDERS_LABEL, true, true, kLeft},
         {IDC_REPORT_MARKET_STOCK, true, true, kCenter},
         {IDC_REPORT_MARKET_FUTOPT, true, true, kCenter},
         {IDC_REPORT_MARKET_OVERSEAS, false, false, kCenter},
         {IDC_REPORT_NOTIFY_ICON, true, true, kRight},
         {IDC_REPORT_CLOSE, false, false, kRight}},
        {{IDC_REPORT_ACCOUNT, true, true, kLeft},
         {IDC_REPORT_QUERY, true, true, kLeft},
         {IDC_REPORT_CHECK_MENU, true, true, kLeft},
         {IDC_REPORT_CANCEL_CHECKED, true, true, kLeft},
         {IDC_REPORT_FILLS_BUTTON, false, false, kLeft}},
        {{IDC_REPORT_ORDERS, true, true, kLeft}},
        {{IDC_REPORT_FILLS_LABEL, true, true, kLeft}},
        {{IDC_REPORT_FILLS, true, true, kLeft}},
    });
}

// Stacks tool rows, orders grid, splitter, caption band and fills grid from top to bottom, using
// up rc. It also records the tool area and band height that OnMouseMove relies on, so it has to
// run before a drag.
void CTradeReportStackedLayoutStyle::Arrange(CRect& rc) {
    CTradeReportCore* core = GetCore();
    const int top = rc.top;
    ArrangeRow(0, rc, kToolHeight);
    ArrangeRow(1, rc, kToolHeight);
    m_rcTool = CRect(rc.left, top, rc.right, rc.top);
    const int band = kLabelBand;
    m_nLabelBand = band;
    // With a known ratio the height is worked back from the splitter, otherwise the free space is
    // halved. For rc from 60 to 560 and a band of 20, the half is (500 - 20 - 7) / 2 = 236, which
    // puts the splitter at 297. The next pass with the ratio known gives 297 - 60 - 1 = 236 again,
    // so the bar does not creep.
    int h = m_bRatioKnown ? m_rcSplitter.top - rc.top - 1 : (rc.Height() - band - 7) / 2;
    if (h <= 0)
        h = 0;
    m_rcOrders = CRect(rc.left, rc.top, rc.right, rc.top + h);
    MoveGrid(core->GetOrdersGrid(), m_rcOrders);
    rc.top += h + 1;
    m_rcSplitter = CRect(rc.left, rc.top, rc.right, rc.top + kSplitter);
    rc.top += kSplitter + 1;
    m_rcLabel = CRect(rc.left, rc.top, rc.right, rc.top + band);
    if (CWnd* label = Child(GetOwnerWnd(), IDC_REPORT_FILLS_LABEL)) {
        CRect lr;
        // Only the size of this screen rectangle is used, so it needs no conversion. The label is
        // centred in the band, and a label taller than the band starts at the band's top.
        label->GetWindowRect(&lr);
        label->MoveWindow(m_rcLabel.left + 5, rc.top + std::max(0, (band - lr.Height()) / 2), lr.Width(), lr.Height());
    }
    rc.top += band + 1;
    // When the parts above have used all the height, the top stops at the bottom edge and the grid
    // gets height 0.
    m_rcFills = CRect(rc.left, std::min(rc.top, rc.bottom), rc.right, rc.bottom);
    MoveGrid(core->GetFillsGrid(), m_rcFills);
    rc.SetRectEmpty();
}

// Draws a line two pixels wide through the middle of the splitter: a bar from 300 to 304 is drawn
// at 302. An empty splitter rectangle means there is nothing to draw yet.
void CTradeReportStackedLayoutStyle::OnPaint() {
    CWnd* host = GetOwnerWnd();
    if (!host || !host->GetSafeHwnd() || m_rcSplitter.IsRectEmpty())
        return;
    CClientDC dc(host);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    const int y = (m_rcSplitter.top + m_rcSplitter.bottom) / 2;
    dc.MoveTo(m_rcSplitter.left, y);
    dc.LineTo(m_rcSplitter.right, y);
    // The old pen has to go back before the local pen is destroyed, because GDI does not delete a
    // pen that is still selected.
    dc.SelectObject(old);
}

// Starts a drag when the press hits the splitter. The capture keeps mouse moves coming after the
// pointer leaves the bar or the window, and it is also the mark by which OnMouseMove knows a drag
// is on. FALSE means the press was elsewhere.
BOOL CTradeReportStackedLayoutStyle::OnLButtonDown(UINT, CPoint pt) {
    CWnd* host = GetOwnerWnd();
    if (!host || !m_rcSplitter.PtInRect(pt))
        return FALSE;
    host->SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    return TRUE;
}

// Over the bar it sets the sizing cursor, drag or not. Everything after the capture test runs only
// during a drag and moves both grids and the caption directly, without going through Arrange.
BOOL CTradeReportStackedLayoutStyle::OnMouseMove(UINT, CPoint pt) {
    CWnd* host = GetOwnerWnd();
    if (!host || !host->GetSafeHwnd())
        return FALSE;
    if (m_rcSplitter.PtInRect(pt))
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    if (::GetCapture() != host->GetSafeHwnd())
        return FALSE;
    CRect client;
    host->GetClientRect(&client);
    CTradeReportCore* core = GetCore();
    const int t = m_rcTool.bottom;
    // The caption band keeps the height the arrangement gave it: a drag that
    // ends near the bottom must not leave a thinner band for the next one,
    // or the fills grid would creep over the caption.
    const int band = m_nLabelBand;
    // Keeps the bar between the tool area and the last place that leaves room for the caption.
    // With a tool bottom of 60, a client bottom of 500 and a band of 20, a pointer at 495 gives
    // 480. The inner max is needed because std::clamp requires the lower bound not to exceed the
    // upper one, which a very low window would break.
    const int y = std::clamp(static_cast<int>(pt.y), t, std::max(t, static_cast<int>(client.bottom) - band));
    m_rcSplitter = CRect(client.left, y, client.right, y + kSplitter);
    m_rcOrders = CRect(client.left, t + 1, client.right, y - 1);
    MoveGrid(core->GetOrdersGrid(), m_rcOrders);
    // The part of the band that still fits under the bar. It can be smaller than the band near the
    // bottom edge, but the stored band height stays unchanged.
    const int d = std::min(band, static_cast<int>(client.bottom) - (y + 5));
    m_rcLabel = CRect(client.left, y + 5, client.right, y + 5 + std::max(0, d));
    if (CWnd* label = Child(host, IDC_REPORT_FILLS_LABEL)) {
        CRect lr;
        label->GetWindowRect(&lr);
        // Needed here because the label keeps its left position, which MoveWindow takes in client
        // coordinates.
        host->ScreenToClient(&lr);
        // Half of the spare height, as top minus bottom is the negative label height: 20 for the
        // band and 14 for the label give 3.
        const int offset = (lr.top + d - lr.bottom) / 2;
        label->MoveWindow(lr.left, m_rcLabel.top + (offset > 0 ? offset : 0), lr.Width(), lr.Height());
    }
    m_rcFills = CRect(client.left, y + 5 + d + 1, client.right, client.bottom);
    MoveGrid(core->GetFillsGrid(), m_rcFills);
    // Erasing and repainting at once keeps the line drawn at the previous position from lingering
    // during the drag.
    host->Invalidate(TRUE);
    host->UpdateWindow();
    // From now on Arrange keeps the dragged position instead of halving. The ratio is saved on
    // every move, and only after the splitter rectangle is updated, since SavePaneRatio reads it.
    m_bRatioKnown = true;
    SavePaneRatio();
    return TRUE;
}

// Turns the stored share of the client height into a splitter position: 0.25 of 800 gives 200. A
// ratio of 0 or less counts as not known, and Arrange then halves the space. Arrange works with
// the pixel position, so after a resize the share applies again only once this has been called.
BOOL CTradeReportStackedLayoutStyle::LoadPaneRatio() {
    CTradeReportModeData* mode = GetModeData();
    CWnd* host = GetOwnerWnd();
    if (!mode)
        return FALSE;
    const double r = mode->GetPaneRatioY();
    m_bRatioKnown = r > 0.0;
    if (host && host->GetSafeHwnd()) {
        CRect client;
        host->GetClientRect(&client);
        const int y = static_cast<int>(client.Height() * r);
        m_rcSplitter = CRect(client.left, y, client.right, y + kSplitter);
    }
    return TRUE;
}

// Stores the splitter's top as a share of the whole client height, tool rows included, which is
// the same base LoadPaneRatio multiplies by. A client area without height stores 0.0, which avoids
// a division by zero and reads back as not known.
BOOL CTradeReportStackedLayoutStyle::SavePaneRatio() {
    CTradeReportModeData* mode = GetModeData();
    CWnd* host = GetOwnerWnd();
    if (!mode)
        return FALSE;
    CRect client;
    if (host && host->GetSafeHwnd())
        host->GetClientRect(&client);
    mode->SetPaneRatioY(client.Height() < 1 ? 0.0 : static_cast<double>(m_rcSplitter.top) / client.Height());
    return TRUE;
}

// Takes order and visibility from the shared column table instead of a fixed list. Hidden columns
// are moved to their table position as well, and grid columns the table does not name are left
// untouched.
void CTradeReportStackedLayoutStyle::ShowCompactColumns(int market) {
    CDatReportCtrl& grid = GetCore()->GetOrdersGrid();
    if (!grid.GetSafeHwnd())
        return;
    CXTPReportColumns* columns = grid.GetColumns();
    int n = 0;
    const SorvikFieldReport* table = TradeReportColumns(market, REPORT_GRID_ORDERS, &n);
    if (!columns || !table)
        return;
    // Position i takes the table's column i, shown when it is one of the
    // compact layout's columns.
    for (int i = 0; i < n; ++i)
        if (CXTPReportColumn* c = columns->Find(table[i].nItemIndex)) {
            c->SetVisible(ReportCompactColumn(market, REPORT_GRID_ORDERS, i) ? TRUE : FALSE);
            columns->ChangeColumnOrder(i, columns->IndexOf(c));
        }
    grid.Populate();
}

void CTradeReportStackedLayoutStyle::ShowStockColumns() { ShowCompactColumns(0); }
void CTradeReportStackedLayoutStyle::ShowFutOptColumns() { ShowCompactColumns(1); }
void CTradeReportStackedLayoutStyle::ShowOverseasColumns() {
    // Every column in table order, then the four the narrow window leaves out.
    std::vector<int> all;
    for (int i = 0; i <= 20; ++i)
        all.push_back(i);
    CDatReportCtrl& grid = GetCore()->GetOrdersGrid();
    ShowColumns(grid, all);
    HideColumns(grid, {3, 10, 12, 14});
}

// TRUE turns trimming on for the same cells that the single layout sets to FALSE.
void CTradeReportStackedLayoutStyle::TrimStockNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {6, 10}, TRUE); }
void CTradeReportStackedLayoutStyle::TrimFutOptNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {5, 9}, TRUE); }
void CTradeReportStackedLayoutStyle::TrimOverseasNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {8, 12}, TRUE); }

// ---- layout 2: side by side ----------------------------------------------------------------------------

void CTradeReportSideBySideLayoutStyle::BuildRows() {
    // Differs from the single layout's table only in the fills grid, which is visible and enabled
    // here. Row 0 is again the tool row.
    AppendRows({
        {{IDC_REPORT_ORDERS_LABEL, false, false, kLeft},
         {IDC_REPORT_MARKET_STOCK, true, true, kLeft},
         {IDC_REPORT_MARKET_FUTOPT, true, true, kLeft},
         {IDC_REPORT_MARKET_OVERSEAS, false, false, kLeft},
         {IDC_REPORT_FILLS_LABEL, false, false, kLeft},
         {IDC_REPORT_ACCOUNT, true, true, kLeft},
         {IDC_REPORT_QUERY, true, true, kLeft},
         {IDC_REPORT_CHECK_MENU, true, true, kLeft},
         {IDC_REPORT_CANCEL_CHECKED, true, true, kLeft},
         {IDC_REPORT_NOTIFY_ICON, true, true, kLeft},
         {IDC_REPORT_FILLS_BUTTON, true, true, kLeft},
         {IDC_REPORT_CLOSE, true, true, kRight}},
        {{IDC_REPORT_ORDERS, true, true, kLeft}, {IDC_REPORT_FILLS, true, true, kLeft}},
    });
}

// Splits the space below the tool row at x. The orders grid ends at x - 1 and the fills grid
// starts one pixel past the bar, so neither touches the splitter.
void CTradeReportSideBySideLayoutStyle::Arrange(CRect& rc) {
    CTradeReportCore* core = GetCore();
    const int top = rc.top;
    ArrangeRow(0, rc, kToolHeight);
    m_rcTool = CRect(rc.left, top, rc.right, rc.top);
    int x;
    if (m_bRatioKnown) {
        // A position taken over from a wider window is pulled back so that the bar still fits
        // inside rc. The inner max keeps the bounds in order when rc is narrower than the bar.
        x = std::clamp(static_cast<int>(m_rcSplitter.left), static_cast<int>(rc.left),
                       std::max(static_cast<int>(rc.left), static_cast<int>(rc.right) - kSplitter));
    } else {
        x = rc.left + (rc.Width() - kSplitter) / 2;
        if (x <= 0)
            x = 0;
    }
    m_rcSplitter = CRect(x, rc.top, x + kSplitter, rc.bottom);
    m_rcOrders = CRect(rc.left, rc.top, x - 1, rc.bottom);
    m_rcFills = CRect(x + kSplitter + 1, rc.top, rc.right, rc.bottom);
    MoveGrid(core->GetOrdersGrid(), m_rcOrders);
    MoveGrid(core->GetFillsGrid(), m_rcFills);
    rc.SetRectEmpty();
}

// The upright counterpart of the stacked layout's line: a bar from 300 to 304 is drawn at x 302
// over its full height.
void CTradeReportSideBySideLayoutStyle::OnPaint() {
    CWnd* host = GetOwnerWnd();
    if (!host || !host->GetSafeHwnd() || m_rcSplitter.IsRectEmpty())
        return;
    CClientDC dc(host);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    const int x = (m_rcSplitter.left + m_rcSplitter.right) / 2;
    dc.MoveTo(x, m_rcSplitter.top);
    dc.LineTo(x, m_rcSplitter.bottom);
    dc.SelectObject(old);
}

// Same capture protocol as in the stacked layout, with the left-right cursor.
BOOL CTradeReportSideBySideLayoutStyle::OnLButtonDown(UINT, CPoint pt) {
    CWnd* host = GetOwnerWnd();
    if (!host || !m_rcSplitter.PtInRect(pt))
        return FALSE;
    host->SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
}

// Without the capture it only sets the cursor. During a drag it places both grids below the tool
// area that the last Arrange recorded.
BOOL CTradeReportSideBySideLayoutStyle::OnMouseMove(UINT, CPoint pt) {
    CWnd* host = GetOwnerWnd();
    if (!host || !host->GetSafeHwnd())
        return FALSE;
    if (m_rcSplitter.PtInRect(pt))
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    if (::GetCapture() != host->GetSafeHwnd())
        return FALSE;
    CRect client;
    host->GetClientRect(&client);
    CTradeReportCore* core = GetCore();
    // The pointer can lie outside the window while the mouse is captured, so x is held between the
    // left edge and the last place where the whole bar fits.
    const int x = std::clamp(static_cast<int>(pt.x), static_cast<int>(client.left),
                             std::max(static_cast<int>(client.left), static_cast<int>(client.right) - kSplitter));
    const int t = m_rcTool.bottom;
    m_rcSplitter = CRect(x, t, x + kSplitter, client.bottom);
    m_rcOrders = CRect(client.left, t + 1, x - 1, client.bottom);
    m_rcFills = CRect(x + kSplitter + 1, t + 1, client.right, client.bottom);
    MoveGrid(core->GetOrdersGrid(), m_rcOrders);
    MoveGrid(core->GetFillsGrid(), m_rcFills);
    host->Invalidate(TRUE);
    host->UpdateWindow();
    // Marks the position as chosen, then saves it. The splitter rectangle must already hold the
    // new x, because that is what gets stored.
    m_bRatioKnown = true;
    SavePaneRatio();
    return TRUE;
}

// Works like the stacked version but across the width: 0.25 of 1000 gives x 200 + 50 = 250. The
// next Arrange uses only the left edge and rebuilds the rest of the rectangle, so the tool height
// used here need not be current.
BOOL CTradeReportSideBySideLayoutStyle::LoadPaneRatio() {
    CTradeReportModeData* mode = GetModeData();
    CWnd* host = GetOwnerWnd();
    if (!mode)
        return FALSE;
    const double r = mode->GetPaneRatioX();
    m_bRatioKnown = r > 0.0;
    if (host && host->GetSafeHwnd()) {
        CRect client;
        host->GetClientRect(&client);
        const int x = static_cast<int>(client.Width() * r);
        m_rcSplitter = CRect(x, m_rcTool.bottom, x + kSplitter, client.bottom);
    }
    return TRUE;
}

// Uses its own ratio, separate from the stacked layout's, so each layout remembers its own split.
// A client area without width stores 0.0, which loads as not known.
BOOL CTradeReportSideBySideLayoutStyle::SavePaneRatio() {
    CTradeReportModeData* mode = GetModeData();
    CWnd* host = GetOwnerWnd();
    if (!mode)
        return FALSE;
    CRect client;
    if (host && host->GetSafeHwnd())
        host->GetClientRect(&client);
    mode->SetPaneRatioX(client.Width() < 1 ? 0.0 : static_cast<double>(m_rcSplitter.left) / client.Width());
    return TRUE;
}

// Sets the columns of both grids, since the fills grid is visible in this layout. Every unlisted
// column ends up hidden, so no HideColumns call has to follow.
void CTradeReportSideBySideLayoutStyle::ShowStockColumns() {
    ShowColumns(GetCore()->GetOrdersGrid(), {2, 3, 4, 5, 6, 7, 9, 11, 12});
    ShowColumns(GetCore()->GetFillsGrid(), {2, 3, 4, 5, 6});
}

// The order is deliberate in the list itself: column 6 is shown before column 5.
void CTradeReportSideBySideLayoutStyle::ShowFutOptColumns() {
    ShowColumns(GetCore()->GetOrdersGrid(), {1, 2, 3, 4, 6, 5, 8, 10, 11});
    ShowColumns(GetCore()->GetFillsGrid(), {1, 3, 4, 5, 6});
}

// In the fills grid column 5 comes before column 4; the lists give screen order, not numeric
// order.
void CTradeReportSideBySideLayoutStyle::ShowOverseasColumns() {
    ShowColumns(GetCore()->GetOrdersGrid(), {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13});
    ShowColumns(GetCore()->GetFillsGrid(), {2, 3, 5, 4, 6, 9});
}

// Trims number cells of the orders grid only; the fills grid's records are not changed.
void CTradeReportSideBySideLayoutStyle::TrimStockNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {6, 10}, TRUE); }
void CTradeReportSideBySideLayoutStyle::TrimFutOptNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {5, 9}, TRUE); }
void CTradeReportSideBySideLayoutStyle::TrimOverseasNumbers() { TrimCells(GetCore()->GetOrdersGrid(), {8, 12}, TRUE); }
