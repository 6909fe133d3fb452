// The history-download schedule window, its group-window dialog and its
// batch dialog.
#include "info/histscheduledlg.h"

#include "common/base/appwnd.h"
#include "dizi/qviconbutton.h"
#include "kit/xtbutton.h"
#include "kit/xtchecklistbox.h"
#include "kit/xtheaderctrl.h"
#include "kit/xtpcommandbars.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

CQVLog s_log("CHistScheduleDlg");

constexpr DWORD kButtonStyle = 0x1010;     // the kit's themed look with a focus mark
constexpr UINT kBarIdFirst = 6800;
constexpr int kProgressColumn = 6;
constexpr int kButtonColumn = 5;
constexpr int kRowButtonHeight = 16;
constexpr UINT kColumnCaptions[7] = {37109, 37110, 37111, 37112, 37113, 37114, 37115};
// Least widths in pixels, in column order; OnInitDialog widens the first four where the window's
// font needs more.
constexpr int kColumnWidths[7] = {68, 86, 90, 90, 66, 38, 120};
constexpr UINT kStrStatusFirst = 37116;    // + status: running, waiting, done, not scheduled, queued
constexpr UINT kStrBadWindow = 37121;
enum : UINT {
    IDC_TIME_NAMES = 6665, IDC_TIME_DEFAULT = 6666, IDC_TIME_CURRENT = 6667, IDC_TIME_FROM = 6668,
    IDC_TIME_TO = 6669, IDC_BATCH_LIST = 6670, IDC_BATCH_DEFAULTS = 6671, IDC_BATCH_ALL = 6672,
    IDC_BATCH_NONE = 6673,
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString FormatTime(time_t t, const char* format) {
    char out[32] = {};
    struct tm parts {};
    localtime_r(&t, &parts);
    std::strftime(out, sizeof out, format, &parts);
    return out;
}

// Gives a clock time as hour x 100 + minute, so 23:05 is 2305. Such values can be compared, and
// 2400 added stands for the next day, but their difference is no number of minutes.
int HourMinute(time_t t) {
    struct tm parts {};
    localtime_r(&t, &parts);
    return parts.tm_hour * 100 + parts.tm_min;
}

// Only hour and minute are taken; the picker's date has no say.
int HourMinuteOf(const CDateTimeCtrl& picker) {
    SYSTEMTIME st{};
    picker.GetTime(&st);
    return st.wHour * 100 + st.wMinute;
}

// A picker takes a full date and time, so the clock time is put on the schedule clock's current
// day, moved by `days`.
void SetPicker(CDateTimeCtrl& picker, int hour, int minute, int days = 0) {
    SYSTEMTIME st{};
    const time_t now = histsched::AddDays(histsched::Now(), days);
    struct tm parts {};
    localtime_r(&now, &parts);
    st.wYear = static_cast<WORD>(parts.tm_year + 1900);
    st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    st.wDay = static_cast<WORD>(parts.tm_mday);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    picker.SetTime(&st);
}

// The window text "%02d:%02d-%02d:%02d" of two hour x 100 + minute values.
CString WindowText(int from, int to) {
    CString text;
    text.Format("%02d:%02d-%02d:%02d", from / 100, from % 100, to / 100, to % 100);
    return text;
}

} // namespace

// ---- the task panel ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScheduleTaskPanel, CXTPTaskPanel)

BEGIN_MESSAGE_MAP(CScheduleTaskPanel, CXTPTaskPanel)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CScheduleTaskPanel::OnLButtonUp(UINT, CPoint point) {
    // A click counts when the button is released over the item it was pressed on; a release
    // elsewhere drops it. A group heading opens or closes and then reports its selected item as
    // clicked, so the list follows the group; any other item reports itself.
    CXTPTaskPanelItem* pressed = GetPressedItem();
    if (!pressed) return;
    m_pPressed = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (HitTestItem(point) == pressed) {
        if (auto* group = dynamic_cast<CXTPTaskPanelGroup*>(pressed)) {
            group->SetExpanded(!group->IsExpanded());
            if (group->GetSelectedItem()) OnClick(group->GetSelectedItem());
        } else {
            OnClick(static_cast<CXTPTaskPanelGroupItem*>(pressed));
        }
    }
    Invalidate(FALSE);
}

// ---- the list with bars and buttons ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPrgListCtrl, CSizedListCtrl)

BEGIN_MESSAGE_MAP(CPrgListCtrl, CSizedListCtrl)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, OnDeleteAllItems)
END_MESSAGE_MAP()

CPrgListCtrl::CPrgListCtrl() = default;
CPrgListCtrl::~CPrgListCtrl() = default;

// Puts a bar and a button on each row, so the rows and the two column numbers must be set first. A
// row's position in m_bars and m_buttons is its row number; a control whose window could not be
// made is therefore still added, and GetBar or GetButton returns null for it.
void CPrgListCtrl::CreateRowControls() {
    DeleteRowControls();
    const int rows = GetItemCount();
    for (int row = 0; row < rows; ++row) {
        CRect cell;
        GetSubItemRect(row, m_nProgressCol, LVIR_BOUNDS, cell);
        cell.DeflateRect(1, 1);
        auto bar = std::make_unique<CProgressCtrl>();
        if (bar->Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, cell, this, kBarIdFirst + static_cast<UINT>(row))) {
            bar->SetRange(0, 100);
            bar->SetPos(0);
        }
        m_bars.push_back(std::move(bar));
        GetSubItemRect(row, m_nButtonCol, LVIR_BOUNDS, cell);
        auto button = std::make_unique<CQVIconButton>();
        // The ID carries the row number, which OnCommand and OnRowButton get back by subtraction.
        if (button->Create("", WS_CHILD | WS_VISIBLE, cell, this, kHistRowButtonFirst + static_cast<UINT>(row))) {
            button->SetBitmap(kHistMenuButtonBitmap, 26, kRowButtonHeight, 0, RGB(0, 255, 0));
            button->SetDisplayStyle(static_cast<int>(kButtonStyle));
            button->SetNoFocus(TRUE);
        }
        m_buttons.push_back(std::move(button));
    }
    PlaceRowControls();
}

