// The Hong Kong broker queue window (kind 8 of the Hong Kong page).
#include "panes/tick/hk/tickhkbroker.h"

#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "panes/tick/pane/tickmodedata.h"
#include "resources/strings.h"
#include "win32/ctrl.h"
#include "win32/encoding.h"
#include "win32/icon.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// Shows the brokers waiting on the bid and ask sides, either as a grid of numbers or as a list of
// numbers with names. A size or mode change runs Relayout, which counts rows and columns, places
// the cells and then fits the scroll bar and the menu button. New data just sets a flag, and the
// next paint refits the bar before drawing. Grid painting also records a tip for each drawn cell
// that has a name, and the tooltip handlers later find these by rectangle and by id, so what can
// be hovered depends on what was last painted.
IMPLEMENT_DYNCREATE(CTickHKBrokerWnd, CTickBATableHKDataWnd)

BEGIN_MESSAGE_MAP(CTickHKBrokerWnd, CTickBATableHKDataWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(CTickHKBrokerWnd::kButtonId, OnModeButton)
    ON_COMMAND_RANGE(CTickHKBrokerWnd::kCmdGrid, CTickHKBrokerWnd::kCmdList, OnModeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CTickHKBrokerWnd::kCmdGrid, CTickHKBrokerWnd::kCmdList, OnUpdateModeCommand)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
END_MESSAGE_MAP()

CTickHKBrokerWnd::CTickHKBrokerWnd() { EnableToolTips(TRUE); }

CTickHKBrokerWnd::~CTickHKBrokerWnd() {
    // The tooltip window is destroyed explicitly, while its wrapper object still exists.
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
    for (HICON& icon : m_icons)
        if (icon) {
            ::DestroyIcon(icon);
            icon = nullptr;
        }
}

// ---- rules ----

void CTickHKBrokerWnd::CountRowsFor(int top, int bottom, int h, int t, int& rows, int& gap) {
    // The gap is reset even when the method leaves early, but the row count then keeps its former
    // value.
    gap = 0;
    if (top + t > bottom || h <= 0) return;
    const int usable = bottom - 24 - (top + t);
    // Spare height is spread over the rows once more than kRows would fit. If kRows were 20, with
    // 380 usable pixels and 15-pixel lines, 25 would fit, so the gap is (380 - 300) / 20 = 4 and
    // 380 / 19 gives 20 rows.
    if (usable / h > kRows) {
        gap = (usable - kRows * h) / kRows;
        h += gap;
    }
    rows = std::clamp(usable / h, 0, kRows);
}

int CTickHKBrokerWnd::ScrollLengthFor(int n, int rows, int columns, int mode) {
    if (mode == kModeList) return n;
    const int p = rows * columns;
    if (p <= 0) return n;
    // Gives the length of the stretch of entries that one grid column scrolls through. For 50
    // entries in 10 rows and 3 columns it is 10 * 1 + min(20, 10) = 20, so the columns start at
    // entries 0, 20 and 40 and together reach the end.
    return rows * (n / p) + std::min(n % p, rows);
}

BOOL CTickHKBrokerWnd::IsTipShown(int side, const CString& text) {
    // The letter s with a minus on the bid side, or with a plus on the ask side, marks an entry
    // without a tip. "-1s" is refused for side 0 but accepted for side 1; a side other than these
    // two gets no tip.
    const bool separator = text.Find('s') >= 0;
    if (side == 0) return separator && text.Find('-') >= 0 ? FALSE : TRUE;
    if (side == 1) return separator && text.Find('+') >= 0 ? FALSE : TRUE;
    return FALSE;
}

BOOL CTickHKBrokerWnd::NeedsScrollBar() {
    // One bar moves both sides, so the longer list decides.
    const int n = static_cast<int>(std::max(m_bidTexts.size(), m_askTexts.size()));
    // Not a pure query: a row or column count of 0 is raised to 1 here, and the answer is then no.
    // Layout code that divides by the column count relies on this.
    if (m_rows == 0 || m_columns == 0) {
        if (m_rows == 0) m_rows = 1;
        if (m_columns == 0) m_columns = 1;
        return FALSE;
    }
    return m_mode == kModeGrid ? m_rows * m_columns < n : m_rows < n;
}

int CTickHKBrokerWnd::GetScrollLength() {
    const int n = static_cast<int>(std::max(m_bidTexts.size(), m_askTexts.size()));
    return ScrollLengthFor(n, m_rows, m_columns, m_mode);
}

// ---- layout ----

int CTickHKBrokerWnd::DigitLine(CDC* pDC) { return std::max(GetLineHeight(pDC, 1, FALSE, FALSE), 0); }
int CTickHKBrokerWnd::TextLine(CDC* pDC) { return std::max(GetLineHeight(pDC, 0, FALSE, FALSE), 0); }

void CTickHKBrokerWnd::LayoutHeader(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.DeflateRect(3, 3, 1, 3);
    // Keeps room for the 16-pixel menu button and one pixel beside it.
    area.right -= 16 + 1;
    // The middle is computed before the bar is taken off, so a scroll bar narrows the ask label
    // and leaves the bid label alone. For a client width of 220 the bid runs from 3 to 99 and the
    // ask from 105 to 202, or to 186 with the bar.
    const int usableRight = area.right - (NeedsScrollBar() ? 16 : 0);
    const int bottom = std::min<int>(area.top + TextLine(pDC), area.bottom);
    const int mid = area.left + area.Width() / 2;
    m_bidLabel = CRect(area.left, area.top, mid - 3, bottom);
    m_askLabel = CRect(mid + 3, area.top, usableRight, bottom);
}

void CTickHKBrokerWnd::CountRows(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CountRowsFor(client.top, client.bottom, DigitLine(pDC), TextLine(pDC), m_rows, m_rowGap);
}

void CTickHKBrokerWnd::CountColumns(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    if (!digit || !pDC) return;
    CFont* old = pDC->SelectObject(digit->GetFont());
    // A column is four digits plus 5 pixels wide. If measuring yields no width, the previous
    // column count is kept.
    const int w = pDC->GetTextExtent("0000").cx + 5;
    pDC->SelectObject(old);
    if (w <= 5) return;
    CRect client;
    GetClientRect(&client);
    // Half the client width belongs to each side: at 400 pixels and a column width of 35, 200 / 35
    // gives 5 columns, subject to the kColumns limit. A very narrow window gives 0.
    m_columns = std::min((client.Width() / 2) / w, kColumns);
}

void CTickHKBrokerWnd::LayoutGridCells(CDC* pDC) {
    // Has to come before the test below, because it calls NeedsScrollBar, which turns a column
    // count of 0 into 1.
    LayoutHeader(pDC);
    if (m_columns <= 0 || m_bidLabel.right < m_bidLabel.left || m_bidLabel.bottom < m_bidLabel.top) return;
    const int h = DigitLine(pDC) + m_rowGap;
    for (int side = 0; side < 2; ++side) {
        const CRect& label = side == 0 ? m_bidLabel : m_askLabel;
        auto& cells = side == 0 ? m_bidCells : m_askCells;
        const int w = label.Width() / m_columns;
        // The full array is filled, also past the rows and columns in use. Those extra cells are
        // not drawn and get no tip, so hovering over them shows nothing.
        for (int k = 0; k < kRows; ++k)
            for (int j = 0; j < kColumns; ++j) {
                const int left = label.left + j * w, top = label.bottom + k * h;
                cells[k][j] = CRect(left, top, left + w, top + h);
            }
    }
}

void CTickHKBrokerWnd::LayoutListCells(CDC* pDC) {
    LayoutHeader(pDC);
    if (m_bidLabel.right < m_bidLabel.left || m_bidLabel.bottom < m_bidLabel.top) return;
    const int h = DigitLine(pDC) + m_rowGap;
    for (int side = 0; side < 2; ++side) {
        const CRect& label = side == 0 ? m_bidLabel : m_askLabel;
        auto& cells = side == 0 ? m_bidCells : m_askCells;
        // A third of the label goes to the number and two thirds to the name: a width of 90 gives
        // 30 and 60.
        const int number = label.Width() / 3;
        for (int k = 0; k < kRows; ++k) {
            const int top = label.bottom + k * h;
            cells[k][0] = CRect(label.left, top, label.left + number, top + h);
            cells[k][1] = CRect(label.left + number, top, label.left + number + label.Width() * 2 / 3, top + h);
            // Clears what the grid mode left in these cells; an empty rectangle contains no point,
            // so FindCellAt cannot hit it.
            cells[k][2] = cells[k][3] = CRect();
        }
    }
}

// Rows and columns are counted first because the header width and the bar both depend on
// NeedsScrollBar, which compares them with the list length. The button comes last, as it sits
// beside the bar. The caller asks for the repaint.
void CTickHKBrokerWnd::Relayout() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CountRows(&dc);
    if (m_mode == kModeGrid) {
        CountColumns(&dc);
        LayoutGridCells(&dc);
    } else {
        // The list has a number and a name column; a count above 0 also keeps NeedsScrollBar out
        // of its zero case.
        m_columns = 2;
        LayoutListCells(&dc);
    }
    UpdateScrollBar();
    PlaceMenuButton();
}

