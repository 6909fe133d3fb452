// The quote-list pane's title bar: the group combo (the groups chosen in the
// settings), the list combo (the user's lists, or the market group and its
// industry groups) that switches the pane's list, the
// label that edits the user's list groups and the label that edits the
// column set; their painting, hover underline and clicks.
#include "panes/quotelist/quotepanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvcombos.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>

namespace {

// Both combos get this fixed width, and it is also the least width of the drop-down. With the
// group combo shown, the list combo starts at 150 + 6 = 156.
constexpr int kComboWidth = 150;
constexpr int kLabelGap = 6;
constexpr UINT kListLabelText = 59288;
constexpr UINT kTitleLabelText = 59289;

// The fallback colour serves a window that has no colour set, so the title bar can still be
// painted then.
COLORREF SchemeColour(CWnd* wnd, int index, COLORREF fallback) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(index) : fallback;
}

} // namespace

// The result is the tallest of three needs: the text plus 4, the list combo's window, and its
// selection field plus 6. With a font of 16, a combo of 21 and a field of 18 that is max(20, 21,
// 24) = 24. A result of 0 means no bar, and the layout, painting and clicks all rely on that. The
// always argument overrides only the show setting; a list of type 5 gets 0 either way.
int CQuotePaneWnd::GetTitleBarHeight(BOOL always) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return 0;
    CListID* list = GetListID(data, 1);
    if ((!always && !data->GetShowTitle()) || (list && list->GetType() == 5)) return 0;
    int height = m_pTextFont ? m_pTextFont->GetHeight() + 4 : 18;
    if (m_pListCombo && m_pListCombo->GetSafeHwnd()) {
        CRect rect;
        m_pListCombo->GetWindowRect(&rect);
        height = std::max<int>(height, rect.Height());
        // For a combo box, item -1 is the selection field, not an entry of the drop-down.
        height = std::max(height, m_pListCombo->GetItemHeight(-1) + 6);
    }
    return height;
}

// Only the list combo decides the result. A group combo that fails to create is dropped and its
// pointer stays null, so its users test the pointer before they touch it.
BOOL CQuotePaneWnd::CreateTitleBar() {
    m_pGroupCombo = std::make_unique<CQVCustomizeComboBox>();
    if (!m_pGroupCombo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, kComboWidth, 200), this,
                               kGroupComboId))
        m_pGroupCombo.reset();
    m_pListCombo = std::make_unique<CQVCustomizeComboBox>();
    if (!m_pListCombo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, kComboWidth, 200), this,
                              kListComboId)) {
        m_pListCombo.reset();
        return FALSE;
    }
    return TRUE;
}

// Combos that are missing or have no window are skipped. The font is set without a redraw, so the
// caller must see to the repaint.
void CQuotePaneWnd::ApplyTitleColours() {
    for (CQVCustomizeComboBox* combo : {m_pGroupCombo.get(), m_pListCombo.get()}) {
        if (!combo || !combo->GetSafeHwnd()) continue;
        combo->SetComboBackClr(SchemeColour(this, 20, RGB(0, 0, 0)));
        combo->SetComboForeClr(SchemeColour(this, 21, RGB(255, 255, 255)));
        combo->SetComboBorderClr(SchemeColour(this, 21, RGB(128, 128, 128)));
        if (m_pTextFont) combo->SetFont(m_pTextFont->GetFont(), FALSE);
    }
}

