// The option T-quote pane's column arrows (1102 to 1105) and the small
// buttons of each row: placement, clicks, mouse states and tool tips.
#include "panes/option/optionpanewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "qvstock/qvdefs.h"

#include <algorithm>

namespace {

// The commands handed to a grid's ScrollColumn. In this code 1452 goes with align mode 2 and 1453
// with align mode 1, so the grid is aligned to the end it scrolls towards.
constexpr UINT kNextColumnCmd = 1452;
constexpr UINT kPrevColumnCmd = 1453;

} // namespace

// ---- the arrow buttons ----

IMPLEMENT_DYNAMIC(COptArrowButton, CButton)

BEGIN_MESSAGE_MAP(COptArrowButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL COptArrowButton::Create(COptionPaneWnd* pane, UINT id)
{
    // The pane and the id are stored before the window is created, so they are in place for
    // messages that arrive during creation and for the first painting.
    m_pane = pane;
    m_nID = id;
    // The empty rectangle is intended: PlaceArrow gives the button its place later. BS_OWNERDRAW
    // routes the painting to DrawItem.
    return CButton::Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW | BS_CENTER,
                           CRect(0, 0, 0, 0), pane, id);
}

// The direction follows from the id alone, so the ids must keep their order: two "next" ids first,
// then the two "previous" ones.
BOOL COptArrowButton::PointsRight() const
{
    return m_nID == kNextCallId || m_nID == kNextPutId;
}

void COptArrowButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis || !dis->hDC)
        return;
    // FromHandle gives a temporary wrapper that MFC may discard later, so it is used here only and
    // not stored.
    CDC* dc = CDC::FromHandle(dis->hDC);
    Draw(dc, CRect(dis->rcItem), IsWindowEnabled());
}

void COptArrowButton::OnLButtonDown(UINT flags, CPoint point)
{
    // The base handler goes first because it captures the mouse and repaints the button; the
    // pressed frame is then drawn over that result.
    CButton::OnLButtonDown(flags, point);
    CClientDC dc(this);
    DrawFrame(&dc, TRUE);
}