void CTickHKBrokerWnd::UpdateScrollBar() {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    if (NeedsScrollBar()) {
        // Refitting a needed bar sends the view back to the first entry, both here and in the
        // bar's own position.
        m_firstItem = 0;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_DISABLENOSCROLL | SIF_RANGE | SIF_POS | (m_rows != 0 ? SIF_PAGE : 0);
        info.nMin = 0;
        // The range ends at the last entry, not at the last position: with length 20 and 10 rows,
        // nMax is 19 and the page size keeps the highest position at 10.
        info.nMax = std::max(GetScrollLength() - 1, 0);
        info.nPos = 0;
        info.nPage = static_cast<UINT>(std::max(m_rows, 0));
        m_scroll->SetScrollInfo(&info, TRUE);
        m_scroll->ShowWindow(SW_SHOW);
    } else {
        m_scroll->ShowWindow(SW_HIDE);
        // The hidden bar is reset too, because OnDraw takes the first entry from its position.
        m_scroll->SetScrollPos(0, TRUE);
    }
}

void CTickHKBrokerWnd::PlaceControls() {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(0, 1, 1, 1);
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->MoveWindow(r.right - 16, r.top, 16, r.Height(), TRUE);
    // A first position that leaves room for the bar; PlaceMenuButton, run later by Relayout, moves
    // the button to the edge if no bar is needed.
    if (m_button && m_button->GetSafeHwnd()) m_button->MoveWindow(r.right - 32, r.top + 2, 16, 16, TRUE);
}