// Rebuilds the list combo and m_listChoices together from the pane's current list. Where it
// returns early, or the list's kind has no branch below, the combo stays empty; LayoutTitleBar
// then hides it and DrawTitleBar writes the list's caption in its place.
void CQuotePaneWnd::FillListCombo() {
    // Cleared before the first return, so no stale choices outlive a combo that is gone.
    m_listChoices.clear();
    if (!m_pListCombo || !m_pListCombo->GetSafeHwnd()) return;
    m_pListCombo->ResetContent();
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CListID* current = data ? GetListID(data, 1) : nullptr;
    if (!current || !lists) return;
    const int kind = current->GetType();
    int selected = -1;
    // A group's list may be named "group,sub-group" (the group combo's
    // choice): its sub-group is the entry.
    CString group, subGroup;
    SplitGroupText(current->GetID(), group, subGroup);
    // An entry matches the full ID or the sub-group part, ignoring case. The sub-group is compared
    // only when there is one, otherwise an entry with an empty ID would match by accident.
    auto isCurrent = [&](const CString& id) {
        return id.CompareNoCase(current->GetID()) == 0 || (!subGroup.IsEmpty() && id.CompareNoCase(subGroup) == 0);
    };
    auto add = [&](const CString& text, const CString& id) {
        const int item = m_pListCombo->AddString(text);
        // The item data is the entry's index in m_listChoices, so it has to be taken before the
        // push_back: the first entry gets 0 while the vector is still empty. ChooseListItem uses
        // it to get from the combo back to the list.
        m_pListCombo->SetItemData(item, m_listChoices.size());
        m_listChoices.push_back(CListID(kind, id));
        // The first match wins; a later entry with the same ID does not move the selection.
        if (selected < 0 && isCurrent(id)) selected = item;
    };
    if (kind == LISTTYPE_USER || kind == 6) {
        // The user's lists of the kind.
        for (int i = 0; i < lists->GetQVSymbolListCount(kind); ++i) {
            QVSymbolListInfo info{};
            if (lists->GetQVSymbolListInfo(i, &info, kind)) add(CString(info.name), CString(info.id));
        }
    } else if (kind == LISTTYPE_GROUP || kind == LISTTYPE_SPECIAL || kind == LISTTYPE_GROUP2) {
        // The group that holds the list, then its groups: market groups
        // (kind 1, the market itself offered too), the server's special
        // lists (kind 3) and the groups of kind 101.
        const int groupKind = kind == LISTTYPE_GROUP ? 1 : kind == LISTTYPE_SPECIAL ? 3 : 101;
        const int tops = lists->GetGroupCount(groupKind, nullptr);
        // The search ends with the first group that has put entries into the combo, so a list
        // found under several groups is shown with the first one's neighbours only.
        for (int t = 0; t < tops && m_listChoices.empty(); ++t) {
            GroupInfo top{};
            void* handle = nullptr;
            if (!lists->GetGroupInfo(groupKind, nullptr, t, &top) ||
                !lists->GetGroupHandle(groupKind, top.id, &handle, 1) || !handle)
                continue;
            std::vector<GroupInfo> subs;
            // The group holds the list when it is the list itself, when it is the group part of a
            // "group,sub-group" name, or when one of its sub-groups matches in the loop below.
            bool holds = isCurrent(CString(top.id)) || group.CompareNoCase(top.id) == 0;
            for (int s = 0; s < lists->GetGroupCount(groupKind, handle); ++s) {
                GroupInfo sub{};
                if (!lists->GetGroupInfo(groupKind, handle, s, &sub)) continue;
                // The sub-groups are collected first because it is known only after the loop
                // whether this group belongs in the combo at all.
                subs.push_back(sub);
                holds = holds || isCurrent(CString(sub.id));
            }
            if (!holds) continue;
            // The market is added ahead of its groups and so is the top entry. The other two kinds
            // offer the sub-groups alone.
            if (kind == LISTTYPE_GROUP) add(CString(top.caption), CString(top.id));
            for (const GroupInfo& sub : subs) add(CString(sub.caption), CString(sub.id));
        }
    }
    // A list without a name: the symbol-list manager's default list.
    if (selected < 0 && current->GetID().IsEmpty() && m_pListCombo->GetCount() > 0) {
        int index = 0;
        // The default index counts the manager's lists, so it is used only for the kinds of user
        // lists and only while it lies within the combo. In other cases the first entry is
        // selected.
        if ((kind == LISTTYPE_USER || kind == LISTTYPE_TS) && lists->GetDefaultListIdx(&index) && index >= 0 &&
            index < m_pListCombo->GetCount())
            selected = index;
        else
            selected = 0;
    }
    // With no match selected is still -1, and the combo is left without a selection.
    if (selected >= 0) m_pListCombo->SetCurSel(selected);
    m_pListCombo->SetCurSelString("");
    // The drop-down as wide as its widest entry.
    int widest = kComboWidth;
    if (m_pTextFont) {
        CClientDC dc(this);
        for (int i = 0; i < m_pListCombo->GetCount(); ++i) {
            CString text;
            m_pListCombo->GetLBText(i, text);
            widest = std::max<int>(widest, m_pTextFont->CalcTextSize(&dc, text).cx);
        }
    }
    // The scroll bar and both edges take room from the text, so they are added to it. With a
    // widest text of 200, a scroll bar of 17 and edges of 2, the drop-down is 200 + 17 + 4 = 221
    // wide.
    m_pListCombo->SetDroppedWidth(static_cast<UINT>(widest + ::GetSystemMetrics(SM_CXVSCROLL) +
                                                    2 * ::GetSystemMetrics(SM_CXEDGE)));
    // data cannot be null here, since current was obtained through it and a null current has
    // already returned. While the symbol is locked the combo still shows the list but takes no
    // input.
    m_pListCombo->EnableWindow(!data->GetLockSymbol());
}

