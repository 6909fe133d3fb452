// The link view of module 4 (see linkview.h).
#include "info/linkview.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/pageviewwnd.h"
#include "resources/strings.h"

#include "dizi/fontref.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/preview.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Shows the entries of one symbol group as a list of links. ParseQuery splits the page address
// into group, action, columns and suffix; Refresh loads the group's entries into m_list, and a
// chosen entry comes back through OnNotify to Activate, which posts a command built from those
// same values. Quote notices 13 and 14 run Refresh again for as long as the window is registered
// with the stock manager, from OnCreate to OnDestroy. Names and ids are added to the list in the
// same order, so that one index finds both. Printing scales the list to the page and draws a
// header and a footer.
constexpr UINT kMsgColours = 1540;
constexpr UINT kStrPageOfPages = 47021;
constexpr int kHiddenTable = 17;

// A window without a colour set gets black for every entry, so callers need no null test of their
// own.
COLORREF SchemeColour(CWnd* wnd, int entry) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// A zero-terminated text of a record field.
CString Field(const char* at, size_t size) {
    // strnlen stops at size, so a field that is full and has no end byte is not read beyond its
    // last byte.
    return CString(std::string(at, strnlen(at, size)).c_str());
}

} // namespace

// The framework creates the view from its runtime class, which is why the class needs a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CLinkViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CLinkViewWnd, CChildViewWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(kMsgColours, OnColours)
    ON_MESSAGE(1541, OnIgnored)
    ON_MESSAGE(1545, OnIgnored)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(6203, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateModeControls)
END_MESSAGE_MAP()

CLinkViewWnd::CLinkViewWnd() = default;
CLinkViewWnd::~CLinkViewWnd() = default;

// Reads "type,name?action,columns;suffix". For "5,ABC?6101,3;x" the result is group type 5, name
// ABC, action 6101, columns 3 and suffix ";x". The columns and the suffix may be missing. ok
// becomes TRUE at the very end, so a caller must test it before it uses the group, the action or
// the columns.
CLinkViewWnd::Query CLinkViewWnd::ParseQuery(const CString& query) {
    Query q;
    const int mark = query.Find('?');
    // Find gives -1 without a question mark and 0 when nothing stands before it; neither leaves
    // room for a group.
    if (mark <= 0) return q;
    const CString left = query.Left(mark);
    CString right = query.Mid(mark + 1);
    const int semi = right.Find(';');
    if (semi == 0) return q;
    // The suffix keeps its semicolon, so that ActivationText can append it as it is. It is cut off
    // before the numbers are read, and it stays set in the result even if the group part turns out
    // to be unusable.
    if (semi > 0) {
        q.hasSuffix = TRUE;
        q.suffix = right.Mid(semi);
        right = right.Left(semi);
    }
    const int comma = left.Find(',');
    if (comma <= 0) return q;
    q.groupType = std::atoi(left.Left(comma));
    // The split is at the first comma, so a group name may itself contain commas: "5,A,B" gives
    // the name "A,B".
    q.groupName = left.Mid(comma + 1);
    const int columns = right.Find(',');
    if (columns > 0) {
        q.action = std::atoi(right.Left(columns));
        q.columns = std::atoi(right.Mid(columns + 1));
    } else {
        // Without a comma the whole text is the action, and columns keeps the default that Query
        // starts with.
        q.action = std::atoi(right);
    }
    q.ok = TRUE;
    return q;
}

// Builds the text for the next level: the type that follows this one, the current group name, the
// chosen key and the suffix. With the name ABC, the key K1 and the suffix ";x", the part after the
// type reads "ABC,K1;x".
CString CLinkViewWnd::ActivationText(int groupType, const CString& groupName, const CString& key,
                                     const CString& suffix) {
    CString text;
    text.Format("%d,%s,%s", NextGroupType(groupType), groupName.GetString(), key.GetString());
    if (!suffix.IsEmpty()) text += suffix;
    return text;
}