// The windows are destroyed before their wrapper objects go. The handle test skips controls that
// never got a window or have lost it.
void CPrgListCtrl::DeleteRowControls() {
    for (auto& bar : m_bars)
        if (bar->GetSafeHwnd()) bar->DestroyWindow();
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd()) button->DestroyWindow();
    m_bars.clear();
    m_buttons.clear();
}

void CPrgListCtrl::ResetProgress() {
    for (auto& bar : m_bars)
        if (bar->GetSafeHwnd()) bar->SetPos(0);
}

// Mode 1 sets the upper end of the range to `value`; any other mode sets the position. A row
// without a bar is passed over.
void CPrgListCtrl::SetProgress(int row, int value, int mode) {
    CProgressCtrl* bar = GetBar(row);
    if (!bar) return;
    SetRedraw(FALSE);
    if (mode == 1) bar->SetRange32(0, value);
    else bar->SetPos(value);
    SetRedraw(TRUE);
}

CProgressCtrl* CPrgListCtrl::GetBar(int row) const {
    if (row < 0 || row >= static_cast<int>(m_bars.size()) || !m_bars[static_cast<size_t>(row)]->GetSafeHwnd()) return nullptr;
    return m_bars[static_cast<size_t>(row)].get();
}

CQVIconButton* CPrgListCtrl::GetButton(int row) const {
    if (row < 0 || row >= static_cast<int>(m_buttons.size()) || !m_buttons[static_cast<size_t>(row)]->GetSafeHwnd())
        return nullptr;
    return m_buttons[static_cast<size_t>(row)].get();
}

// Fits the bars and buttons to the present place of their cells. They are child windows laid over
// the list, not part of its rows, so a scroll, a new column width or a new size has to end here.
void CPrgListCtrl::PlaceRowControls() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    int headerBottom = 0;
    if (CHeaderCtrl* header = GetHeaderCtrl(); header && header->GetSafeHwnd()) {
        CRect h;
        header->GetWindowRect(&h);
        headerBottom = h.Height();
    }
    for (size_t row = 0; row < m_bars.size(); ++row) {
        CRect cell;
        GetSubItemRect(static_cast<int>(row), m_nProgressCol, LVIR_BOUNDS, cell);
        // A row counts as shown when part of it lies below the header and above the lower edge.
        // With a header 20 high, a cell from 18 to 36 is shown and one from 2 to 20 is hidden, as
        // its controls would otherwise cover the header.
        const bool shown = cell.bottom > headerBottom && cell.top < client.bottom;
        if (m_bars[row]->GetSafeHwnd()) {
            CRect r = cell;
            r.DeflateRect(1, 1);
            m_bars[row]->MoveWindow(&r);
            m_bars[row]->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
        }
        GetSubItemRect(static_cast<int>(row), m_nButtonCol, LVIR_BOUNDS, cell);
        if (row < m_buttons.size() && m_buttons[row]->GetSafeHwnd()) {
            m_buttons[row]->MoveWindow(&cell);
            m_buttons[row]->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
        }
    }
}

BOOL CPrgListCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kHistRowButtonFirst && id < kHistRowButtonFirst + m_buttons.size()) {
        const int row = static_cast<int>(id - kHistRowButtonFirst);
        // The button's row becomes the only selected one, so that commands going by SelectedRow
        // mean this row.
        SetItemState(-1, 0, LVIS_SELECTED);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Posted rather than sent: the menu then opens after the button has finished with its
        // click.
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CSizedListCtrl::OnCommand(wParam, lParam);
}

BOOL CPrgListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // A header click sorts the rows; the bars stay where they are, so each
    // row's range and position are taken along by its item data.
    const auto* click = reinterpret_cast<const NMHDR*>(lParam);
    // One row's bar state, tied to the row by its item data; `used` keeps two rows with equal data
    // from claiming the same entry.
    struct Kept {
        DWORD_PTR data;
        int lower, upper, pos;
        bool used;
    };
    std::vector<Kept> kept;
    if (click && click->code == HDN_ITEMCLICK) {
        // Recorded before the base class handles the click, as the rows are in their new order
        // afterwards.
        for (int row = 0; row < GetItemCount(); ++row) {
            if (CProgressCtrl* bar = GetBar(row)) {
                Kept k{GetItemData(row), 0, 100, bar->GetPos(), false};
                bar->GetRange(k.lower, k.upper);
                kept.push_back(k);
            }
        }
    }
    const BOOL handled = CSizedListCtrl::OnNotify(wParam, lParam, pResult);
    if (handled && !kept.empty()) {
        // Each row looks up its former state. If the group in row 0 had position 30 of 60 and now
        // stands in row 2, bar 2 gets the range 0 to 60 and position 30. The range goes first,
        // because a bar cuts a position to its range.
        for (int row = 0; row < GetItemCount(); ++row) {
            CProgressCtrl* bar = GetBar(row);
            if (!bar) continue;
            const DWORD_PTR data = GetItemData(row);
            auto it = std::find_if(kept.begin(), kept.end(), [data](const Kept& k) { return !k.used && k.data == data; });
            if (it == kept.end()) continue;
            it->used = true;
            bar->SetRange32(it->lower, it->upper);
            bar->SetPos(it->pos);
        }
    }
    // Changed column widths move the cells, so the controls are placed again after the base class
    // has dealt with the header.
    if (const auto* hdr = reinterpret_cast<const NMHDR*>(lParam)) {
        switch (hdr->code) {
        case HDN_ITEMCHANGING:
        case HDN_ENDTRACK:
        case HDN_ITEMCHANGED:
            PlaceRowControls();
            break;
        default:
            break;
        }
    }
    return handled;
}

// The messages named here can scroll the list without a WM_HSCROLL or WM_VSCROLL, for instance an
// arrow key at the lower edge. The scroll position before and after tells whether the controls
// need placing.
LRESULT CPrgListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
        break;
    default:
        return CSizedListCtrl::WindowProc(message, wParam, lParam);
    }
    const HWND self = m_hWnd;
    const bool watch = self && !m_bars.empty();
    const int top = watch ? GetTopIndex() : 0;
    const int left = watch ? ::GetScrollPos(self, SB_HORZ) : 0;
    const LRESULT result = CSizedListCtrl::WindowProc(message, wParam, lParam);
    // The base class may have run a handler that destroyed the window, so the handle is checked
    // before the list is asked again.
    if (watch && ::IsWindow(self) && m_hWnd == self && (GetTopIndex() != top || ::GetScrollPos(self, SB_HORZ) != left))
        PlaceRowControls();
    return result;
}