void CTickHKBrokerWnd::PlaceMenuButton() {
    if (!m_button || !m_button->GetSafeHwnd()) return;
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(0, 1, 1, 1);
    const int right = NeedsScrollBar() ? r.right - 16 : r.right;
    // Remembered as well as applied, since OnModeButton opens its menu at this corner.
    m_buttonRect = CRect(right - 16, r.top + 2, right, r.top + 18);
    m_button->MoveWindow(&m_buttonRect, TRUE);
}

// ---- messages ----

int CTickHKBrokerWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // A result of -1 here or below makes the creation of the window fail.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    CColorSet* scheme = GetColorScheme();
    m_scroll = std::make_unique<CFlatScrollbar>();
    // Created without a size; PlaceControls gives it one when the first size message arrives.
    if (!m_scroll->Create(nullptr, nullptr, 0x50000300 | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                          scheme ? scheme->GetStyle() : 1))
        return -1;
    m_button = std::make_unique<CQVIconButton>();
    if (!m_button->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kButtonId))
        return -1;
    // the pictures: the first image of bitmaps 9564 (normal) and 9565 (under the mouse)
    const UINT bitmaps[2] = {kButtonBitmap, kButtonActiveBitmap};
    for (int i = 0; i < 2; ++i) {
        m_images[i] = std::make_unique<CImageList>();
        CBitmap bitmap;
        // Pixels of the colour 127, 127, 127 become the transparent part of the picture.
        if (!m_images[i]->Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1) || !bitmap.LoadBitmap(bitmaps[i]) ||
            m_images[i]->Add(&bitmap, RGB(127, 127, 127)) < 0)
            return -1;
        m_icons[i] = ImageList_GetIcon(*m_images[i], 0, 0);
    }
    const CSize size(16, 16);
    m_button->SetActiveIcon(size, m_icons[0], size, m_icons[1]);
    m_button->SetUseActiveIcon(TRUE);
    m_button->SetDisplayStyle(2, TRUE);
    m_button->SetNoFocus(TRUE);
    m_button->ShowWindow(SW_SHOW);
    try {
        m_toolTip = std::make_unique<CToolTipCtrl>();
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (!m_toolTip->Create(this)) return -1;
    EnableToolTips(TRUE);
    return 0;
}