void CQuotePaneWnd::ChooseListItem(int item) {
    if (!m_pListCombo || item < 0 || item >= m_pListCombo->GetCount()) return;
    // An error value of -1 becomes a huge number as size_t, so the bounds check on the next line
    // rejects it as well.
    const size_t index = static_cast<size_t>(m_pListCombo->GetItemData(item));
    if (index >= m_listChoices.size()) return;
    // A copy, not a reference: FillListCombo clears m_listChoices, and the pointer passed on below
    // must stay valid until all three calls have returned.
    CListID chosen = m_listChoices[index];
    SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&chosen), 0);
    SendListToSyncGroup(&chosen);
    SendListToMainFrame(4, &chosen);
    // Refilled after the switch, because the entries and the selection depend on the pane's
    // current list.
    FillListCombo();
    Invalidate(FALSE);
}

void CQuotePaneWnd::OnListChosen() {
    // Without a selection GetCurSel gives -1, which ChooseListItem ignores.
    if (m_pListCombo) ChooseListItem(m_pListCombo->GetCurSel());
    // The focus leaves the combo, which would otherwise go on taking the keyboard and change the
    // list with the arrow keys.
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

// Places the combos from the left and the labels from the right edge. The label rectangles set
// here are the ones that painting, hover and clicks use, so this must run again when the width,
// the font, the list's kind or the combo's entries change.
void CQuotePaneWnd::LayoutTitleBar(int cx) {
    const int height = GetTitleBarHeight(FALSE);
    const BOOL shown = height > 0;
    // The group combo at the left while it offers groups, the list combo
    // beside it; the list combo alone otherwise.
    CQuoteModeData* data = GetQuoteModeData();
    const bool groups = m_pGroupCombo && m_pGroupCombo->GetSafeHwnd() && m_pGroupCombo->GetCount() > 0 && data &&
                        data->GetSelectedGroups().GetSize() > 0;
    const int listLeft = groups ? kComboWidth + kLabelGap : 0;
    if (m_pGroupCombo && m_pGroupCombo->GetSafeHwnd()) {
        // The height given to a drop-down combo includes its opened list, hence seven times the
        // bar's height: a bar of 24 gives 168. The lower bound of 1 covers a hidden bar, whose
        // height is 0.
        if (groups)
            m_pGroupCombo->MoveWindow(0, 0, kComboWidth, std::max(height, 1) * 7, FALSE);
        else
            m_pGroupCombo->MoveWindow(0, 0, 0, 0, FALSE);
        m_pGroupCombo->ShowWindow(shown && groups ? SW_SHOWNA : SW_HIDE);
    }
    if (m_pListCombo && m_pListCombo->GetSafeHwnd()) {
        m_pListCombo->MoveWindow(listLeft, 0, kComboWidth, std::max(height, 1) * 7, FALSE);
        m_pListCombo->ShowWindow(shown && m_pListCombo->GetCount() > 0 ? SW_SHOWNA : SW_HIDE);
    }
    // Emptied before the early return, so a hidden bar leaves no label that could still be hovered
    // or clicked; no point lies in an empty rectangle.
    m_rcListLabel.SetRectEmpty();
    m_rcTitleLabel.SetRectEmpty();
    if (!shown || !m_pTextFont) return;
    CClientDC dc(this);
    const CSize title = m_pTextFont->CalcTextSize(&dc, CStrUtil::LoadResourceString(kTitleLabelText));
    // With cx 600, a title label 80 wide spans 514 to 594, and a list label 50 wide spans 458 to
    // 508.
    m_rcTitleLabel.SetRect(cx - kLabelGap - title.cx, 0, cx - kLabelGap, height);
    if (IsUserList()) {
        const CSize list = m_pTextFont->CalcTextSize(&dc, CStrUtil::LoadResourceString(kListLabelText));
        m_rcListLabel.SetRect(m_rcTitleLabel.left - kLabelGap - list.cx, 0, m_rcTitleLabel.left - kLabelGap, height);
    }
    // A label that runs into the combo is not shown.
    const int comboRight = m_pListCombo && m_pListCombo->GetCount() > 0 ? listLeft + kComboWidth : listLeft;
    // With both combos the limit is 156 + 150 = 306. In a pane 350 wide the title label of 80
    // would start at 264 and is dropped. The list label stands further left, so it is the first to
    // go as the pane narrows.
    if (m_rcListLabel.left < comboRight) m_rcListLabel.SetRectEmpty();
    if (m_rcTitleLabel.left < comboRight) m_rcTitleLabel.SetRectEmpty();
}

void CQuotePaneWnd::DrawTitleBar(CDC* pDC) {
    const int height = GetTitleBarHeight(FALSE);
    if (height <= 0 || !m_pTextFont) return;
    const COLORREF text = SchemeColour(this, 21, RGB(255, 255, 255));
    CFont* old = pDC->SelectObject(m_pTextFont->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const struct {
        const CRect& rect;
        UINT id;
        bool hover;
    } labels[] = {{m_rcListLabel, kListLabelText, m_bListHover}, {m_rcTitleLabel, kTitleLabelText, m_bTitleHover}};
    for (const auto& label : labels) {
        if (label.rect.IsRectEmpty()) continue;
        CRect r(label.rect);
        pDC->DrawText(CStrUtil::LoadResourceString(label.id), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        const int textHeight = m_pTextFont->GetHeight();
        // The text is centred, so its lower edge is at half the sum of bar and text height: (24 +
        // 16) / 2 = 20. The bar is at least 4 higher than the text, which keeps the underline
        // inside the label's rectangle, the area that the hover code repaints.
        const int bottom = r.top + (r.Height() + textHeight) / 2;
        if (label.hover) pDC->FillSolidRect(r.left, bottom, r.Width(), 1, text);
    }
    // A list that the list combo does not offer (every symbol, a special
    // group, the default list) shows its caption in the combo's place; so
    // does every list in the pane's picture and print, which leave the
    // combos out.
    if (m_pListCombo && (m_pListCombo->GetCount() == 0 || m_bDrawingPicture)) {
        // Tests the combo's own visible flag, which LayoutTitleBar sets through ShowWindow; unlike
        // IsWindowVisible it does not depend on the parent windows. The caption then starts at 158
        // beside the group combo, or at 2 without it.
        const bool groups = !m_bDrawingPicture && m_pGroupCombo && (m_pGroupCombo->GetStyle() & WS_VISIBLE);
        const int left = (groups ? kComboWidth + kLabelGap : 0) + 2;
        // The caption ends before the leftmost label that is shown, or at the pane's edge when
        // both are dropped.
        const int right = !m_rcListLabel.IsRectEmpty()    ? m_rcListLabel.left - kLabelGap
                          : !m_rcTitleLabel.IsRectEmpty() ? m_rcTitleLabel.left - kLabelGap
                                                          : m_cxClient;
        CRect r(left, 0, right, height);
        if (r.Width() > 0)
            pDC->DrawText(GetListCaption(), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // A line after the list label.
    if (!m_rcListLabel.IsRectEmpty())
        pDC->FillSolidRect(m_rcListLabel.right + 2, m_rcListLabel.top + 3, 1, m_rcListLabel.Height() - 6, text);
    // The caller's device context gets back its mode, colour and font; the font must not stay
    // selected after this returns.
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void CQuotePaneWnd::OnTitleBarClick(CPoint point) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !g_pStockMgr) return;
    if (m_rcListLabel.PtInRect(point)) {
        CListID* list = GetListID(data, 1);
        // The check has to succeed before the editing window opens, and the checker stays in scope
        // until the edit and the reload are done.
        CSingleDBChecker gate;
        if (!list || !gate.Check(this)) return;
        if (CQVSymbolListMgr::DoGroupListUI(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(),
                                            list->GetID(), 0, m_hWnd, list->GetType())) {
            QVSCall("", -1, 4, "");
            // The pane's list is reloaded before the combo is filled, since an edit may have
            // changed both its contents and the lists on offer. A cancelled edit skips all of
            // this.
            ReloadList();
            FillListCombo();
        }
        return;
    }
    if (m_rcTitleLabel.PtInRect(point)) {
        RODIvuviRer* titles = g_pStockMgr->GetTitleMgr();
        CSingleDBChecker gate;
        if (!titles || !gate.Check(this)) return;
        CString id = data->GetTitleListID();
        // When the stored ID no longer names a column set, the default set is edited instead, if
        // there is one.
        if (!titles->GetTitle(id, FALSE) && titles->GetDefault()) id = titles->GetDefault()->GetID();
        if (titles->DoTitleEditUI(id, 0, m_hWnd)) {
            QVSCall("", -1, 5, "");
            ReloadTitle(FALSE);
        }
    }
}

void CQuotePaneWnd::OnLButtonDown(UINT flags, CPoint point) {
    // The bare full screen offers no title-bar labels; a warrant analysis
    // takes the focus first.
    if (!IsFullScreenBare(this)) {
        if (m_nShowType == 2) SetFocus();
        // A hidden bar has height 0, so clicks inside the pane pass it by. The base class gets the
        // click in every case.
        if (point.y < GetTitleBarHeight(FALSE)) OnTitleBarClick(point);
    }
    CPaneWnd::OnLButtonDown(flags, point);
}

void CQuotePaneWnd::OnMouseMove(UINT flags, CPoint point) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = 1;
    // Windows drops the request once it has sent the leave message, so it is renewed on each move.
    // Without it OnMouseLeave would not come and the underline would stay after the mouse had
    // left.
    TrackMouseEvent(&track);
    const bool list = m_rcListLabel.PtInRect(point) != FALSE;
    const bool title = m_rcTitleLabel.PtInRect(point) != FALSE;
    // Repaints only when a flag changes, not on each move. Both labels are invalidated because the
    // mouse may go straight from one to the other.
    if (list != m_bListHover || title != m_bTitleHover) {
        m_bListHover = list;
        m_bTitleHover = title;
        InvalidateRect(&m_rcListLabel, FALSE);
        InvalidateRect(&m_rcTitleLabel, FALSE);
    }
    CPaneWnd::OnMouseMove(flags, point);
}

void CQuotePaneWnd::OnMouseLeave() {
    if (m_bListHover || m_bTitleHover) {
        m_bListHover = m_bTitleHover = false;
        InvalidateRect(&m_rcListLabel, FALSE);
        InvalidateRect(&m_rcTitleLabel, FALSE);
    }
}

// The hand cursor follows the hover flags kept by OnMouseMove, not the hit test. Returning TRUE
// ends the message; passing it on would let the default handling replace the cursor.
BOOL CQuotePaneWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    if (ShowDragCursor())
        return TRUE;
    // The list and column-set labels open their menus: the scheme's hand cursor.
    if (GetQuoteModeData() && !IsFullScreenBare(this) && (m_bListHover || m_bTitleHover))
        if (CColorSet* scheme = GetColorSetOfWnd(this))
            if (HCURSOR hand = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(scheme->GetCursorResId()))) {
                ::SetCursor(hand);
                return TRUE;
            }
    return CPaneWnd::OnSetCursor(pWnd, hitTest, message);
}

void CQuotePaneWnd::OnToggleTitle() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    data->SetShowTitle(data->GetShowTitle() ? 0 : 1);
    FinishViewCommand(TRUE);
}

void CQuotePaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI) {
    CQuoteModeData* data = GetQuoteModeData();
    CListID* list = data ? GetListID(data, 1) : nullptr;
    // Disabled for a list of type 5, where GetTitleBarHeight gives 0 whatever the setting says, so
    // switching it would show nothing.
    pCmdUI->Enable(data && !(list && list->GetType() == 5));
    pCmdUI->SetCheck(data && data->GetShowTitle());
}

// ------------------------------------------------------------------ captions

namespace {

constexpr UINT kAllSymbolsText = 46103;
constexpr UINT kDefaultListText = 40039;

// Gives an empty string when there is no manager, no default index or no such list; callers take
// that as having no default.
CString DefaultListName(CQVSymbolListMgr* lists) {
    int index = -1;
    QVSymbolListInfo info{};
    if (!lists || !lists->GetDefaultListIdx(&index) || !lists->GetQVSymbolListInfo(index, &info, LISTTYPE_USER))
        return CString();
    // The length is bounded by the array's size, so a name that fills it without a terminating
    // zero is not read past its end.
    return CString(info.name, static_cast<int>(strnlen(info.name, sizeof info.name)));
}

// The name of a list of one of the named kinds; empty when it has none.
CString NameOfList(CQVSymbolListMgr* lists, const CListID& list) {
    CString name;
    if (!lists) return name;
    switch (list.GetType()) {
    case LISTTYPE_USER:
    case LISTTYPE_TS: lists->GetQVSymbolListName(list.GetID(), name, list.GetType()); break;
    case LISTTYPE_GROUP: lists->GetGroupName(1, list.GetID(), name, 0); break;
    case LISTTYPE_SPECIAL: lists->GetGroupName(3, list.GetID(), name, 0); break;
    case LISTTYPE_GROUP2: lists->GetGroupName(101, list.GetID(), name, 0); break;
    default: break;
    }
    return name;
}

} // namespace