// The whole joined id text is compared, without regard to case. A row with "A,B" in column 4
// therefore matches "a,b" but not "B,A" or "A" alone.
BOOL CLinkViewWnd::IsMarkedHidden(const CString& listIds, const CArray<CStringArray>* table) {
    if (!table) return FALSE;
    for (int i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        // Columns 4 and 5 are read below, so a row needs at least six; shorter rows are passed
        // over.
        if (row.GetSize() < 6) continue;
        const CString& mark = row.GetAt(5);
        if (mark.IsEmpty() || std::atoi(mark) != 1) continue;
        if (row.GetAt(4).CompareNoCase(listIds) == 0) return TRUE;
    }
    return FALSE;
}

// Fills two parallel arrays: names[i] and ids[i] belong to the same record. Both are emptied
// first, so FALSE leaves them empty. A group that exists but has no entries gives TRUE with empty
// arrays, which Refresh treats differently from a missing group.
BOOL CLinkViewWnd::GetEntries(int groupType, const CString& groupName, CStringArray& names, CStringArray& ids) {
    names.RemoveAll();
    ids.RemoveAll();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    void* handle = nullptr;
    if (!lists || !lists->GetGroupHandle(groupType, groupName, &handle, 0) || !handle) return FALSE;
    const int count = lists->GetGroupCount(groupType, handle);
    for (int i = 0; i < count; ++i) {
        GroupInfo record;
        std::memset(&record, 0, sizeof record);
        // An unreadable record is left out of both arrays, which keeps their indexes in step.
        if (!lists->GetGroupInfo(groupType, handle, i, &record)) continue;
        const CString id = Field(record.id, sizeof record.id);
        const CString name = Field(record.caption, sizeof record.caption);
        if (groupType == 5) {
            // An entry whose group's list ids the information table marks.
            void* entry = nullptr;
            CStringArray listIds;
            // An entry whose own group or list ids cannot be found is not tested against the table
            // and stays in the list.
            if (lists->GetGroupHandle(5, id, &entry, 0) && entry && lists->GetGroupListIDs(5, entry, listIds)) {
                CString text;
                for (int j = 0; j < listIds.GetSize(); ++j) text += (j ? "," : "") + listIds.GetAt(j);
                // The continue belongs to the outer loop and comes before both Add calls, so a
                // hidden entry leaves no gap in either array.
                if (IsMarkedHidden(text, CStockKey::GetInfoArray(kHiddenTable))) continue;
            }
        }
        names.Add(name);
        ids.Add(id);
    }
    return TRUE;
}

// A result of -1 makes the framework give up the window. A missing stock manager is no failure:
// the view then exists without notices. The list is created with an empty rectangle and gets its
// real size in OnSize.
int CLinkViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    if (g_pStockMgr) {
        if (!g_pStockMgr->AddNotifyWnd(m_hWnd)) return -1;
        // Remembered so that OnDestroy removes the window only if it was really added.
        m_bRegistered = TRUE;
    }
    if (!m_list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kLinkListId)) return -1;
    m_fonts.ResetSize();
    // A list of groups is no symbol list: the bars' list boxes show none.
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this))) main->UpdateSymbolCombos(0, nullptr);
    Refresh();
    // Also when the refresh found nothing to change (a group without entries).
    ApplyFonts();
    ApplyColours();
    return 0;
}