void CTickHKBrokerWnd::OnSize(UINT type, int, int) {
    if (type == SIZE_MINIMIZED) return;
    PlaceControls();
    Relayout();
}

void CTickHKBrokerWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    m_scroll->GetScrollInfo(&info);
    const int page = static_cast<int>(info.nPage);
    int pos = info.nPos;
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // A page step is one row shorter than the page, so one row stays in view: with a page of 10 it
    // goes from 0 to 9.
    case SB_PAGEUP: pos -= page - 1; break;
    case SB_PAGEDOWN: pos += page - 1; break;
    case SB_THUMBPOSITION:
    // nTrackPos holds the full 32-bit thumb position, while the one in the scroll message has just
    // 16 bits.
    case SB_THUMBTRACK: pos = info.nTrackPos; break;
    default: break;
    }
    // The upper limit is applied first and the lower one last, so a range shorter than a page ends
    // at nMin and not below it. With nMax 19 and page 10 the highest position is 10.
    pos = std::max(std::min(pos, info.nMax - page + 1), info.nMin);
    if (pos != info.nPos) {
        m_firstItem = pos;
        m_scroll->SetScrollPos(pos, TRUE);
    }
    InvalidateRect(nullptr, TRUE);
}

void CTickHKBrokerWnd::OnModeButton() {
    CMenu menu;
    if (!menu.LoadMenu(kMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    UINT chosen = 0;
    if (popup) {
        popup->CheckMenuItem(kCmdGrid, MF_BYCOMMAND | (m_mode == kModeGrid ? MF_CHECKED : MF_UNCHECKED));
        popup->CheckMenuItem(kCmdList, MF_BYCOMMAND | (m_mode == kModeList ? MF_CHECKED : MF_UNCHECKED));
        CPoint corner(m_buttonRect.left, m_buttonRect.top);
        ClientToScreen(&corner);
        HWND self = m_hWnd;
        // TPM_RETURNCMD returns the chosen id instead of sending a command, which is why
        // OnModeCommand is called by hand at the end.
        chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, corner.x, corner.y, this);
        // Messages are handled while the menu is open and may destroy this window. The handle was
        // copied beforehand so that this test does not touch a member of an object that may be
        // gone.
        if (!::IsWindow(self)) return;
    }
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    menu.DestroyMenu();
    if (chosen == kCmdGrid || chosen == kCmdList) OnModeCommand(chosen);
}

void CTickHKBrokerWnd::OnModeCommand(UINT id) {
    m_mode = id == kCmdGrid ? kModeGrid : kModeList;
    // Both modes share the cell arrays, so the cells must be placed anew before the next paint
    // reads them.
    Relayout();
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickHKBrokerWnd::OnUpdateModeCommand(CCmdUI* pCmdUI) {
    // Comparing two truth values serves both items: in list mode the list item gives false ==
    // false and is checked, while the grid item gives true == false and is not.
    pCmdUI->SetCheck((pCmdUI->m_nID == kCmdGrid) == (m_mode == kModeGrid) ? 1 : 0);
}

// ---- the tick-child protocol ----

BOOL CTickHKBrokerWnd::IsParentReady() { return CTickBATableHKDataWnd::IsParentReady(); }

void CTickHKBrokerWnd::OnSymbolChanged() {
    m_firstItem = 0;
    // Resetting m_firstItem alone would not last, because OnDraw reads it back from the bar.
    if (m_scroll && m_scroll->GetSafeHwnd()) m_scroll->SetScrollPos(0, TRUE);
    CTickBATableHKDataWnd::OnSymbolChanged();
    // The bar depends on the length of the lists just loaded, and the button on whether the bar is
    // there, hence this order after the base class has reloaded.
    UpdateScrollBar();
    PlaceMenuButton();
    if (GetSafeHwnd()) UpdateWindow();
}

void CTickHKBrokerWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CTickBATableHKDataWnd::OnVDDataNotify(kind, data, forThisSymbol);
}

void CTickHKBrokerWnd::OnFontChanged() {
    UpdateScrollBar();
    PlaceMenuButton();
}

void CTickHKBrokerWnd::OnColorChanged() {
    CColorSet* scheme = GetColorScheme();
    if (!scheme) return;
    if (m_scroll && m_scroll->GetSafeHwnd()) {
        m_scroll->ColorSetChange(scheme->GetStyle());
        m_scroll->InvalidateRect(nullptr, TRUE);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickHKBrokerWnd::OnDataReload() {
    UpdateScrollBar();
    PlaceMenuButton();
    CTickBATableHKDataWnd::OnDataReload();
}

// ---- painting ----

void CTickHKBrokerWnd::DrawCell(CDC* pDC, const CString& text, const CRect& rect, COLORREF colour, int format) {
    pDC->SetTextColor(colour);
    CRect r = rect;
    const UINT align = format == 1 ? DT_CENTER : format == 2 ? DT_RIGHT : DT_LEFT;
    // DT_NOPREFIX keeps an ampersand in a broker name from being swallowed and shown as an
    // underline.
    pDC->DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CTickHKBrokerWnd::DrawHeader(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    if (!text) return;
    CFont* old = pDC->SelectObject(text->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&m_bidLabel, SchemeColor(365));
    pDC->FillSolidRect(&m_askLabel, SchemeColor(366));
    DrawCell(pDC, CStrUtil::LoadResourceString(kStrBid), m_bidLabel, SchemeColor(21), 1);
    DrawCell(pDC, CStrUtil::LoadResourceString(kStrAsk), m_askLabel, SchemeColor(21), 1);
    pDC->SelectObject(old);
}

void CTickHKBrokerWnd::DrawGrid(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    if (!digit || (m_bidTexts.empty() && m_askTexts.empty())) return;
    CFont* old = pDC->SelectObject(digit->GetFont());
    m_tips.clear();
    const int length = GetScrollLength();
    int id = 0;
    const int columns = std::min(m_columns, static_cast<int>(kColumns));
    const int rows = std::min(m_rows, static_cast<int>(kRows));
    for (int side = 0; side < 2; ++side) {
        const std::vector<CString>& texts = side == 0 ? m_bidTexts : m_askTexts;
        const std::vector<CString>& names = side == 0 ? m_bidNames : m_askNames;
        bool done = false;
        for (int j = 0; j < columns && !done; ++j)
            for (int k = 0; k < rows; ++k) {
                // Each column shows its own stretch and they scroll together. With length 20,
                // first entry 2, column 1 and row 3 the index is 20 + 2 + 3 = 25.
                const size_t index = static_cast<size_t>(length * j + m_firstItem + k);
                if (index >= texts.size()) {
                    // Past the end of this side's list the later columns have nothing either, so
                    // the side is finished; the other side may be longer and is drawn on its own.
                    done = true;
                    break;
                }
                const CRect& cell = GetCell(side, k, j);
                const CString& text = texts[index];
                // Entries containing an s take the colour of their side's header, ordinary broker
                // numbers the normal text colour.
                DrawCell(pDC, text, cell, SchemeColor(text.Find('s') >= 0 ? (side == 0 ? 365 : 366) : 21), 0);
                if (index < names.size()) {
                    Tip tip;
                    tip.rect = cell;
                    // Ids count up in the order of insertion after the list was cleared, so an id
                    // is also the index in m_tips, which GetTipText relies on.
                    tip.id = id++;
                    tip.side = side;
                    tip.broker = std::atoi(text);
                    tip.name = names[index].Left(259);
                    m_tips.push_back(tip);
                }
            }
    }
    pDC->SelectObject(old);
}

void CTickHKBrokerWnd::DrawList(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    if (!digit || !text || (m_bidTexts.empty() && m_askTexts.empty())) return;
    CFont* old = pDC->SelectObject(digit->GetFont());
    const int rows = std::min(m_rows, static_cast<int>(kRows));
    for (int r = 0; r < rows; ++r)
        for (int side = 0; side < 2; ++side) {
            const std::vector<CString>& texts = side == 0 ? m_bidTexts : m_askTexts;
            const std::vector<CString>& names = side == 0 ? m_bidNames : m_askNames;
            const size_t index = static_cast<size_t>(m_firstItem + r);
            // The two sides share the row index but may differ in length, so a short side is
            // skipped without ending the loop.
            if (index >= texts.size()) continue;
            const CString& number = texts[index];
            // An ordinary entry has its number in the digit font and its name in the text font, or
            // an empty name if the names run short. An entry with an s is drawn in the number cell
            // alone.
            if (number.Find('s') < 0) {
                pDC->SelectObject(digit->GetFont());
                DrawCell(pDC, number, GetCell(side, r, 0), SchemeColor(21), 0);
                pDC->SelectObject(text->GetFont());
                DrawCell(pDC, index < names.size() ? names[index] : CString(), GetCell(side, r, 1), SchemeColor(21), 0);
            } else {
                pDC->SelectObject(digit->GetFont());
                DrawCell(pDC, number, GetCell(side, r, 0), SchemeColor(side == 0 ? 365 : 366), 0);
            }
        }
    pDC->SelectObject(old);
}

void CTickHKBrokerWnd::DrawAll(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->SetBkMode(TRANSPARENT);
    DrawHeader(pDC);
    if (m_mode == kModeGrid) DrawGrid(pDC);
    else DrawList(pDC);
    DrawModuleFrame(this, pDC, client);
}

void CTickHKBrokerWnd::OnDraw(CDC* pDC) {
    // the window's own painting only; the pane's pictures go through DrawToDC
    if (!GetColorScheme() || !dynamic_cast<CPaintDC*>(pDC)) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect&) {
        if (!IsParentReady()) return;
        if (m_scroll && m_scroll->GetSafeHwnd()) m_firstItem = m_scroll->GetScrollPos();
        // The refit waits until painting, so several notices between two paints cost one refit. It
        // follows the reading of the bar position because it may set the first entry back to 0.
        if (m_dataChanged) {
            UpdateScrollBar();
            PlaceMenuButton();
            m_dataChanged = FALSE;
        }
        DrawAll(dc);
    });
}

void CTickHKBrokerWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    DrawAll(pDC);
    if (scale <= 0) scale = 1;
    if (m_button && m_button->GetSafeHwnd()) {
        // the button at its client position times the scale, 16 x 16
        CRect r;
        m_button->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint org = pDC->GetViewportOrg();
        // Moves the drawing origin so that the button can print itself at 0, 0: a left edge of 180
        // at scale 2 shifts it by 360. The previous origin is restored for the scroll bar that
        // follows.
        pDC->SetViewportOrg(org.x + r.left * scale, org.y + r.top * scale);
        m_button->Printing(pDC, 0, 0, 16, 16);
        pDC->SetViewportOrg(org);
    }
    if (NeedsScrollBar()) PrintScrollBarScaled(pDC, m_scroll.get(), scale);
}

// ---- tips ----

int CTickHKBrokerWnd::FindCellAt(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return -1;
    for (int k = 0; k < kRows; ++k)
        for (int j = 0; j < kColumns; ++j) {
            // Packs row, column and side into one number, with the side in the lowest bit. If
            // kColumns were 4, row 2 and column 1 would give 18 for the bid and 19 for the ask.
            if (m_bidCells[k][j].PtInRect(point)) return (k * kColumns + j) * 2;
            if (m_askCells[k][j].PtInRect(point)) return (k * kColumns + j) * 2 + 1;
        }
    return -1;
}

INT_PTR CTickHKBrokerWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int cell = FindCellAt(point);
    if (cell < 0) return -1;
    // Undoes the packing of FindCellAt: with 4 columns, 19 / 2 is 9, which is row 2 and column 1,
    // and the odd value means the ask.
    const int k = cell / 2 / kColumns, j = cell / 2 % kColumns;
    const CRect& rect = cell % 2 == 0 ? m_bidCells[k][j] : m_askCells[k][j];
    CString text;
    INT_PTR id = -1;
    bool found = false;
    for (const Tip& tip : m_tips) {
        // Tips are matched by rectangle, since they exist only for cells with a name and their
        // index says nothing about the cell. Without a match the id stays -1, which reports no
        // tool here.
        if (tip.rect != rect) continue;
        if (!found) text = tip.name;
        found = true;
        id = tip.id;
    }
    if (text.IsEmpty() || !pTI) return id;
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(id);
    pTI->rect = rect;
    // The text is not handed over here; the tooltip control asks for it with a need-text notice,
    // which OnNeedToolTipText answers using the same id.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    return id;
}