void COptArrowButton::OnLButtonUp(UINT flags, CPoint point)
{
    // The base handler sends the click to the parent, so the whole scroll command runs inside this
    // call. The window may be gone when it returns, hence the handle check before any drawing.
    CButton::OnLButtonUp(flags, point);
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    DrawFrame(&dc, FALSE);
    // The press gave the button the keyboard focus; it goes back to the pane so that keys keep
    // working there.
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

BOOL COptArrowButton::OnEraseBkgnd(CDC*)
{
    // Claiming the background as erased avoids flicker, but it means the drawing has to cover the
    // whole client area.
    return TRUE;
}

// ---- creation of the arrows and the tips ----

std::unique_ptr<CToolTipCtrl> COptionPaneWnd::NewToolTipCtrl()
{
    return std::make_unique<CToolTipCtrl>();
}

// Fails only when an arrow cannot be created. The arrows must exist before AddTool, which
// registers them by their windows.
BOOL COptionPaneWnd::CreateArrowsAndTips()
{
    m_pToolTip = NewToolTipCtrl();
    if (m_pToolTip && !m_pToolTip->Create(this)) {
        // Without a tip control the pane goes on without tips.
        m_pToolTip.reset();
    }
    // The index gives the id: 0 is next call, 1 next put, 2 previous call and 3 previous put. The
    // placing code below relies on the same order.
    for (int i = 0; i < 4; ++i)
        if (!m_btnArrow[i].Create(this, COptArrowButton::kNextCallId + static_cast<UINT>(i)))
            return FALSE;
    if (m_pToolTip) {
        m_pToolTip->Activate(TRUE);
        CString next, prev;
        next.LoadString(43406);
        prev.LoadString(43405);
        // Arrows 0 and 1 get the "next" text, 2 and 3 the "previous" one.
        for (int i = 0; i < 4; ++i)
            m_pToolTip->AddTool(&m_btnArrow[i], i < 2 ? next.GetString() : prev.GetString());
        CString month;
        month.LoadString(m_nType == 2 ? 43404 : 43403);
        m_pToolTip->AddTool(&m_cbMonth, month.GetString());
    }
    // The buttons are created with WS_VISIBLE, so they are hidden here until PlaceArrowButtons
    // finds that there is something to scroll to.
    for (COptArrowButton& b : m_btnArrow)
        b.ShowWindow(SW_HIDE);
    return TRUE;
}

// ---- column arrows ----

void COptionPaneWnd::ShowArrow(int i, BOOL show)
{
    COptArrowButton& b = m_btnArrow[i];
    if (!b.GetSafeHwnd())
        return;
    if (show) {
        b.EnableWindow(TRUE);
        b.ShowWindow(SW_SHOW);
    } else {
        b.ShowWindow(SW_HIDE);
    }
}

// A "next" arrow stands at the right end of its header cell (not left of
// `minLeft`, and never less than 16 pixels into the cell), a "previous"
// arrow at the left end; an empty cell hides the arrow.
void COptionPaneWnd::PlaceArrow(int i, const CRect& cell, BOOL next, int minLeft)
{
    COptArrowButton& b = m_btnArrow[i];
    if (!b.GetSafeHwnd())
        return;
    // A cell narrower than one arrow is treated like an empty one.
    if (cell.IsRectEmpty() || cell.Width() < kArrowWidth) {
        ShowArrow(i, FALSE);
        return;
    }
    int x = cell.left;
    if (next) {
        // With a 16 pixel arrow and a cell from 100 to 200, x is 184. A minLeft of 190 moves it to
        // 190, where it would end at 206, so the arrow is hidden. A cell from 100 to 120 gives
        // 104, raised to 116, and is hidden too: a "next" arrow needs a cell at least 32 pixels
        // wide, which leaves room for the "previous" one.
        x = std::max(cell.right - kArrowWidth, minLeft);
        x = std::max(x, cell.left + kArrowWidth);
        if (x + kArrowWidth > cell.right) {
            ShowArrow(i, FALSE);
            return;
        }
    }
    // Moved without repainting; the Invalidate after ShowArrow asks for a single painting in the
    // new place.
    b.MoveWindow(x, cell.top, kArrowWidth, cell.Height(), FALSE);
    ShowArrow(i, TRUE);
    b.Invalidate(FALSE);
}

// Keeps the mode in the settings and in both grids together. Code that aligns one grid alone calls
// SetAlignMode on that grid and leaves the settings as they are.
void COptionPaneWnd::SetGridsAlign(int mode)
{
    if (COptionModeData* s = GetSettings())
        s->SetGridAlign(mode);
    m_gridCall.SetAlignMode(mode);
    m_gridPut.SetAlignMode(mode);
}

// Does nothing outside show types 1 to 3. In a one-sided view PlaceArrow hides the arrow whose
// header cell is empty.
void COptionPaneWnd::PlaceLeftArrows()
{
    if (m_nShowType < 1 || m_nShowType > 3)
        return;
    PlaceArrow(2, m_rcCallHeader, FALSE, 0);
    PlaceArrow(3, m_rcPutHeader, FALSE, 0);
}

// Works out which arrows are needed from the columns the grids show at this moment, so it has to
// run again after every scroll or change of layout. An arrow is hidden when the outermost column
// on its side is already fully shown.
void COptionPaneWnd::PlaceArrowButtons()
{
    // The first arrow's window stands for all four, which are created together.
    if (!m_btnArrow[0].GetSafeHwnd())
        return;
    if (m_nShowType == 4) {
        PlaceSpreadArrowButtons();
        return;
    }
    const int columns = m_gridPut.GetColumnCount();
    const int callColumns = m_gridCall.GetColumnCount();
    if (m_nShowType == 1 && m_bArbitrage && !m_bTransposed) {
        // Each side scrolls by itself: the call grid by 1102 and 1104, the
        // put grid (with the arbitrage columns) by 1103 and 1105.
        if (callColumns == 0 || columns == 0) {
            for (int i = 0; i < 4; ++i)
                ShowArrow(i, FALSE);
            return;
        }
        m_nCallFirstShownCol = m_gridCall.GetFirstShownColumn();
        m_nCallLastShownCol = m_gridCall.GetLastShownColumn();
        m_nFirstShownCol = m_gridPut.GetFirstShownColumn();
        m_nLastShownCol = m_gridPut.GetLastShownColumn();
        // The test is for fully shown, not merely visible: a last column that is cut off still
        // needs its "next" arrow.
        if (m_gridCall.IsColumnFullyShown(callColumns - 1))
            ShowArrow(0, FALSE);
        else
            PlaceArrow(0, m_rcCallHeader, TRUE, 0);
        if (m_gridPut.IsColumnFullyShown(columns - 1))
            ShowArrow(1, FALSE);
        else
            PlaceArrow(1, m_rcPutHeader, TRUE, 0);
        // Both conditions count: column 0 may be the first one shown and still be partly cut off.
        // Back at the start, the grid returns to align mode 1, since an earlier "next" left it at
        // 2.
        if (m_nCallFirstShownCol == 0 && m_gridCall.IsColumnFullyShown(0)) {
            ShowArrow(2, FALSE);
            m_gridCall.SetAlignMode(1);
        } else {
            PlaceArrow(2, m_rcCallHeader, FALSE, 0);
        }
        if (m_nFirstShownCol == 0 && m_gridPut.IsColumnFullyShown(0)) {
            ShowArrow(3, FALSE);
            COptionModeData* s = GetSettings();
            // The put grid takes the stored mode here, or 1 without settings, while the call grid
            // above is set to 1 outright.
            m_gridPut.SetAlignMode(s ? s->GetGridAlign() : 1);
        } else {
            PlaceArrow(3, m_rcPutHeader, FALSE, 0);
        }
        return;
    }
    // One grid governs all four: the put grid when only puts are shown.
    COptionQuoteGridWnd& grid = m_nShowType == 3 ? m_gridPut : m_gridCall;
    // Both header cells are judged by this one grid's columns, so the call and put arrows appear
    // and vanish in pairs.
    const int count = grid.GetColumnCount();
    if (count == 0) {
        for (int i = 0; i < 4; ++i)
            ShowArrow(i, FALSE);
        return;
    }
    m_nFirstShownCol = grid.GetFirstShownColumn();
    m_nLastShownCol = grid.GetLastShownColumn();
    if (grid.IsColumnFullyShown(count - 1)) {
        ShowArrow(0, FALSE);
        ShowArrow(1, FALSE);
    } else {
        // With one side shown, the arrow keeps clear of the side combo.
        int minLeft = 0;
        CQVCustomizeComboBox& side = m_nShowType == 3 ? m_cbPutSide : m_cbCallSide;
        if ((m_nShowType == 2 || m_nShowType == 3) && side.GetSafeHwnd() && (side.GetStyle() & WS_VISIBLE)) {
            CRect r;
            // The combo's rectangle comes in screen coordinates and PlaceArrow works in the
            // pane's, so it is converted before its right edge becomes the limit.
            side.GetWindowRect(&r);
            ScreenToClient(&r);
            minLeft = r.right;
        }
        PlaceArrow(0, m_rcCallHeader, TRUE, minLeft);
        PlaceArrow(1, m_rcPutHeader, TRUE, minLeft);
    }
    // At the first column both grids and the settings go back to align mode 1, even after a scroll
    // that has just set mode 2.
    if (m_nFirstShownCol == 0 && grid.IsColumnFullyShown(0)) {
        ShowArrow(2, FALSE);
        ShowArrow(3, FALSE);
        SetGridsAlign(1);
    } else {
        PlaceLeftArrows();
    }
}

void COptionPaneWnd::ScrollColumnsPrev(BOOL thenRefresh)
{
    ScrollBothGrids(1, kPrevColumnCmd, thenRefresh);
}

void COptionPaneWnd::ScrollColumnsNext(BOOL thenRefresh)
{
    ScrollBothGrids(2, kNextColumnCmd, thenRefresh);
}

// Both grids one column back or on, aligned to that end; the call grid's
// scroll column is kept as "FirstCol".
void COptionPaneWnd::ScrollBothGrids(int align, UINT command, BOOL thenRefresh)
{
    // The mode is set before the scroll command so that the grids move with the new alignment.
    SetGridsAlign(align);
    m_gridCall.ScrollColumn(command);
    m_gridPut.ScrollColumn(command);
    // Read after the scroll, so the settings hold the column reached and not the one left.
    if (COptionModeData* s = GetSettings())
        s->SetFirstCol(m_gridCall.GetScrollColumn());
    PlaceArrowButtons();
    SetPageModified(2, 0, 0);
    if (thenRefresh)
        RefreshAll();
}

// Handles the clicks of all four arrows. The view is tested in a fixed order: spread, transposed,
// arbitrage with both sides, and last the plain view, where both grids move together whichever
// side's arrow was pressed.
void COptionPaneWnd::OnScrollColumns(UINT id)
{
    const BOOL next = id == COptArrowButton::kNextCallId || id == COptArrowButton::kNextPutId;
    if (m_nShowType == 4) {
        // The spread grid pages its own columns with its two arrows, aligned
        // to the end it scrolls towards.
        if (id != COptArrowButton::kNextCallId && id != COptArrowButton::kPrevCallId)
            return;
        m_gridSpread.SetAlignMode(next ? 2 : 1);
        m_gridSpread.ScrollColumn(next ? kNextColumnCmd : kPrevColumnCmd);
        PlaceSpreadArrowButtons();
        SetPageModified(2, 0, 0);
        if (m_gridSpread.GetSafeHwnd())
            m_gridSpread.Invalidate(FALSE);
        return;
    }
    if (m_bTransposed) {
        ScrollTransposedColumns(next);
        return;
    }
    if (m_nShowType == 1 && m_bArbitrage) {
        const BOOL call = id == COptArrowButton::kNextCallId || id == COptArrowButton::kPrevCallId;
        // Only the grid of the pressed side moves. A "previous" click on the put side, for
        // instance, sends 1453 to the put grid with align mode 1 and leaves the call grid and
        // "FirstCol" untouched.
        COptionQuoteGridWnd& grid = call ? m_gridCall : m_gridPut;
        grid.SetAlignMode(next ? 2 : 1);
        grid.ScrollColumn(next ? kNextColumnCmd : kPrevColumnCmd);
        if (call)
            if (COptionModeData* s = GetSettings())
                s->SetFirstCol(m_gridCall.GetScrollColumn());
        PlaceArrowButtons();
        SetPageModified(2, 0, 0);
        grid.Invalidate(FALSE);
        return;
    }
    if (next)
        ScrollColumnsNext(TRUE);
    else
        ScrollColumnsPrev(TRUE);
}

// ---- row buttons ----

int COptionPaneWnd::GetRowButtonWidth() const
{
    CFontRef* text = GetTextFont();
    // One wide character plus 2 pixels, or 14 + 2 = 16 without a font.
    return (text ? text->CalcTextSizeCached(nullptr, "國").cx : 14) + 2;
}

void COptionPaneWnd::RebuildRowButtons()
{
    // The middle cells are rebuilt first because the button rectangles are cut out of them.
    RebuildMiddleCells();
    m_arrCallButtons.clear();
    m_arrPutButtons.clear();
    // Transposed, the headers of the months stand for the buttons.
    if (!m_pRowSet || m_rcMiddle.IsRectEmpty() || m_bTransposed)
        return;
    const int w = GetRowButtonWidth();
    const int rows = GetVisibleRowCount();
    for (int i = 0; i < rows; ++i) {
        const CRect cell = MiddleCellRect(i);
        COptRowButton call, put;
        // The id carries side and visible row: row 3 gives 103 for the call and 203 for the put.
        // UpdateRowTips reverses this, and OnRowButton accepts 100 to 299.
        call.nID = 100 + i;
        call.bCallSide = TRUE;
        put.nID = 200 + i;
        if (m_nShowType == 1) {
            // With both sides shown, the call button takes the left edge of the cell and the put
            // button the right one. The one-sided views have a single button at the right edge.
            call.rc = CRect(cell.left, cell.top, cell.left + w, cell.bottom);
            put.rc = CRect(cell.right - w, cell.top, cell.right, cell.bottom);
            m_arrCallButtons.push_back(call);
            m_arrPutButtons.push_back(put);
        } else if (m_nShowType == 2) {
            call.rc = CRect(cell.right - w, cell.top, cell.right, cell.bottom);
            m_arrCallButtons.push_back(call);
        } else if (m_nShowType == 3) {
            put.rc = CRect(cell.right - w, cell.top, cell.right, cell.bottom);
            m_arrPutButtons.push_back(put);
        }
    }
    // A hot or pressed button that no longer exists is let go.
    COptRowButton found;
    // The centre of the old rectangle is tested against the new lists. The button survives only if
    // the same id still lies there, so a change of row height or view drops the state.
    if ((m_bHotButton || m_bPressedButton) &&
        !(HitTestRowButton(m_hotButton.rc.CenterPoint(), &found) && found.nID == m_hotButton.nID)) {
        m_bHotButton = FALSE;
        m_bPressedButton = FALSE;
    }
}

BOOL COptionPaneWnd::HitTestRowButton(CPoint point, COptRowButton* out) const
{
    // The lists can differ in length, as a one-sided view fills only one, so the loop runs to the
    // longer and skips the shorter.
    const size_t n = std::max(m_arrCallButtons.size(), m_arrPutButtons.size());
    for (size_t i = 0; i < n; ++i) {
        for (const auto* list : {&m_arrCallButtons, &m_arrPutButtons}) {
            if (i >= list->size())
                continue;
            const COptRowButton& b = (*list)[i];
            if (b.nID >= 0 && b.rc.PtInRect(point)) {
                if (out)
                    *out = b;
                return TRUE;
            }
        }
    }
    return FALSE;
}

void COptionPaneWnd::InvalidateButton(const COptRowButton& button)
{
    if (GetSafeHwnd() && !button.rc.IsRectEmpty())
        InvalidateRect(&button.rc, FALSE);
}

void COptionPaneWnd::SendRowButtonCommand()
{
    // Sent, not posted: OnRowButton has finished before this returns.
    if (m_hotButton.nID >= 100)
        SendMessage(WM_COMMAND, static_cast<WPARAM>(m_hotButton.nID), 0);
}

void COptionPaneWnd::SendRowButtonDblClk()
{
    if (m_hotButton.nID >= 100)
        SendMessage(kRowOpenMsg, static_cast<WPARAM>(m_hotButton.nID), 0);
}

// A row button pressed: the row's contracts are announced to the page's
// linked panes, kept as the settings' "CallProdID" and "PutProdID" and
// shown in the quote panel.
void COptionPaneWnd::OnRowButton(UINT id)
{
    // The upper bound 299 closes the put range, 200 to 299.
    if (!m_pRowSet || id < 100 || id > 299)
        return;
    // A press comes as the command this pane sends itself; the same ids
    // routed down from the frame are other windows' commands (the side
    // pane's indicator groups 100 and 200 among them).
    const MSG* msg = GetCurrentMessage();
    if (!msg || msg->message != WM_COMMAND || msg->hwnd != m_hWnd)
        return;
    const BOOL callButton = id < 200;
    const int row = ButtonDataRow(static_cast<int>(id));
    if (row < 0)
        return;
    // A contract counts only with a valid index, a symbol and no placeholder mark; the null test
    // comes first so that the rest may read it.
    auto usable = [](COptContract* c) { return c && c->nIndex >= 0 && !c->IsPlaceholder() && c->szSymbolID[0]; };
    COptContract* call = nullptr;
    COptContract* put = nullptr;
    // Show type 1 fetches both contracts of the row, type 2 only the call. In type 3 the button
    // decides which one is fetched.
    if (callButton || m_nShowType == 1 || m_nShowType == 2)
        call = GetContract(row, TRUE);
    if (m_nShowType == 1 || (!callButton && m_nShowType == 3))
        put = GetContract(row, FALSE);
    COptContract* announced = callButton ? call : put;
    // In the calls-only view a put id such as 203 has no put contract fetched, so the call is
    // announced in its place.
    if (!callButton && (m_nShowType == 2 || m_nShowType == 3) && !usable(put))
        announced = call;
    if (usable(announced))
        NotifyPageSymbol(CString(announced->szSymbolID), FALSE, TRUE, CString(), 0);
    // A side without a usable contract yields an empty string, which also replaces the id stored
    // by an earlier press.
    const CString callId = usable(call) ? CString(call->szSymbolID) : CString();
    const CString putId = usable(put) ? CString(put->szSymbolID) : CString();
    if (COptionModeData* s = GetSettings()) {
        s->SetCallProdID(callId);
        s->SetPutProdID(putId);
    }
    ShowContractsInQuotePanel(callId, putId);
    SetFocus();
}

// ---- mouse ----

void COptionPaneWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // The name of the index or the futures in the title goes to the
    // linked panes.
    if (!HitTestName(point).IsRectEmpty()) {
        // HitTestName has just set m_nHotName, so the symbol belongs to the name under this very
        // point.
        const CString titleSymbol = TitleNameSymbol(m_nHotName);
        if (m_poolMain.GetPoolStockKey(titleSymbol.GetString())) {
            m_nCellMenuID = 500;
            m_strCellMenuSymbol = titleSymbol;
            NotifyPageSymbol(titleSymbol, FALSE, TRUE, CString(), -1);
        }
    }
    CRect cell;
    if (HitTestMiddleCell(point, &cell)) {
        // Invalidated before and after the change, so the old cell loses its pressed look and the
        // new one gains it.
        InvalidateCell(m_rcPressedCell);
        m_rcPressedCell = cell;
        m_bPressedCell = TRUE;
        InvalidateCell(m_rcPressedCell);
    } else {
        m_bPressedCell = FALSE;
    }
    COptRowButton hit;
    if (HitTestRowButton(point, &hit)) {
        InvalidateButton(m_hotButton);
        m_hotButton = hit;
        m_bPressedButton = TRUE;
        InvalidateButton(m_hotButton);
    } else {
        m_bPressedButton = FALSE;
    }
    // With the capture the pane also receives moves and the release outside its window, which both
    // the splitter drag and the pressed states need.
    SetCapture();
    if (IsSplitterShown()) {
        if (!m_rcSplitter.IsRectEmpty() && m_rcSplitter.PtInRect(point)) {
            CClientDC dc(this);
            // Draws the track once; EndSplitterDrag makes the same call again to remove it, so the
            // two have to stay paired.
            DrawSplitterTrack(&dc);
            m_bMouseDown = TRUE;
            m_bDragging = FALSE;
        }
        UpdateSplitterCursor(point.x, point.y);
    }
    CPaneWnd::OnLButtonDown(flags, point);
}

void COptionPaneWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_bPressedCell && !m_rcPressedCell.IsRectEmpty()) {
        // The panel follows the row only when the release is still on a cell.
        CRect cell;
        // Any middle cell will do, not just the pressed one, whereas the button below has to be
        // the same.
        const BOOL onCell = HitTestMiddleCell(point, &cell);
        m_bPressedCell = FALSE;
        InvalidateCell(m_rcPressedCell);
        if (m_bShowQuote && onCell)
            OnMiddleCellClicked();
    }
    if (m_bPressedButton && !m_hotButton.rc.IsRectEmpty()) {
        COptRowButton hit;
        // The command goes out only when the release is still on the button.
        const BOOL onButton = HitTestRowButton(point, &hit) && hit.nID == m_hotButton.nID;
        // Cleared before the command is sent, so its handler, which runs inside that call, already
        // finds the button released.
        m_bPressedButton = FALSE;
        InvalidateButton(m_hotButton);
        if (onButton)
            SendRowButtonCommand();
    }
    if (IsSplitterShown() && m_bMouseDown)
        EndSplitterDrag();
    // Cleared here as well, for the case that the splitter was hidden while the button was down.
    m_bMouseDown = FALSE;
    m_bDragging = FALSE;
    CPaneWnd::OnLButtonUp(flags, point);
}