// Falls back to the default list's name whenever the list has none of its own, also for kinds
// NameOfList does not know. GetListCaption differs: there the named kinds return their name even
// when it is empty.
CString CQuotePaneWnd::GetListName() {
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CListID* list = data ? GetListID(data, 0) : nullptr;
    if (!list || !lists) return CString();
    CString name = NameOfList(lists, *list);
    if (name.IsEmpty()) name = DefaultListName(lists);
    return name;
}

CString CQuotePaneWnd::GetListCaption() {
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CListID* list = data ? GetListID(data, 0) : nullptr;
    if (!list || !lists) return CString();
    CString caption;
    switch (list->GetType()) {
    case LISTTYPE_USER:
    case LISTTYPE_TS:
    case LISTTYPE_GROUP:
    case LISTTYPE_GROUP2: return NameOfList(lists, *list);
    case LISTTYPE_SPECIAL: {
        // The group name followed by the pseudo-symbol's own text; the name
        // alone while the list has no pseudo-symbol (or it has no text yet).
        const CString name = NameOfList(lists, *list);
        // The cast gives null both for a missing list and for one of another class, and the
        // caption is then the name alone.
        const auto* special = dynamic_cast<const CSpecialList*>(m_pStockList);
        const CString text = special ? special->GetSpecialText() : CString();
        if (text.IsEmpty()) return name;
        caption.Format("%s(%s)", name.GetString(), text.GetString());
        return caption;
    }
    case LISTTYPE_ALL: return CStrUtil::LoadResourceString(kAllSymbolsText);
    default: break;
    }
    const CString name = DefaultListName(lists);
    // Any other kind is shown as the default list: the resource text with the list's name in
    // brackets. Without a default list the caption stays empty.
    if (!name.IsEmpty())
        caption.Format("%s(%s)", CStrUtil::LoadResourceString(kDefaultListText).GetString(), name.GetString());
    return caption;
}