void CLinkViewWnd::OnDestroy() {
    if (m_bRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

// Brings the list in line with the page address and the stock manager's data. A query that cannot
// be parsed leaves the group members and the entries alone and only makes the first entry current,
// in four columns. A group that is not found empties the list, shows the text for a missing group
// and leaves no current entry.
void CLinkViewWnd::Refresh() {
    int current = 0;
    IPageDocument* doc = GetDocument();
    const Query q = ParseQuery(doc ? doc->GetPageUrl().GetQuery() : CString());
    // A query without a suffix keeps the one from an earlier query.
    if (q.hasSuffix) m_strSuffix = q.suffix;
    if (q.ok) {
        // Stored before the comparison below, so that Activate uses the new action even when the
        // list itself stays untouched.
        m_nGroupType = q.groupType;
        m_strGroup = q.groupName;
        m_nAction = q.action;
        CString title;
        CStringArray names, ids;
        CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
        const BOOL named = lists && lists->GetGroupName(m_nGroupType, m_strGroup, title, 0);
        if (named && GetEntries(m_nGroupType, m_strGroup, names, ids)) {
            // The same names (in any order): nothing changes at all.
            BOOL same = names.GetSize() == m_list.GetItemCount();
            for (int i = 0; same && i < names.GetSize(); ++i) {
                BOOL found = FALSE;
                for (int j = 0; !found && j < m_list.GetItemCount(); ++j) {
                    CString text;
                    m_list.GetItem(j, &text, nullptr);
                    found = text == names.GetAt(i);
                }
                same = found;
            }
            // Leaving here keeps the user's current entry and avoids a rebuild on each notice.
            if (same) return;
            m_list.ClearTexts();
            m_list.ClearKeys();
            m_list.SetTitle(title);
            for (int i = 0; i < names.GetSize(); ++i) m_list.AddText(names.GetAt(i));
            // Keys go in the same order as the texts above; Activate later reads text and key by
            // one index.
            for (int i = 0; i < ids.GetSize(); ++i) m_list.AddKey(ids.GetAt(i));
        } else {
            m_list.SetTitle(CStrUtil::LoadResourceString(kStrNoGroup));
            m_list.ClearTexts();
            m_list.ClearKeys();
            current = -1;
        }
    }
    m_list.SetCurrent(current);
    m_list.SetColumns(q.ok ? q.columns : 4);
    // The rows depend on the number of entries and columns, so they are worked out after both are
    // set.
    m_list.CalcRows();
    ApplyFonts();
    ApplyColours();
}

void CLinkViewWnd::ApplyFonts() { m_list.ApplyFont(kLargestFontSize, kLargestFontSize); }

void CLinkViewWnd::ApplyColours() {
    CColorSet* scheme = GetColorSetOfWnd(this);
    m_list.SetColors(scheme ? scheme->GetStyle() : 0, SchemeColour(this, 20), SchemeColour(this, 336),
                     SchemeColour(this, 337), SchemeColour(this, 335), SchemeColour(this, 334));
}

void CLinkViewWnd::OnSize(UINT nType, int cx, int cy) {
    CChildViewWnd::OnSize(nType, cx, cy);
    // A size can arrive before the list window exists, and a minimised view has no area; both are
    // skipped.
    if (cx > 0 && cy > 0 && m_list.GetSafeHwnd()) {
        m_list.ShowWindow(SW_SHOW);
        m_list.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CLinkViewWnd::OnKeyDown(UINT nChar, UINT, UINT) { m_list.OnKey(nChar); }

BOOL CLinkViewWnd::PreTranslateMessage(MSG* pMsg) {
    // The space key reaches the list as it is.
    if (pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE) return FALSE;
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

LRESULT CLinkViewWnd::OnQuoteNotify(WPARAM wParam, LPARAM) {
    // Notices with these two codes re-read the group; the early return in Refresh keeps this cheap
    // when the names are unchanged.
    if (wParam == 13 || wParam == 14) Refresh();
    return 0;
}

LRESULT CLinkViewWnd::OnColours(WPARAM, LPARAM) {
    ApplyColours();
    return 0;
}

// An entry without a key leads nowhere and gives FALSE, as does a main frame that takes no symbol
// commands.
BOOL CLinkViewWnd::Activate(int index) {
    CString text, key;
    if (!m_list.GetItem(index, &text, &key) || key.IsEmpty()) return FALSE;
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this));
    return main && main->PostSymbolCommand(m_nAction, ActivationText(m_nGroupType, m_strGroup, key, m_strSuffix));
}

BOOL CLinkViewWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notice = reinterpret_cast<const NMNAVLIST*>(lParam);
    // Only code 0 from the link list is an activation; other notices and other controls go to the
    // base class.
    if (wParam != kLinkListId || !notice || notice->hdr.code != 0) return CChildViewWnd::OnNotify(wParam, lParam, pResult);
    Activate(notice->nItem);
    if (pResult) *pResult = 0;
    // The notice counts as handled even if Activate could not post a command.
    return TRUE;
}

void CLinkViewWnd::OnFontCommand(UINT id) {
    if (id == 6105) m_fonts.Increase();
    else if (id == 6106) m_fonts.Decrease();
    else m_fonts.ResetSize();
}

void CLinkViewWnd::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CLinkViewWnd::OnUpdateModeControls(CCmdUI* pCmdUI) {
    // The bars' category and list boxes choose nothing for a list of groups.
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(pCmdUI))) combo->SetCurSel(-1);
    pCmdUI->Enable(FALSE);
}