void COptionPaneWnd::EndSplitterDrag()
{
    CClientDC dc(this);
    DrawSplitterTrack(&dc);   // the track goes
    // Read before the flags are cleared. A press without a move leaves m_bDragging FALSE, and then
    // nothing is stored or laid out again.
    const BOOL moved = m_bDragging;
    m_bMouseDown = FALSE;
    m_bDragging = FALSE;
    if (!moved)
        return;
    m_bMenuOpen = FALSE;
    if (COptionModeData* s = GetSettings())
        s->SetSeparator(m_rcSplitter);
    // The layout comes first because the rows subscribed next are those visible at the new size.
    Layout();
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(FALSE, FALSE);
    RefreshAll();
    // The windows the band crossed are repainted in the new places.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void COptionPaneWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A title name opens its symbol's page.
    const CString titleSymbol = HitTestName(point).IsRectEmpty() ? CString() : TitleNameSymbol(m_nHotName);
    if (CStockKey* key = titleSymbol.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(titleSymbol.GetString()))
        RequestMainFrameAction(51, BuildSymbolText(key, nullptr, FALSE));
    COptRowButton hit;
    if (HitTestRowButton(point, &hit)) {
        // The second press of a double click arrives here and not in OnLButtonDown, so
        // m_bPressedButton is not set and its release sends no further row command.
        m_hotButton = hit;
        SendRowButtonDblClk();
        InvalidateButton(m_hotButton);
    }
    CPaneWnd::OnLButtonDblClk(flags, point);
}

void COptionPaneWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Windows reports a leave once per request. OnMouseLeave clears the flag and the next move
    // asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTrackingLeave = ::TrackMouseEvent(&tme);
    }
    // The title name under the mouse is underlined.
    const int oldHot = m_nHotName;
    // The old name and its rectangle are read first, because HitTestName overwrites both.
    const CRect oldName = GetHotNameRect();
    const CRect name = HitTestName(point);
    if (!name.IsRectEmpty()) {
        m_nCellMenuID = 500;
        if (name != oldName || m_nHotName != oldHot) {
            if (!oldName.IsRectEmpty())
                InvalidateRect(&oldName, TRUE);
            InvalidateRect(&name, TRUE);
        }
    } else {
        // Needed because HitTestName leaves m_nHotName set when the point is in a strip but beside
        // its name.
        m_nHotName = 0;
        if (!oldName.IsRectEmpty() && oldHot != 0)
            InvalidateRect(&m_rcTitle, FALSE);
    }
    CRect cell;
    if (HitTestMiddleCell(point, &cell)) {
        if (cell != m_rcHotCell || !m_bHotCell) {
            if (m_bHotCell)
                InvalidateCell(m_rcHotCell);
            m_rcHotCell = cell;
            m_bHotCell = TRUE;
            InvalidateCell(m_rcHotCell);
        }
    } else if (m_bHotCell) {
        m_bHotCell = FALSE;
        InvalidateCell(m_rcHotCell);
    }
    COptRowButton hit;
    if (HitTestRowButton(point, &hit)) {
        // The flag is tested too, so returning to a held button lights it again although its
        // rectangle is unchanged.
        if (hit.rc != m_hotButton.rc || !m_bHotButton) {
            InvalidateButton(m_hotButton);
            // While a button is held down, the held button stays the one
            // its release may press.
            if (!m_bPressedButton)
                m_hotButton = hit;
            // If 103 is held and the mouse moves onto 203, m_hotButton stays 103 and the hot flag
            // goes off; back on 103 it comes on again.
            m_bHotButton = hit.nID == m_hotButton.nID;
            InvalidateButton(hit);
        }
    } else if (m_bHotButton) {
        m_bHotButton = FALSE;
        InvalidateButton(m_hotButton);
    }
    if (IsSplitterShown()) {
        if (m_bMouseDown && !(flags & MK_LBUTTON)) {
            // The release never came (the capture was taken away): the drag
            // ends here, so that painting is not held on.
            EndSplitterDrag();
        } else if (m_bMouseDown) {
            // The first move with the button down turns the press into a drag, which
            // EndSplitterDrag then treats as a real change.
            m_bDragging = TRUE;
            DragSplitter(point.y);
        }
        UpdateSplitterCursor(point.x, point.y);
    }
    CPaneWnd::OnMouseMove(flags, point);
}

