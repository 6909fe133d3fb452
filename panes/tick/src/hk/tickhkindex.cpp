// The index lines of the Hong Kong module view's title strip.
#include "panes/tick/hk/tickhkstrips.h"

#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>

// Shows a quote line for one index and lets the user pick another from a popup menu. The choices
// come from three stock lists that ReloadSources builds, and a position counts through them end to
// end: first the group, then the filtered keys, then the related list. GetIndexKey turns a
// position into a key, and drawing, the menu and the commands share that numbering, so they have
// to change together. Showing the window, a symbol change and list notices reload the lists or
// refresh their quotes and then repaint.
IMPLEMENT_DYNCREATE(CTickIndexWnd, CTickNoToolChildWnd)
IMPLEMENT_DYNCREATE(CTickStockIndexWnd, CTickIndexWnd)
IMPLEMENT_DYNCREATE(CTickIndustryWnd, CTickIndexWnd)

namespace {

// The Hong Kong index group and the same group as the filtered source.
constexpr char kGroupList[] = "G03010,G13010010";
constexpr char kFilterList[] = "G03010,G13010015";
// Drawn from left to right in this order. DrawIndexLine treats 2 as the name, in the text font,
// and 79 as a ratio that is left out when it does not fit whole.
constexpr int kLineFields[] = {2, 48, 78, 79};

} // namespace

BEGIN_MESSAGE_MAP(CTickIndexWnd, CTickNoToolChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickStockIndexWnd, CTickIndexWnd)
    ON_BN_CLICKED(CTickIndexWnd::kButtonId, OnIndexMenu)
    ON_COMMAND_RANGE(CTickIndexWnd::kFirstIndexCmd, CTickIndexWnd::kLastIndexCmd, OnSelectIndex)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickIndustryWnd, CTickIndexWnd)
    ON_BN_CLICKED(CTickIndexWnd::kButtonId, OnIndexMenu)
    ON_COMMAND_RANGE(CTickIndexWnd::kFirstIndexCmd, CTickIndexWnd::kLastIndexCmd, OnSelectIndex)
END_MESSAGE_MAP()

CTickIndexWnd::CTickIndexWnd() = default;

CTickIndexWnd::CTickIndexWnd(int firstPosition) : m_position(firstPosition) {}

CTickIndexWnd::~CTickIndexWnd() {
    DeleteSources();
    // ImageList_GetIcon in OnCreate made these icons for this window, so it has to destroy them.
    // Entries that are still null, as after a failed OnCreate, are skipped.
    for (HICON& icon : m_buttonIcons)
        if (icon) ::DestroyIcon(icon);
}

void CTickIndexWnd::DeleteSources() {
    // Each pointer is nulled after its Release, so a second call releases nothing twice.
    // m_filtered is emptied too, because its keys were taken from m_filter.
    for (CStockList** list : {&m_related, &m_group, &m_filter})
        if (*list) {
            (*list)->Release();
            *list = nullptr;
        }
    m_filtered.clear();
    m_groupCount = m_relatedCount = m_filteredCount = 0;
}

BOOL CTickIndexWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

CWnd* CTickIndexWnd::GetMenuButton() const { return m_button.get(); }

// The module view is looked for first as the window's parent, then as its parent pane. A page that
// has no window yet counts as no page, and callers get null.
CHKPageWnd* CTickIndexWnd::GetHostPage() {
    auto* view = dynamic_cast<CHKModuleViewWnd*>(GetParent());
    if (!view) view = dynamic_cast<CHKModuleViewWnd*>(GetParentPane());
    if (!view || !view->GetPage().GetSafeHwnd()) return nullptr;
    return &view->GetPage();
}

CStockKey* CTickIndexWnd::GetStockKey() {
    CHKPageWnd* page = GetHostPage();
    return page ? page->GetStockKey() : nullptr;
}

CTickModeData* CTickIndexWnd::GetHostModeData() {
    CHKPageWnd* page = GetHostPage();
    return page ? page->GetTickModeData(1) : nullptr;
}

void CTickIndexWnd::BindList(CStockList* list) {
    // The list is subscribed before its quotes are fetched. No positions are passed here, whereas
    // HandleListNotify fetches just the positions a notice names.
    list->BuildIdTable();
    list->Subscribe(nullptr, 0, TRUE);
    list->FetchQuotes(nullptr, 0, FALSE);
}