void CPrgListCtrl::OnSize(UINT nType, int cx, int cy) {
    // The base class goes first here and in the scroll, wheel and position handlers below, so that
    // the cells are asked for at their new places.
    CSizedListCtrl::OnSize(nType, cx, cy);
    PlaceRowControls();
}

void CPrgListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CSizedListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    PlaceRowControls();
}

void CPrgListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CSizedListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    PlaceRowControls();
}

BOOL CPrgListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const BOOL done = CSizedListCtrl::OnMouseWheel(nFlags, zDelta, pt);
    PlaceRowControls();
    return done;
}

void CPrgListCtrl::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CSizedListCtrl::OnWindowPosChanged(lpwndpos);
    PlaceRowControls();
}

void CPrgListCtrl::OnDestroy() {
    // Done before the base class, while the controls' parent window still exists.
    DeleteRowControls();
    CSizedListCtrl::OnDestroy();
}

BOOL CPrgListCtrl::OnDeleteAllItems(NMHDR*, LRESULT* pResult) {
    // The controls belong to rows that are about to go. Whoever fills the list again has to call
    // CreateRowControls, as ShowKind and OnBatch do.
    DeleteRowControls();
    if (pResult) *pResult = 0;
    return FALSE;  // the parent hears it too
}

// ---- the schedule window -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHistScheduleDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CHistScheduleDlg, CXTResizeDialog)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
    ON_NOTIFY(NM_CLICK, CHistScheduleDlg::kListId, OnListClick)
    ON_NOTIFY(NM_RCLICK, CHistScheduleDlg::kListId, OnListRightClick)
    ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnTaskPanelNotify)
    ON_MESSAGE(WM_HIST_PROGRESS, OnProgress)
    ON_MESSAGE(WM_HIST_DONE, OnDownloadEnded)
    ON_MESSAGE(WM_HIST_REFRESH_ROW, OnRefreshRow)
    ON_COMMAND(kCmdHistBatch, OnBatch)
    ON_COMMAND_RANGE(kHistRowButtonFirst, kHistRowButtonLast, OnRowButton)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdHistRunNow, kCmdHistChangeWindow, OnUpdateGroupCommand)
END_MESSAGE_MAP()

CHistScheduleDlg::CHistScheduleDlg() : CXTResizeDialog(kHistScheduleTemplate, nullptr, 0) {}

CHistScheduleDlg::~CHistScheduleDlg() {
    if (m_pScheduler) {
        // Covers a scheduler that OnDestroy has not released, as when the window was never made.
        // The window handle is taken back first, so that Stop posts no more row refreshes to it.
        m_pScheduler->SetNotifyWindow(nullptr);
        m_pScheduler->Stop();
        m_pScheduler->Clear();
    }
}

// Can be called again after StopScheduler: an existing tree and window are reused. The tree is
// loaded before the window is made, because OnInitDialog fills the panel from it. The thread may
// start earlier than the window, since Tick queues nothing until there is a notify window.
BOOL CHistScheduleDlg::StartScheduler(CWnd* parent, const CString& ownConfigFile) {
    if (!m_pScheduler) {
        auto scheduler = std::make_unique<CHistScheduler>();
        if (!scheduler->Load(ownConfigFile)) {
            s_log.Write(QVLOG_WARN, "CHistScheduleDlg HistData Scheduler Init Fail");
            return FALSE;
        }
        m_pScheduler = std::move(scheduler);
    }
    if (!m_pScheduler->Start()) {
        s_log.Write(QVLOG_WARN, "CHistScheduleDlg HistData Scheduler Start Fail");
        return FALSE;
    }
    if (!GetSafeHwnd()) {
        // The window is made hidden, in the background of the connection:
        // its first control's focus must not take the user's window away.
        const HWND active = ::GetActiveWindow();
        if (!Create(kHistScheduleTemplate, parent)) return FALSE;
        if (active && active != GetSafeHwnd() && ::IsWindow(active) && ::GetActiveWindow() != active)
            ::SetActiveWindow(active);
    }
    m_pScheduler->SetNotifyWindow(GetSafeHwnd());
    return TRUE;
}

// Ends the thread and the downloads but keeps the tree and the window for the next StartScheduler.
void CHistScheduleDlg::StopScheduler() {
    if (m_pScheduler) m_pScheduler->Stop();
    if (GetSafeHwnd()) m_list.ResetProgress();
}

void CHistScheduleDlg::ReloadScheduler(const CString& ownConfigFile) {
    if (!m_pScheduler) return;
    m_pScheduler->Stop();
    m_pScheduler->Load(ownConfigFile);
    // The rows and m_pCurrent hold plain pointers into the tree that Load has just destroyed, so
    // both are cleared before the panel is filled again. With m_pCurrent left, ShowKind could also
    // take a new symbol at the same address for the one on show.
    m_pCurrent = nullptr;
    if (GetSafeHwnd()) {
        m_list.DeleteAllItems();
        m_panel.RemoveAllGroups();
        FillTaskPanel();
    }
    m_pScheduler->Start();
}