void COptionPaneWnd::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    if (m_nHotName != 0) {
        m_nHotName = 0;
        // The name rectangles go with the hot name, so no later hit or painting uses an old one.
        m_rcSpotName.SetRectEmpty();
        m_rcFuturesName.SetRectEmpty();
        InvalidateRect(&m_rcTitle, FALSE);
    }
    if (m_bHotCell) {
        m_bHotCell = FALSE;
        InvalidateCell(m_rcHotCell);
    }
    if (m_bHotButton) {
        m_bHotButton = FALSE;
        InvalidateButton(m_hotButton);
    }
}

// ---- the title names ----

int COptionPaneWnd::HitTestTitleName(int x, int y) const
{
    // Tests the whole strips, not the text: 1 is the spot strip, 2 the futures strip, 0 neither.
    // HitTestName narrows this to the name itself.
    const CPoint point(x, y);
    if (!m_rcSpotQuote.IsRectEmpty() && m_rcSpotQuote.PtInRect(point))
        return 1;
    if (!m_rcFuturesQuote.IsRectEmpty() && m_rcFuturesQuote.PtInRect(point))
        return 2;
    return 0;
}

CString COptionPaneWnd::TitleNameSymbol(int name) const
{
    // The futures strip shows the arbitrage futures while those columns are on.
    if (name == 1)
        return m_strSpotID;
    if (name == 2)
        return m_bArbitrage && !m_strArbFutures.IsEmpty() ? m_strArbFutures : m_strFuturesID;
    return CString();
}