// Rebuilds the three sources one after the other. Each is released, nulled and counted as zero
// before it is made again, so a source that fails drops out of the numbering and the others still
// work. The result is true when at least one list exists.
BOOL CTickIndexWnd::ReloadSources() {
    // the index group
    if (m_group) m_group->Release();
    m_group = nullptr;
    m_groupCount = 0;
    CListID group;
    group.SetData(LISTTYPE_GROUP, kGroupList, TRUE);
    if (g_pStockMgr && g_pStockMgr->CreateStockList(&group, &m_group, FALSE) && m_group) {
        BindList(m_group);
        m_groupCount = m_group->GetCount();
    }
    // the indexes the page's symbol belongs to
    CHKPageWnd* page = GetHostPage();
    // The related list depends on the page's symbol, which is why a symbol change has to reload;
    // without a page or key this source stays empty.
    m_paneKey = page ? page->GetStockKey() : nullptr;
    if (m_related) m_related->Release();
    m_related = nullptr;
    m_relatedCount = 0;
    if (m_paneKey && g_pStockMgr && g_pStockMgr->GetRelatedList(m_paneKey, kRelationKind, &m_related) && m_related) {
        BindList(m_related);
        m_relatedCount = m_related->GetCount();
    }
    // the group's indexes whose name holds the filter text
    if (m_filter) m_filter->Release();
    m_filter = nullptr;
    m_filtered.clear();
    m_filteredCount = 0;
    CListID filter;
    filter.SetData(LISTTYPE_GROUP, kFilterList, TRUE);
    const CString word = CStrUtil::LoadResourceString(kStrFilter);
    if (!word.IsEmpty() && g_pStockMgr && g_pStockMgr->CreateStockList(&filter, &m_filter, FALSE) && m_filter) {
        BindList(m_filter);
        for (int i = 0; i < m_filter->GetCount(); ++i) {
            CStockKey* key = m_filter->GetStockKey(i);
            if (!key) break;
            CString name;
            key->GetFieldString(2, name, 0);
            // These keys are borrowed from m_filter and must be dropped whenever that list is
            // released.
            if (name.Find(word) >= 0) m_filtered.push_back(key);
        }
        m_filteredCount = static_cast<int>(m_filtered.size());
    } else if (m_filter) {
        // Creation can report failure and still have set the pointer. Releasing it here keeps
        // m_filter set only together with a bound and scanned list.
        m_filter->Release();
        m_filter = nullptr;
    }
    return m_group || m_related || m_filter;
}

// Takes the start of each source off the position. With 3 group, 2 filtered and 4 related entries,
// position 4 is filtered entry 1 and position 6 is related entry 1.
CStockKey* CTickIndexWnd::GetIndexKey(int position) {
    const int total = GetItemCount();
    if (position < 0 || position >= total) {
        // A position out of range also resets the member, whatever position the caller asked for,
        // so the line falls back to the first entry.
        m_position = 0;
        position = 0;
        if (total <= 0) return nullptr;
    }
    if (position < m_groupCount) return m_group ? m_group->GetStockKey(position) : nullptr;
    if (position < m_groupCount + m_filteredCount) return m_filtered[static_cast<size_t>(position - m_groupCount)];
    return m_related ? m_related->GetStockKey(position - m_groupCount - m_filteredCount) : nullptr;
}

BOOL CTickIndexWnd::CanOpenMenu() const { return m_group || m_related || m_filter; }
// This window does not count the filter list: if that is the one source present, its menu stays
// closed.
BOOL CTickStockIndexWnd::CanOpenMenu() const { return m_group || m_related; }

void CTickIndexWnd::DrawIndexLine(CDC* pDC, int position) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!GetHostPage() || !scheme || !data || !(m_group || m_related || m_filter)) return;
    CStockKey* key = GetIndexKey(position);
    if (!key) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    if (!text || !digit) return;
    CRect client;
    GetClientRect(&client);
    // The text starts 27 pixels in, clear of the button, which OnSize places from 7 to 23.
    int x = client.left + 3 + 24;
    const int right = client.right - 3;
    CFont* old = pDC->SelectObject(text->GetFont());
    pDC->SetBkMode(TRANSPARENT);
    for (int field : kLineFields) {
        CString value;
        const int v = key->GetFieldString(field, value, field == 78 ? 1 : 0);
        if (value.IsEmpty()) value = "--";
        if (field == 2) {
            pDC->SetTextColor(scheme->GetColor(21));
            pDC->SelectObject(text->GetFont());
        } else {
            pDC->SetTextColor(GetQuoteFieldColor(this, scheme, key, field, v, nullptr, CString()));
            pDC->SelectObject(digit->GetFont());
        }
        // The other fields may end in an ellipsis, but a ratio cut short would mislead, so it is
        // drawn whole or not at all.
        if (field == 79) {
            value = RatioText(value);
            if (x + pDC->GetTextExtent(value).cx > right) break;
        }
        CRect r(x, client.top, right, client.bottom);
        pDC->DrawText(value, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        x += pDC->GetTextExtent(value).cx + 15;
        // Leaving the loop instead of the method lets the old font be selected again below.
        if (x >= right) break;
    }
    pDC->SelectObject(old);
}