BOOL CHistScheduleDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // The task panel takes the place of its placeholder.
    CRect panelRect(9, 9, 272, 440);
    if (CWnd* placeholder = GetDlgItem(kPanelId)) {
        placeholder->GetWindowRect(&panelRect);
        ScreenToClient(&panelRect);
        // The new panel takes over the ID, so the placeholder has to be gone before Create.
        placeholder->DestroyWindow();
    }
    m_panel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, panelRect, this, kPanelId);
    m_panel.SetBehaviour(xtpTaskPanelBehaviourToolbox);
    m_panel.SetTheme(xtpTaskPanelThemeNativeWinXP);
    m_panel.SetHotTrackStyle(xtpTaskPanelHighlightItem);
    m_panel.SetItemLayout(xtpTaskItemLayoutImagesWithText);
    m_panel.AllowDrag(FALSE);

    m_list.SubclassDlgItem(kListId, this);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP);
    m_list.DisableColumnSizing(false);
    // The date columns are at least as wide as a date and time in the
    // window's font, so that none is cut; the name column as a nameless
    // group's "GroupID %d".
    int widths[7];
    std::copy(std::begin(kColumnWidths), std::end(kColumnWidths), widths);
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        const int dateWidth = dc.GetTextExtent("0000/00/00 00:00").cx + 12;
        const int windowWidth = dc.GetTextExtent("00:00 - 00:00").cx + 12;
        const int nameWidth = dc.GetTextExtent("GroupID 00").cx + 12;
        dc.SelectObject(old);
        widths[0] = std::max(widths[0], nameWidth);
        widths[1] = std::max(widths[1], windowWidth);
        widths[2] = std::max(widths[2], dateWidth);
        widths[3] = std::max(widths[3], dateWidth);
    }
    for (int c = 0; c < 7; ++c) m_list.InsertColumn(c, Text(kColumnCaptions[c]), LVCFMT_LEFT, widths[c]);
    m_list.SubclassHeader(FALSE);
    // The button and bar columns keep their widths.
    if (CXTFlatHeaderCtrl* header = m_list.GetFlatHeaderCtrl()) {
        header->FreezeColumn(kButtonColumn);
        header->FreezeColumn(kProgressColumn);
    }
    m_list.SetProgressColumn(kProgressColumn);
    m_list.SetButtonColumn(kButtonColumn);
    // A list wider than its columns narrows, and the window with it.
    int columns = 0;
    for (int w : widths) columns += w;
    CRect listRect, client;
    m_list.GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    GetClientRect(&client);
    // Spare width beyond the columns, 4 pixels and a vertical scroll bar. With the least widths,
    // 558 in all, a scroll bar of 17 and a list of 700, it is 700 - 579 = 121.
    const int extra = listRect.Width() - (columns + 4 + ::GetSystemMetrics(SM_CXVSCROLL));
    if (extra > 0 && listRect.right <= client.right) {
        listRect.right -= extra;
        m_list.MoveWindow(&listRect);
        // The buttons go left by the same amount as the list's right edge, and the window loses it
        // too, so the margins stay.
        for (UINT id : {kCmdHistBatch, static_cast<UINT>(IDCANCEL)}) {
            if (CWnd* button = GetDlgItem(id)) {
                CRect r;
                button->GetWindowRect(&r);
                ScreenToClient(&r);
                r.OffsetRect(-extra, 0);
                button->MoveWindow(&r);
            }
        }
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width() - extra, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_pBatch = std::make_unique<CXTButton>();
    if (m_pBatch->SubclassDlgItem(kCmdHistBatch, this)) m_pBatch->SetXButtonStyle(kButtonStyle);
    m_pClose = std::make_unique<CXTButton>();
    if (m_pClose->SubclassDlgItem(IDCANCEL, this)) m_pClose->SetXButtonStyle(kButtonStyle);
    Init();
    // The rows' height: the list comes owner-drawn from its template, so it
    // asks this window for its row height (WM_MEASUREITEM); once measured it
    // goes back to the kit's own painting.
    if (m_list.GetStyle() & LVS_OWNERDRAWFIXED) {
        if (CFont* font = GetFont())
            m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
        m_list.ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    }
    // The list grows with the window, the panel in height only, and the buttons keep to the lower
    // right corner. This is set up after the narrowing above, so that the narrowed layout is the
    // starting point.
    SetResize(kListId, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(&m_panel, SZ_TOP_LEFT, SZ_BOTTOM_LEFT);
    SetResize(kCmdHistBatch, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    EnableToolTips(TRUE);
    if (m_pScheduler) m_pScheduler->SetNotifyWindow(GetSafeHwnd());
    // Comes last because it ends in a simulated click that fills the list, which needs its columns
    // by then.
    FillTaskPanel();
    return TRUE;
}

void CHistScheduleDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (nIDCtl != static_cast<int>(kListId) || !lpMeasureItemStruct) {
        CXTResizeDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    // The text height decides: 20 pixels give 20 * 12 / 10 = 24, while 13 give 15 and are raised
    // to 18.
    const CSize size = dc.GetTextExtent("國");
    dc.SelectObject(old);
    // 1.2 times a character's height, and never less than the row buttons'
    // 16-pixel picture with a pixel above and below, so none is cut.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max<int>(size.cy * 12 / 10, kRowButtonHeight + 2));
}

// Ending the modeless window (its close button, or the frame manager's posted
// command 2) hides it; the scheduler goes on behind it.
void CHistScheduleDlg::OnOK() { CDialog::OnOK(); }
void CHistScheduleDlg::OnCancel() { CDialog::OnCancel(); }
// Hiding keeps the downloads going; destroying the window would end the scheduler in OnDestroy.
void CHistScheduleDlg::OnClose() { ShowWindow(SW_HIDE); }

void CHistScheduleDlg::OnDestroy() {
    if (m_pScheduler) {
        // The scheduler ends with the window that handles its messages. m_pCurrent points into its
        // tree and is cleared with it.
        m_pScheduler->SetNotifyWindow(nullptr);
        m_pScheduler->Stop();
        m_pScheduler->Clear();
        m_pScheduler.reset();
    }
    m_pCurrent = nullptr;
    CXTResizeDialog::OnDestroy();
}

// Makes a panel group for each exchange that the quote service names and a link for each of its
// symbol types, then opens the first. Exchanges without a record or a name are left out; their
// m_strName is not set here, and the batch dialog leaves out unnamed ones as well.
void CHistScheduleDlg::FillTaskPanel() {
    if (!m_pScheduler || m_pScheduler->GetRoot().empty()) return;
    void* records = nullptr;
    int count = 0;
    if (!VDGetExch(&records, &count, 1) || !records) return;
    const auto* exchanges = static_cast<const QVExchRecord*>(records);
    CXTPTaskPanelGroupItem* firstItem = nullptr;
    for (CHistExch* exch : m_pScheduler->GetExchanges()) {
        const QVExchRecord* record = nullptr;
        for (int i = 0; i < count && !record; ++i)
            if (exchanges[i].exchId == exch->m_nID) record = &exchanges[i];
        if (!record || !record->name[0]) continue;
        // The quote service's name field need not end with a null byte.
        exch->m_strName = CString(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)));
        // IDs are exchange x kGroupIdStep + kGroupIdBase, plus the kind for a link.
        // OnTaskPanelNotify takes them apart by division and remainder, so a kind has to be
        // smaller than the step.
        CXTPTaskPanelGroup* group = m_panel.AddGroup(static_cast<UINT>(exch->m_nID * kGroupIdStep + kGroupIdBase));
        if (!group) continue;
        group->SetCaption(exch->m_strName);
        for (const auto& [kind, symbol] : exch->m_symbols) {
            CXTPTaskPanelGroupItem* item = group->AddLinkItem(group->GetID() + static_cast<UINT>(kind));
            if (item) item->SetCaption(symbol->m_strName);
        }
        if (group->GetItemCount() > 0) {
            group->SetSelectedItem(group->GetAt(0));
            if (!firstItem) firstItem = group->GetAt(0);
        }
    }
    // The records are released only after the names have been copied out of them.
    VDFree(records);
    if (firstItem) m_panel.OnClick(firstItem);
    if (m_panel.GetGroupCount() > 0) m_panel.GetAt(0)->SetExpanded(TRUE);
}