// Draws in units of two device pixels: a window of w by h is mapped to a viewport of 2w by 2h. On
// a page 2400 pixels wide the header runs from 75 to 1125 units, which is 150 to 2250 pixels, so
// both side margins are 150 pixels. Everything selected or set on the device context is put back
// at the end, because PrintContent goes on to use it.
void CLinkViewWnd::PrintHeaderAndFooter(CDC* pDC, int w, int h, int H, int V, CPrintInfo* pInfo) {
    CFontRef* font = nullptr;
    if (g_pFontMgr) g_pFontMgr->GetTextFont(kLargestFontSize, &font);
    if (!font) return;
    const int oldMode = pDC->SetMapMode(MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent has to be set before the viewport extent, or the scale is
    // adjusted to the wrong window.
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(2 * w, 2 * h);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColour(this, 46));
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    CRect header(75, 0, (H - 150) / 2, 100);
    CString pages;
    pages.Format(CStrUtil::LoadResourceString(kStrPageOfPages).GetString(), pInfo ? pInfo->m_nCurPage : 0u,
                 pInfo ? pInfo->GetMaxPage() : 0u);
    CString title;
    if (CWnd* main = GetMainFrameOfWnd(this)) main->GetWindowText(title);
    CPageViewWnd::DrawPrintHeader(pDC, header, title, pages, DT_VCENTER);
    // The last 100 device pixels of the page: with V = 3200 the footer runs from 1550 to 1600
    // units, which is 3100 to 3200 pixels.
    CRect footer(75, (V - 100) / 2, (H - 150) / 2, V / 2);
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    pDC->DrawText(CPageViewWnd::FormatPrintFooter(local), &footer, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}

void CLinkViewWnd::PrintContent(CDC* pDC, int nPrintMode, int, CPrintInfo* pInfo) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    // At least 1, since both values are divisors below.
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    if (!pInfo) {
        // A picture of the view (the bitmap command): as it is shown.
        m_list.PrintTo(pDC, 1);
        return;
    }
    const int H = pDC->GetDeviceCaps(HORZRES), V = pDC->GetDeviceCaps(VERTRES);
    // The tighter direction decides, less 400 pixels of height or 300 of width for the margins.
    // For a view of 400 by 300 on a page of 2400 by 3200, V / h is 10 and H / w is 6, so the width
    // decides: (2400 - 300) / 400 = 5.
    int scale = V / h < H / w ? (V - 400) / h : (H - 300) / w;
    // A view larger than the page would give 0 or less, which cannot serve as a scale.
    if (scale < 1) scale = 1;
    // Modes 1 and 2 centre the list and start it 200 pixels down, just below the header. In the
    // example above the left edge is (2400 - 2000) / 2 = 200.
    const CPoint offset = nPrintMode == 1 || nPrintMode == 2 ? CPoint((H - w * scale) / 2, 200) : CPoint(0, 0);
    if (pInfo->GetMaxPage() != 0) PrintHeaderAndFooter(pDC, w, h, H, V, pInfo);
    const int oldMode = pDC->SetMapMode(MM_ISOTROPIC);
    const CSize oldWindow = pDC->SetWindowExt(w, h);
    const CSize oldViewport = pDC->SetViewportExt(scale * w, scale * h);
    pDC->OffsetViewportOrg(offset.x, offset.y);
    m_list.PrintTo(pDC, scale);
    // The origin is moved back by the same amounts, so that the next page starts from the same
    // place.
    pDC->OffsetViewportOrg(-offset.x, -offset.y);
    pDC->SetViewportExt(oldViewport.cx, oldViewport.cy);
    pDC->SetWindowExt(oldWindow.cx, oldWindow.cy);
    pDC->SetMapMode(oldMode);
}