BOOL CTickIndexWnd::BuildMenu(CMenu& menu) {
    if (!menu.CreatePopupMenu()) return FALSE;
    const int total = GetItemCount();
    // Falls back to the first entry for a position out of range, as GetIndexKey does, so the check
    // mark and the drawn line agree.
    const int checked = m_position >= 0 && m_position < total ? m_position : 0;
    for (int p = 0; p < total; ++p) {
        CStockKey* key = GetIndexKey(p);
        // One missing key gives up the whole menu, and OnIndexMenu then shows nothing.
        if (!key) return FALSE;
        CString name;
        key->GetFieldString(2, name, 0);
        // The command number carries the position: entry 3 gets kFirstIndexCmd + 3, and
        // OnSelectIndex subtracts the base again.
        menu.AppendMenu(MF_STRING | (p == checked ? MF_CHECKED : 0), kFirstIndexCmd + static_cast<UINT>(p), name);
    }
    return TRUE;
}

void CTickIndexWnd::OnIndexMenu() {
    if (!CanOpenMenu()) return;
    CMenu menu;
    if (!BuildMenu(menu)) return;
    CPoint corner(m_buttonRect.left, m_buttonRect.top);
    ClientToScreen(&corner);
    // The menu runs its own message loop, during which this window can be destroyed. The handle is
    // kept in a local so that the test after the menu need not touch the object.
    HWND self = m_hWnd;
    // With TPM_RETURNCMD the choice comes back as the result instead of as a command message, so
    // OnSelectIndex is called by hand below. Closing the menu without a choice ends in a plain
    // repaint.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, corner.x, corner.y, this);
    if (!::IsWindow(self)) return;
    menu.DestroyMenu();
    if (chosen >= kFirstIndexCmd && chosen <= kLastIndexCmd) OnSelectIndex(chosen);
    else Repaint();
}

void CTickIndexWnd::OnSelectIndex(UINT id) {
    if (id < kFirstIndexCmd || id > kLastIndexCmd) return;
    m_position = static_cast<int>(id - kFirstIndexCmd);
    Repaint();
}

// ---- the tick-child protocol ----

void CTickIndexWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    ReloadSources();
    Repaint();
}

void CTickIndexWnd::OnSymbolChanged() { OnShowChild(TRUE); }

void CTickStockIndexWnd::OnSymbolChanged() {
    OnShowChild(TRUE);
    // Positions from the group and filtered counts upward belong to the related list, which
    // changes with the symbol. With 3 and 2 entries, position 4 is kept while 5 and above go back
    // to the first position. The test must follow the reload, which sets the counts.
    if (m_position >= GetGroupCount() + GetFilteredCount()) m_position = CTickIndustryWnd::kFirstPosition;
}

void CTickIndustryWnd::OnSymbolChanged() {
    OnShowChild(TRUE);
    if (m_position >= GetGroupCount() + GetFilteredCount()) m_position = kFirstPosition;
}