LRESULT CHistScheduleDlg::OnTaskPanelNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == XTP_TPN_RCLICK) return 1;
    if (wParam != XTP_TPN_CLICK) return 0;
    const auto* item = reinterpret_cast<const CXTPTaskPanelItem*>(lParam);
    if (!item) return 0;
    // An ID below the base is none of FillTaskPanel's and is ignored.
    const int id = static_cast<int>(item->GetID()) - kGroupIdBase;
    if (id < 0) return 0;
    ShowKind(id / kGroupIdStep, id % kGroupIdStep);
    return 0;
}

// Puts the groups of one symbol type into the list. FALSE means that nothing changed, be it that
// the type is unknown or already on show; the second case spares the list and its bars a rebuild.
BOOL CHistScheduleDlg::ShowKind(int exchId, int kind) {
    if (!m_pScheduler) return FALSE;
    const auto& root = m_pScheduler->GetRoot();
    auto exch = root.find(exchId);
    if (exch == root.end()) return FALSE;
    auto symbol = exch->second->m_symbols.find(kind);
    if (symbol == exch->second->m_symbols.end()) return FALSE;
    CHistSymbol* target = symbol->second.get();
    if (target == m_pCurrent) return FALSE;
    m_list.DeleteAllItems();
    FillGroupList(target);
    m_pCurrent = target;
    // The controls are made after the rows they are measured by; DeleteAllItems has removed the
    // old ones through OnDeleteAllItems.
    m_list.CreateRowControls();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        auto* group = reinterpret_cast<CHistSchGroup*>(m_list.GetItemData(row));
        // New bars start at zero, so groups that have a total get theirs back, range first.
        if (!group || group->m_total.load() <= 0) continue;
        m_list.SetProgress(row, group->m_total.load(), 1);
        m_list.SetProgress(row, group->m_done.load(), 0);
    }
    return TRUE;
}

// Gives the texts of columns 0 to 4: name, window, last duty, next start and status. Columns 5 and
// 6 carry the button and the bar and stay empty. An unscheduled group shows blanks for window and
// start, though both are still kept in memory.
CString CHistScheduleDlg::RowText(const CHistSchGroup& group, int column) {
    const bool scheduled = group.m_policy.load() != 0;
    const time_t start = static_cast<time_t>(group.m_start.load());
    switch (column) {
    case 0: return group.DisplayName();
    case 1: {
        if (!scheduled) return "  ";
        CString text;
        text.Format("%s - %s", FormatTime(start, "%H:%M").GetString(),
                    FormatTime(start + static_cast<time_t>(group.m_length.load()), "%H:%M").GetString());
        return text;
    }
    case 2: {
        const int64_t duty = group.GetLastDuty();
        return duty < 0 ? CString("  ") : FormatTime(static_cast<time_t>(duty), "%Y/%m/%d %H:%M");
    }
    case 3: return scheduled ? FormatTime(start, "%Y/%m/%d %H:%M") : CString("  ");
    // GetStatus leaves manual downloads out, so they are asked for first and shown with the
    // running text.
    case 4: return Text(group.IsManualRun() ? kStrStatusFirst : kStrStatusFirst + static_cast<UINT>(group.GetStatus()));
    default: return CString();
    }
}

void CHistScheduleDlg::FillGroupList(CHistSymbol* kind) {
    if (!kind) return;
    for (const auto& [id, group] : kind->m_groups) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), RowText(*group, 0));
        if (row < 0) continue;
        if (group->m_nRow < 0) group->m_nRow = row;
        m_list.SetItemText(row, 4, RowText(*group, 4));
        // Counts left over from an ended download are cleared, or ShowKind would draw them as
        // progress.
        if (group->GetStatus() != kHistRunning) {
            group->m_total.store(0);
            group->m_done.store(0);
        }
        for (int c = 1; c <= 3; ++c) m_list.SetItemText(row, c, RowText(*group, c));
        // The group's address is the row's identity: sorting changes row numbers, so messages and
        // commands find the group by it.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(group.get()));
    }
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CHistScheduleDlg::FindRow(const CHistSchGroup* group) const {
    if (!group || !m_list.GetSafeHwnd()) return -1;
    // Compares addresses and never reads the group, so a message about a group that is gone simply
    // gets -1.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (reinterpret_cast<const CHistSchGroup*>(m_list.GetItemData(row)) == group) return row;
    return -1;
}

void CHistScheduleDlg::RefreshRow(CHistSchGroup* group, int mode) {
    // Compares the row's data with the group before it touches the group: a
    // group of an earlier tree finds no row.
    const int row = FindRow(group);
    if (row < 0) return;
    // Mode 0 notes the row; any other mode follows a moved day and so rewrites the next start. The
    // status is written either way.
    if (mode == 0) group->m_nRow = row;
    else m_list.SetItemText(row, 3, RowText(*group, 3));
    m_list.SetItemText(row, 4, RowText(*group, 4));
}