// Changes state as well as testing: it sets m_nHotName and both name rectangles. An empty result
// means no name was hit even if m_nHotName is not 0, so callers check the rectangle first.
CRect COptionPaneWnd::HitTestName(CPoint point)
{
    m_nHotName = HitTestTitleName(point.x, point.y);
    m_rcSpotName.SetRectEmpty();
    m_rcFuturesName.SetRectEmpty();
    const CString id = TitleNameSymbol(m_nHotName);
    CStockKey* key = id.IsEmpty() ? nullptr : m_poolMain.GetPoolStockKey(id.GetString());
    COptionModeData* s = GetSettings();
    CFontRef* font = s ? s->GetLargerFont(0) : nullptr;
    if (!key || !font)
        return CRect();
    // From the strip's left edge over the whole name, which is drawn 4 pixels
    // into its strip, and its underline; a point beside the name is on no name.
    const CRect& strip = m_nHotName == 1 ? m_rcSpotQuote : m_rcFuturesQuote;
    const int width = font->CalcTextSizeCached(nullptr, key->GetName()).cx;
    // A strip starting at 10 with a name 50 pixels wide gives a right edge of 10 + 4 + 50 + 1 =
    // 65, cut at the strip's end. PtInRect leaves the right edge out, so 64 is the last pixel that
    // hits.
    CRect name(strip.left, strip.top, std::min(strip.right, strip.left + 4 + width + 1), strip.bottom);
    if (!name.PtInRect(point))
        return CRect();
    (m_nHotName == 1 ? m_rcSpotName : m_rcFuturesName) = name;
    return name;
}