BOOL CTickHKBrokerWnd::GetTipText(int id, CString& text) const {
    text.Empty();
    // Guards against an id from an earlier paint, as m_tips may have become shorter since.
    if (id < 0 || id >= static_cast<int>(m_tips.size())) return FALSE;
    const Tip& tip = m_tips[static_cast<size_t>(id)];
    if (!IsTipShown(tip.side, tip.name)) return FALSE;
    text = tip.name.Left(80);
    return TRUE;
}

BOOL CTickHKBrokerWnd::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (!pNMHDR) return FALSE;
    // a tool named by its window: the id is that window's control id
    const UINT flags = pNMHDR->code == TTN_NEEDTEXTW ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags
                                                      : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
    int id = static_cast<int>(pNMHDR->idFrom);
    if (flags & TTF_IDISHWND) id = ::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom));
    if (m_toolTip && m_toolTip->GetSafeHwnd()) pNMHDR->hwndFrom = m_toolTip->GetSafeHwnd();
    CString text;
    // An id within the tip list must have a text to show. An id outside it, such as a control's,
    // goes on with an empty text.
    if (id >= 0 && id < static_cast<int>(m_tips.size()) && !GetTipText(id, text)) return FALSE;
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        // The text is converted from UTF-8 for the wide notice. Both buffers are members because
        // the control reads the pointer after this handler has returned; a local string would be
        // gone by then.
        m_tipW = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_tipW.data());
    } else {
        m_tipA.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = m_tipA.data();
    }
    if (pResult) *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    return TRUE;
}