LRESULT CHistScheduleDlg::OnRefreshRow(WPARAM wParam, LPARAM lParam) {
    RefreshRow(reinterpret_cast<CHistSchGroup*>(lParam), static_cast<int>(wParam));
    return 0;
}

LRESULT CHistScheduleDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
    auto* group = reinterpret_cast<CHistSchGroup*>(wParam);
    const int row = FindRow(group);
    if (row < 0) return 0;
    // The message says only which of the two numbers changed; the number itself is read from the
    // group, so late messages show the newest count.
    if (lParam == 1) m_list.SetProgress(row, group->m_total.load(), 1);
    else m_list.SetProgress(row, group->m_done.load(), 0);
    return 0;
}

LRESULT CHistScheduleDlg::OnDownloadEnded(WPARAM wParam, LPARAM lParam) {
    auto* posted = reinterpret_cast<CHistSchGroup*>(lParam);
    if (!posted || !m_pScheduler) return 0;
    // Only a group of the present tree is touched.
    CHistSchGroup* group = nullptr;
    for (const auto& [id, exch] : m_pScheduler->GetRoot())
        for (const auto& [kind, symbol] : exch->m_symbols)
            for (const auto& [gid, g] : symbol->m_groups)
                if (g.get() == posted) group = posted;
    if (!group) return 0;
    // Asked before DeleteWorker takes away the worker that knows it.
    const bool manual = group->IsManualRun();
    // A download can report its end twice, from Run and from Stop. The second message finds no
    // worker and neither touches the queue nor moves the day again. Remove also lets the next
    // group in the queue start.
    if (!manual && group->HasWorker()) {
        m_pScheduler->GetQueue().Remove(group);
        group->AdvanceDay();
    }
    group->DeleteWorker();
    // A group run by hand while it waited in the queue stays there; with its
    // worker gone the queue moves on (it may be the next to run), or it would
    // hold every group behind it until its window closed.
    if (manual && group->IsQueued()) m_pScheduler->GetQueue().Kick();
    const int row = FindRow(group);
    if (row < 0) return 0;
    // The last duty is rewritten after a completed run, marked by 1; the next start is rewritten
    // unless the run was manual, since a manual run leaves the schedule alone.
    if (wParam == 1) m_list.SetItemText(row, 2, RowText(*group, 2));
    if (!manual) m_list.SetItemText(row, 3, RowText(*group, 3));
    m_list.SetItemText(row, 4, RowText(*group, 4));
    group->m_total.store(0);
    group->m_done.store(0);
    m_list.SetProgress(row, 0, 0);
    return 0;
}

int CHistScheduleDlg::SelectedRow() const {
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CHistScheduleDlg::OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (!click || click->iSubItem != kButtonColumn || SelectedRow() < 0) return;
    const int row = SelectedRow();
    CRect cell;
    m_list.GetSubItemRect(row, kButtonColumn, LVIR_BOUNDS, cell);
    m_list.ClientToScreen(&cell);
    ShowGroupMenu(row, CPoint(cell.left, cell.bottom));
}

void CHistScheduleDlg::OnListRightClick(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (SelectedRow() < 0) return;
    CPoint point;
    ::GetCursorPos(&point);
    CPoint client = point;
    m_list.ScreenToClient(&client);
    const int row = m_list.HitTest(client);
    if (row < 0) return;
    ShowGroupMenu(row, point);
}

void CHistScheduleDlg::OnRowButton(UINT id) {
    const int row = static_cast<int>(id - kHistRowButtonFirst);
    if (row < 0 || row >= m_list.GetItemCount()) return;
    CRect cell;
    m_list.GetSubItemRect(row, kButtonColumn, LVIR_BOUNDS, cell);
    m_list.ClientToScreen(&cell);
    ShowGroupMenu(row, CPoint(cell.left, cell.bottom));
}