HBRUSH COptionPaneWnd::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    CColorSet* scheme = GetColorSet();
    if (dc) {
        dc->SetBkMode(TRANSPARENT);
        if (scheme)
            dc->SetTextColor(scheme->GetColor(21));
    }
    const COLORREF back = scheme ? scheme->GetColor(20) : RGB(0, 0, 0);
    // The brush is kept between calls and made anew only when the scheme's colour changes. The
    // pane owns it, so whoever receives the handle must not delete it.
    if (!m_brBack.GetSafeHandle() || back != m_crBrushBack) {
        m_brBack.DeleteObject();
        m_brBack.CreateSolidBrush(back);
        m_crBrushBack = back;
    }
    return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// ---- tool tips of the rows ----

CString COptionPaneWnd::RowTipText(COptContract* contract)
{
    if (!contract || !contract->szSymbolID[0] || contract->IsPlaceholder())
        return CString();
    CString id(contract->szSymbolID);
    CString name;
    if (CStockKey* key = m_poolContracts.GetPoolStockKey(contract->szSymbolID))
        name = key->GetName();
    // A name of blanks only counts as no name, and the tip then shows the symbol alone.
    name.Trim();
    if (name.IsEmpty())
        return id;
    CString text;
    text.Format("%s, %s", id.GetString(), name.GetString());
    return text;
}

void COptionPaneWnd::UpdateRowTips()
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    // The tips of the last round go first, on both sides and before the early return, so that
    // switching to the spread or transposed view leaves none behind.
    for (int i = 0; i < m_nRowTipCount; ++i) {
        m_pToolTip->DelTool(this, static_cast<UINT_PTR>(100 + i));
        m_pToolTip->DelTool(this, static_cast<UINT_PTR>(200 + i));
    }
    m_nRowTipCount = 0;
    if (!m_pRowSet || m_nShowType == 4 || m_bTransposed)
        return;
    const int top = GetTopRow();
    int count = 0;
    for (const auto* list : {&m_arrCallButtons, &m_arrPutButtons}) {
        for (const COptRowButton& b : *list) {
            if (b.nID < 0)
                continue;
            // Undoes the id: 205 is visible row 5, and the top row is added to reach the data row.
            const int visible = b.nID - (b.bCallSide ? 100 : 200);
            // The put buttons of the calls-only view name the calls.
            const BOOL call = b.bCallSide || m_nShowType == 2;
            const CString text = RowTipText(GetContract(top + visible, call));
            if (!text.IsEmpty())
                m_pToolTip->AddTool(this, text.GetString(), &b.rc, static_cast<UINT_PTR>(b.nID));
            // Counts up to the highest row seen, including rows without a text. With buttons 100
            // to 109 the count is 10, and the next round deletes 100 to 109 and 200 to 209.
            count = std::max(count, visible + 1);
        }
    }
    m_nRowTipCount = count;
}