// Answers whether the line needs a repaint. A null list, a notice that does not match the list and
// a kind not listed here give FALSE.
BOOL CTickIndexWnd::HandleListNotify(CStockList* list, WPARAM kind, LPARAM data) {
    if (!list) return FALSE;
    CUIntArray positions;
    if (!list->MatchNotify(static_cast<int>(kind), data, &positions)) return FALSE;
    switch (kind) {
    case 1: case 2: case 13: case 14:
        // This releases the list passed in, so it must not be used after the call.
        ReloadSources();
        return TRUE;
    case 3: case 4: case 5: case 6: {
        if (list->GetCount() == 0) return FALSE;
        std::vector<int> selection;
        for (INT_PTR i = 0; i < positions.GetSize(); ++i) selection.push_back(static_cast<int>(positions[i]));
        if (!selection.empty()) list->FetchQuotes(selection.data(), static_cast<int>(selection.size()), FALSE);
        // Goes down the changed positions and stops at the first key with a valid, updated quote;
        // that key alone gets UpdateOtherQuote in this pass.
        for (int p : selection) {
            CStockKey* key = list->GetStockKey(p);
            if (!key) continue;
            key->UpdateQuote();
            if (key->IsQuoteValid() && key->IsQuoteUpdated()) {
                key->UpdateOtherQuote();
                break;
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

void CTickIndexWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    // The results are stored first so that each list sees the notice, which a chained || would
    // prevent. Each member is read just before its own call, so a reload in one call hands the new
    // list to the next.
    const BOOL a = HandleListNotify(m_related, kind, data);
    const BOOL b = HandleListNotify(m_group, kind, data);
    const BOOL c = HandleListNotify(m_filter, kind, data);
    if (a || b || c) Repaint();
}

void CTickIndexWnd::OnDataReload() {
    for (CStockList* list : {m_group, m_filter, m_related}) {
        if (!list) continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            CStockKey* key = list->GetStockKey(i);
            if (!key) continue;
            // The buffer is cleared before the updates so that they fill it afresh. The lists
            // themselves are rebuilt afterwards by OnShowChild.
            key->ClearBuffer(1);
            key->UpdateQuote();
            key->UpdateTick(1, 0, 0);
            key->UpdateData(1);
            key->UpdateOtherQuote();
        }
    }
    OnShowChild(TRUE);
    if (GetSafeHwnd()) UpdateWindow();
}

void CTickIndexWnd::OnFontChanged() { Repaint(); }
void CTickIndexWnd::OnColorChanged() { Repaint(); }

void CTickIndexWnd::OnDraw(CDC* pDC) {
    if (!GetHostPage() || !GetColorScheme()) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect&) { DrawIndexLine(dc, m_position); });
}

void CTickIndexWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetHostPage() || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    DrawIndexLine(pDC, m_position);
    if (m_button && m_button->GetSafeHwnd()) {
        // The button's picture at its place, the place scaled like the rest.
        const int s = std::max(scale, 1);
        // The viewport origin counts in device units, so the place is multiplied by the scale:
        // left 7 at scale 2 becomes 14. A scale below 1 counts as 1.
        const CPoint old = pDC->OffsetViewportOrg(m_buttonRect.left * s, m_buttonRect.top * s);
        m_button->Printing(pDC, 0, 0, m_buttonRect.Width(), m_buttonRect.Height());
        pDC->SetViewportOrg(old);
    }
}

// ---- messages ----

int CTickIndexWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // Returning -1 from here on makes the creation of the window fail, so a missing button or
    // picture means no window.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    m_button = std::make_unique<CQVIconButton>();
    if (!m_button->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kButtonId))
        return -1;
    // The picture, and another while the mouse is over the button.
    for (int i = 0; i < 2; ++i) {
        CBitmap bitmap;
        // Pixels of the mask colour RGB(127, 127, 127) become transparent in the image list.
        if (!m_buttonImages[i].Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1) ||
            !bitmap.LoadBitmap(kButtonBitmap + static_cast<UINT>(i)) ||
            m_buttonImages[i].Add(&bitmap, RGB(127, 127, 127)) < 0)
            return -1;
        m_buttonIcons[i] = ImageList_GetIcon(m_buttonImages[i], 0, 0);
    }
    const CSize iconSize(16, 16);
    m_button->SetActiveIcon(iconSize, m_buttonIcons[0], iconSize, m_buttonIcons[1]);
    m_button->SetIcon2(iconSize, m_buttonIcons[0]);
    m_button->SetDisplayStyle(2, TRUE);
    m_button->SetUseActiveIcon(TRUE);
    m_button->SetNoFocus(TRUE);
    m_button->ShowWindow(SW_SHOW);
    return 0;
}

void CTickIndexWnd::OnSize(UINT, int, int cy) {
    if (!m_button || !m_button->GetSafeHwnd()) return;
    // The button is at most 16 high and centred: a height of 24 gives 16 with top 4, a height of
    // 10 gives 10 with top 0. m_buttonRect also places the menu and the printed button.
    const int h = cy > 16 ? 16 : std::max(cy, 0);
    const int top = cy > 16 ? (cy - 16) / 2 : 0;
    m_buttonRect = CRect(7, top, 7 + 16, top + h);
    m_button->MoveWindow(&m_buttonRect, TRUE);
}

void CTickIndexWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
// This handler and the ones below call CWnd directly and so pass over the mouse handling of the
// classes in between.
void CTickIndexWnd::OnLButtonDown(UINT flags, CPoint point) { CWnd::OnLButtonDown(flags, point); }
void CTickIndexWnd::OnLButtonUp(UINT flags, CPoint point) { CWnd::OnLButtonUp(flags, point); }
void CTickIndexWnd::OnLButtonDblClk(UINT flags, CPoint point) { CWnd::OnLButtonDblClk(flags, point); }
void CTickIndexWnd::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }
void CTickIndexWnd::OnRButtonUp(UINT flags, CPoint point) { CWnd::OnRButtonUp(flags, point); }
void CTickIndexWnd::OnRButtonDblClk(UINT flags, CPoint point) { CWnd::OnRButtonDblClk(flags, point); }
BOOL CTickIndexWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}