void CHistScheduleDlg::ShowGroupMenu(int row, CPoint screen) {
    CMenu menu;
    if (!menu.LoadMenu(kHistGroupMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    for (UINT id = kCmdHistRunNow; id <= kCmdHistChangeWindow; ++id)
        popup->EnableMenuItem(id, MF_BYCOMMAND | (IsGroupCommandEnabled(id, row) ? MF_ENABLED : MF_GRAYED));
    // TPM_RETURNCMD makes the menu return the choice instead of sending a command. Messages are
    // handled while it is open, so the window may be gone when it closes; the saved handle tells,
    // before any member is used.
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    if (!::IsWindow(self)) return;
    PostMessage(WM_NULL);
    if (chosen) RunGroupCommand(chosen, row);
}

BOOL CHistScheduleDlg::IsGroupCommandEnabled(UINT id, int row) const {
    const auto* group = row >= 0 ? reinterpret_cast<const CHistSchGroup*>(m_list.GetItemData(row)) : nullptr;
    if (!group) return FALSE;
    // A group with a worker can only be stopped. Without one it can be run by hand, and the policy
    // decides between switching on and switching off or changing the window.
    const bool worker = group->HasWorker();
    const bool on = group->m_policy.load() != 0;
    switch (id) {
    case kCmdHistRunNow: return !worker;
    case kCmdHistStop: return worker;
    case kCmdHistSwitchOn: return !worker && !on;
    case kCmdHistSwitchOff:
    case kCmdHistChangeWindow: return !worker && on;
    default: return FALSE;
    }
}

void CHistScheduleDlg::OnUpdateGroupCommand(CCmdUI* pCmdUI) {
    const int row = SelectedRow();
    if (!pCmdUI || row < 0) return;
    pCmdUI->Enable(IsGroupCommandEnabled(pCmdUI->m_nID, row));
}

void CHistScheduleDlg::RunGroupCommand(UINT id, int row) {
    auto* group = row >= 0 && row < m_list.GetItemCount() ? reinterpret_cast<CHistSchGroup*>(m_list.GetItemData(row)) : nullptr;
    // Checked again, because the scheduler may have started or ended a download while the menu was
    // open.
    if (!group || !IsGroupCommandEnabled(id, row)) return;
    auto refresh = [&](std::initializer_list<int> columns) {
        for (int c : columns) m_list.SetItemText(row, c, RowText(*group, c));
    };
    switch (id) {
    case kCmdHistRunNow:
        group->m_total.store(0);
        group->m_done.store(0);
        m_list.SetProgress(row, 0, 0);
        // A manual download starts at once and takes no place in the queue.
        group->StartWorker(GetSafeHwnd(), 1);
        refresh({4});
        break;
    case kCmdHistStop:
        // The row is not refreshed here; the WM_HIST_DONE message from Stop leads to that.
        group->StopWorker();
        break;
    case kCmdHistSwitchOn:
    case kCmdHistChangeWindow: {
        CHistTimeDlg dlg(group, id == kCmdHistSwitchOn, this);
        if (dlg.DoModal() == IDOK) {
            // The scheduler thread goes on while the dialog is open and may have started this
            // group for the old window. That download is stopped, and later ticks go by the new
            // window.
            if (std::shared_ptr<CHistWorker> worker = group->GetWorker(); worker && !worker->IsManual()) worker->Stop();
            refresh({1, 3, 4});
        }
        break;
    }
    case kCmdHistSwitchOff:
        group->GetStatus();
        // The policy goes to 0 before the download is stopped and the group leaves the queue, so
        // that a tick that follows does not queue it again.
        group->SetPolicy(0);
        if (std::shared_ptr<CHistWorker> worker = group->GetWorker(); worker && !worker->IsManual()) worker->Stop();
        if (m_pScheduler && group->IsQueued()) m_pScheduler->GetQueue().Remove(group);
        refresh({1, 3, 4});
        break;
    default:
        break;
    }
}

void CHistScheduleDlg::OnBatch() {
    if (!m_pScheduler) return;
    CHistBatchTimeDlg dlg(m_pScheduler.get(), this);
    if (dlg.DoModal() != IDOK) return;
    // Filled directly, as ShowKind does nothing for the kind already on show.
    CHistSymbol* kind = m_pCurrent;
    m_list.DeleteAllItems();
    FillGroupList(kind);
    m_list.CreateRowControls();
}

// ---- the window of one group -------------------------------------------------------------------

CHistTimeDlg::CHistTimeDlg(CHistSchGroup* group, BOOL switchOn, CWnd* parent)
    : CDialog(kHistTimeTemplate, parent), m_pGroup(group), m_bSwitchOn(switchOn) {}

BOOL CHistTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pGroup) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // A missing name is replaced by the number, so no place in the label is blank.
    auto nameOr = [](const CString& name, int id) {
        if (!name.IsEmpty()) return name;
        CString text;
        text.Format("%d", id);
        return text;
    };
    const CHistExch* exch = m_pGroup->GetExch();
    const CHistSymbol* symbol = m_pGroup->m_pSymbol;
    CString names;
    names.Format("%s %s\n%s", nameOr(exch ? exch->m_strName : CString(), exch ? exch->m_nID : 0).GetString(),
                 nameOr(symbol ? symbol->m_strName : CString(), symbol ? symbol->m_nKind : 0).GetString(),
                 nameOr(m_pGroup->m_strName, m_pGroup->m_nID).GetString());
    SetDlgItemText(IDC_TIME_NAMES, names);
    m_from.SubclassDlgItem(IDC_TIME_FROM, this);
    m_to.SubclassDlgItem(IDC_TIME_TO, this);
    m_from.SetFormat("HH:mm");
    m_to.SetFormat("HH:mm");
    const time_t start = static_cast<time_t>(m_pGroup->m_start.load());
    const time_t end = start + static_cast<time_t>(m_pGroup->m_length.load());
    // Without a configured window the pickers keep their own time.
    if (m_pGroup->m_bHasDefault) {
        SetPicker(m_from, HourMinute(start) / 100, HourMinute(start) % 100);
        SetPicker(m_to, HourMinute(end) / 100, HourMinute(end) % 100);
    }
    // The labels hold their own formats.
    auto fill = [this](UINT id, time_t from, time_t to) {
        CString format;
        GetDlgItemText(id, format);
        CString text;
        // The label's own text is the format, so it must hold two %s placeholders and no others.
        text.Format(format.GetString(), FormatTime(from, "%H:%M").GetString(), FormatTime(to, "%H:%M").GetString());
        SetDlgItemText(id, text);
    };
    fill(IDC_TIME_CURRENT, start, end);
    fill(IDC_TIME_DEFAULT, m_pGroup->m_defStart, m_pGroup->m_defStart + static_cast<time_t>(m_pGroup->m_defLength));
    return TRUE;
}

// Checks that a chosen window lies within the default one, in hour x 100 + minute values, with
// 2400 added past midnight. For a default of 23:00 to 06:00 the limits are 2300 and 3000. A choice
// of 00:30 to 05:00 becomes 2430 and 2900 and is accepted; 22:00 fits neither as 2200 nor as 4600
// and is refused.
BOOL CHistTimeDlg::AcceptWindow(int defStart, int defEnd, int from, int to, int& outFrom, int& outTo) {
    const int s = defStart;
    const int e = defEnd / 100 < s / 100 ? defEnd + 2400 : defEnd;
    auto inside = [s, e](int t, int& out) {
        if (s <= t && t <= e) {
            out = t;
            return true;
        }
        if (s <= t + 2400 && t + 2400 <= e) {
            out = t + 2400;
            return true;
        }
        return false;
    };
    int f = 0, t = 0;
    // Both must fit and the start must come first; equal times are refused. The outputs are
    // written on success only.
    if (!inside(from, f) || !inside(to, t) || f >= t) return FALSE;
    outFrom = f;
    outTo = t;
    return TRUE;
}