void CQuotePaneWnd::GetPaneTitle(CString* out, BOOL withSymbol) {
    if (!out) return;
    CPaneWnd::GetPaneTitle(out, withSymbol);
    const CString name = GetListName();
    // The base class has to write its title first, since the list's name is put in front of it:
    // "Quotes" becomes "Tech Quotes" for a list named Tech.
    if (!name.IsEmpty()) *out = name + " " + *out;
}

// ------------------------------------------------------------------ stacked field rows

void CQuotePaneWnd::StartTitleRowTimer() {
    if (!m_hWnd) return;
    // The old timer is stopped first, so a new column set without a cycle time does not go on
    // cycling at the previous set's pace.
    KillTimer(kTitleRowTimer);
    // A set without a cycle time keeps its first field row.
    const int seconds = m_pTitle ? m_pTitle->GetCycleTime() : 0;
    if (seconds > 0) SetTimer(kTitleRowTimer, static_cast<UINT>(seconds) * 1000, nullptr);
}

// At least 1 and at most 3 field rows count, and a row outside them becomes 0. That makes the
// cycle wrap: with 3 rows, row 3 shows row 0 again.
void CQuotePaneWnd::ShowTitleRow(int row) {
    const int rows = m_pTitle ? std::clamp(m_pTitle->GetRowCount(), 1, 3) : 1;
    m_nTitleRow = row >= 0 && row < rows ? row : 0;
    for (CQuoteGridWnd* grid : m_grids) {
        // Grids without a window get the row too, so they agree with the others once they are
        // created; only the repaint needs a window.
        grid->SetSubTitle(m_nTitleRow);
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
    }
}

void CQuotePaneWnd::OnTitleRowTick() {
    if (!m_pTitle || m_pTitle->GetRowCount() <= 1) return;
    // Asks for the next row without checking for the end, as ShowTitleRow does the wrapping: two
    // rows give 0, 1, 0 and so on.
    ShowTitleRow(m_nTitleRow + 1);
}