void CHistTimeDlg::OnOK() {
    const int defStart = HourMinute(m_pGroup->m_defStart);
    const int defEnd = HourMinute(m_pGroup->m_defStart + static_cast<time_t>(m_pGroup->m_defLength));
    int f = 0, t = 0;
    // The choice may only narrow the configured window. On refusal the dialog stays open for
    // another try.
    if (!AcceptWindow(defStart, defEnd, HourMinuteOf(m_from), HourMinuteOf(m_to), f, t) || !m_pGroup->m_pSymbol ||
        !m_pGroup->GetExch()) {
        ShowTopMostMessage(Text(kStrBadWindow));
        return;
    }
    if (m_bSwitchOn) m_pGroup->SetPolicy(1);
    // Values of 2430 and 2900 go in as "00:30-05:00", and ParseWindow finds the day for them.
    time_t start = 0;
    int64_t length = 0;
    // The window text takes the clock times; past midnight is the parse's.
    if (m_pGroup->ParseWindow(WindowText(f % 2400, t % 2400), start, length)) m_pGroup->SetWindow(start, length);
    // A group already downloaded today goes straight to its next day, as on loading.
    if (m_pGroup->GetStatus() == kHistDone) m_pGroup->AdvanceDay();
    CDialog::OnOK();
}

// ---- the batch dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHistBatchTimeDlg, CDialog)
    ON_BN_CLICKED(IDC_BATCH_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(IDC_BATCH_ALL, OnTickAll)
    ON_BN_CLICKED(IDC_BATCH_NONE, OnClearAll)
END_MESSAGE_MAP()

CHistBatchTimeDlg::CHistBatchTimeDlg(CHistScheduler* scheduler, CWnd* parent)
    : CDialog(kHistBatchTemplate, parent), m_pScheduler(scheduler) {}

CHistBatchTimeDlg::~CHistBatchTimeDlg() = default;

BOOL CHistBatchTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pScheduler) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDC_BATCH_DEFAULTS),
                    static_cast<UINT>(IDC_BATCH_ALL), static_cast<UINT>(IDC_BATCH_NONE)}) {
        auto button = std::make_unique<CXTButton>();
        if (button->SubclassDlgItem(id, this)) button->SetXButtonStyle(kButtonStyle);
        m_buttons.push_back(std::move(button));
    }
    m_from.SubclassDlgItem(IDC_TIME_FROM, this);
    m_to.SubclassDlgItem(IDC_TIME_TO, this);
    m_from.SetFormat("HH:mm");
    m_to.SetFormat("HH:mm");
    // Only a suggestion, 23:00 to 06:00. The second picker's later date is for display alone, as
    // OnOK reads just hour and minute.
    SetPicker(m_from, 23, 0);
    SetPicker(m_to, 6, 0, 1);  // tomorrow morning
    m_pList = std::make_unique<CXTCheckListBox>();
    if (!m_pList->SubclassDlgItem(IDC_BATCH_LIST, this)) return TRUE;
    for (CHistExch* exch : m_pScheduler->GetExchanges()) {
        if (exch->m_strName.IsEmpty()) continue;
        for (const auto& [kind, symbol] : exch->m_symbols) {
            for (const auto& [id, group] : symbol->m_groups) {
                CString line;
                line.Format("%s %s %s", exch->m_strName.GetString(), symbol->m_strName.GetString(),
                            group->DisplayName().GetString());
                const int i = m_pList->AddString(line);
                if (i < 0) continue;
                // The row holds a plain pointer, so the tree must stay loaded while the dialog is
                // open.
                m_pList->SetItemDataPtr(i, group.get());
                m_pList->SetCheck(i, group->m_policy.load() == 1 ? 1 : 0);
            }
        }
    }
    return TRUE;
}

void CHistBatchTimeDlg::OnDefaults() {
    // Sets ticks only; nothing reaches the groups before OnOK. The test of m_pList in the
    // condition ends the loop when there is no list.
    for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
        const auto* group = static_cast<const CHistSchGroup*>(m_pList->GetItemDataPtr(i));
        m_pList->SetCheck(i, group && group->m_nDefault == 1 ? 1 : 0);
    }
}

void CHistBatchTimeDlg::OnTickAll() {
    for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) m_pList->SetCheck(i, 1);
}

void CHistBatchTimeDlg::OnClearAll() {
    for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) m_pList->SetCheck(i, 0);
}

// Cuts a group's default window to the range chosen for the batch and returns it as text. A
// default of 18:00 to 05:00 is 1800 to 2900; with a range of 2300 to 3000 the start becomes 2300,
// the end stays 2900, and the text is "23:00-05:00".
CString CHistBatchTimeDlg::BatchWindow(int defStart, int defEnd, int rangeStart, int rangeEnd) {
    const int s = defStart;
    const int e = defEnd / 100 < s / 100 ? defEnd + 2400 : defEnd;
    const int start = s < rangeStart ? rangeStart : s;
    // The range's end applies only if it is before the default's end and after the start found
    // above.
    const int end = rangeEnd < e && start < rangeEnd ? rangeEnd : e;
    // An hour of 24 stands for midnight; 25 and later are the next day's.
    const int endHour = end / 100 >= 25 ? end / 100 - 24 : end / 100;
    // An end of 2430 stays as "24:30", which AtTime carries into the next day.
    return WindowText(start, endHour * 100 + end % 100);
}

void CHistBatchTimeDlg::OnOK() {
    const int from = HourMinuteOf(m_from);
    int to = HourMinuteOf(m_to);
    // A range ending at an earlier hour runs into the next day: 23:00 to 06:00 becomes 2300 to
    // 3000.
    if (to / 100 < from / 100) to += 2400;
    if (from >= to) {
        ShowTopMostMessage(Text(kStrBadWindow));
        return;
    }
    for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
        auto* group = static_cast<CHistSchGroup*>(m_pList->GetItemDataPtr(i));
        if (!group) continue;
        // Downloads in progress are stopped for each listed group, ticked or not, whether
        // scheduled or manual.
        group->StopWorker();
        const bool ticked = m_pList->GetCheck(i) == 1;
        if (ticked) {
            // Each group is cut from its own default, not from its current window, so repeating
            // the batch does not narrow it further. Groups without a tick keep their window.
            const int s = HourMinute(group->m_defStart);
            const int e = HourMinute(group->m_defStart + static_cast<time_t>(group->m_defLength));
            time_t start = 0;
            int64_t length = 0;
            if (group->ParseWindow(BatchWindow(s, e, from, to), start, length)) group->SetWindow(start, length);
        }
        // In memory only: the stored policies stay as they were.
        group->m_policy.store(ticked ? 1 : 0);
    }
    CDialog::OnOK();
}
