// The tick pane's group band: up to three of the symbol's groups as links
// under the title, and a button whose menu lists every item of every group.
// The groups come from the quote service (a header record per group, its
// items after it); an exchange's own list decides which come first.
#include "panes/tick/pane/tickpanewnd.h"

#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kGroupButtonSize = 13;
constexpr UINT kStrNoGroup = 39138;
// This counts positions in m_groups, not drawn links: a group without items among the first three
// still uses up its place.
constexpr int kMaxShownGroups = 3;
// FindGroupCommand accepts commands 1 to 100 and refuses the rest before it looks at the groups.
constexpr int kMaxGroupCommand = 100;

// Without a colour set each entry comes out white, so callers need no null check of their own.
COLORREF Color(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

// The field may fill its whole array without a terminating zero, so the length is bounded by the
// array's size before the text is copied.
CString FieldText(const char* field, size_t size) { return CString(std::string(field, strnlen(field, size)).c_str()); }

// A menu item shows "&" as itself.
CString MenuItemText(const CString& text) {
    CString out = text;
    out.Replace("&", "&&");
    return out;
}

} // namespace

// One pass over the pattern builds the address, and inserted text is not scanned again, so a "%s"
// inside an id stays plain text. With id G1 and item X, "a=%s&b=%s" gives "a=G1&b=X", and so does
// "a=%1$s&b=%2$s". A third "%s" is copied as it stands.
CString CTickPaneWnd::GroupLinkUrl(const CString& pattern, const CString& id, const CString& item) {
    // "%1$s" is the group id and "%2$s" the item anywhere; otherwise the
    // first two "%s" take them in that order. The address is never used as a
    // format of its own.
    const std::string in = pattern.GetString();
    std::string out;
    int used = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in.compare(i, 4, "%1$s") == 0 || in.compare(i, 4, "%2$s") == 0) {
            out += (in[i + 1] == '1' ? id : item).GetString();
            // Together with the loop's own step this passes the four characters of the
            // placeholder.
            i += 3;
        } else if (in[i] == '%' && i + 1 < in.size() && in[i + 1] == 's' && used < 2) {
            out += (used++ == 0 ? id : item).GetString();
            ++i;
        } else {
            out += in[i];
        }
    }
    return CString(out.c_str());
}

// The ids are split at commas and compared whole by OrderGroups, so the lists must hold no spaces.
// An exchange without a list returns an empty string, which leaves the groups in the order they
// arrived.
CString CTickPaneWnd::GroupPriorityIds(int exchange) {
    switch (exchange) {
    case 1:
    case 2:
        return "G00020,G00030,G00040,G04410,G04210,G04010,G05010";
    case 7:
        return "G03020,G04010,G04210,G04410,G05012";
    case 8:
    case 9:
        return "G02030,G04410,G04210,G04010,G05011";
    case 10:
        return "G01420";
    case 11:
        return "G01320";
    case 12:
        return "G01520";
    default:
        return CString();
    }
}

// The first record with a given id wins; a later duplicate changes neither its name nor its place.
void CTickPaneWnd::AddGroup(const CString& id, const CString& name) {
    if (m_groupIndex.count(id)) return;
    // m_groupIndex maps an id to its position in m_groups. The size before the push is that
    // position: with two groups present, the new one gets 2.
    m_groupIndex[id] = static_cast<int>(m_groups.size());
    GroupEntry entry;
    entry.id = id;
    entry.name = name;
    m_groups.push_back(std::move(entry));
}

// An item whose owner is empty or unknown is dropped without notice, so a group has to be added
// before its items.
void CTickPaneWnd::AddGroupItem(const CString& previousId, const CString& id, const CString& name) {
    const auto it = m_groupIndex.find(previousId);
    if (previousId.IsEmpty() || it == m_groupIndex.end()) return;
    m_groups[static_cast<size_t>(it->second)].items.emplace_back(id, name);
}

// Listed groups move to the front in the list's order and the others follow in their old order: A,
// B, C with the list "C,X,A" become C, A, B. Unknown ids such as X are passed over.
void CTickPaneWnd::OrderGroups(const CString& priorityIds) {
    // Positions are looked up through the index, so the order is left alone unless index and
    // groups match in number.
    if (m_groups.size() != m_groupIndex.size()) return;
    std::vector<GroupEntry> ordered;
    std::vector<bool> taken(m_groups.size(), false);
    int start = 0;
    while (start <= priorityIds.GetLength() && !priorityIds.IsEmpty()) {
        int comma = priorityIds.Find(',', start);
        // The last id has no comma after it, so it ends at the end of the text; start then lies
        // one past the length and the loop stops.
        if (comma < 0) comma = priorityIds.GetLength();
        const CString id = priorityIds.Mid(start, comma - start);
        if (const auto it = m_groupIndex.find(id); it != m_groupIndex.end() && !taken[static_cast<size_t>(it->second)]) {
            // The mark keeps an id that is listed twice from being copied twice, and keeps the
            // second loop from adding it again.
            taken[static_cast<size_t>(it->second)] = true;
            ordered.push_back(m_groups[static_cast<size_t>(it->second)]);
        }
        start = comma + 1;
    }
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (!taken[i]) ordered.push_back(m_groups[i]);
    m_groups = std::move(ordered);
    // The groups have moved, so the old positions in the index no longer hold.
    m_groupIndex.clear();
    for (size_t i = 0; i < m_groups.size(); ++i) m_groupIndex[m_groups[i].id] = static_cast<int>(i);
}

// lastCommand is the zero-based running number of a group's last item, counted across the groups
// in their present order. Groups of 2, 0 and 3 items get 1, 1 and 4. Menu commands are one higher,
// so they run 1 to 2, none, and 3 to 5. Reordering groups or changing item counts calls for a new
// run.
void CTickPaneWnd::AssignGroupCommands() {
    int last = -1;
    for (GroupEntry& g : m_groups) {
        last += static_cast<int>(g.items.size());
        g.lastCommand = last;
    }
}

void CTickPaneWnd::RebuildGroups() {
    // Clearing comes before the checks, so an early return leaves no groups of a former symbol
    // behind.
    m_groups.clear();
    m_groupIndex.clear();
    CTickModeData* data = GetTickModeData(1);
    if (!data || !data->GetShowGroupInfo() || data->GetSymbolID().IsEmpty() || !m_stockKey) return;
    const CString id = m_stockKey->GetID();
    // The symbol table's text of kind 112 names the row of the information
    // strings that hold the symbol's group keys; without one, the symbol's
    // own id does.
    CString code;
    if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(112, id, "", code) || code.IsEmpty())
        code = m_stockKey->GetID(TRUE);
    CStringArray info;
    CString info2, info3;
    // The two keys stay empty if the row is missing or too short, and the query is still made with
    // them.
    if (CStockKey::GetInfoStringArray(22, code, info, id)) {
        if (info.GetSize() > 2) info2 = info[2];
        if (info.GetSize() > 3) info3 = info[3];
    }
    void* records = nullptr;
    int count = 0;
    if (!VDFindSymbolGroup(id.GetString(), info2.GetString(), info3.GetString(), &records, &count) || !records) {
        VDFree(records);
        return;
    }
    const auto* groups = static_cast<const GroupInfo*>(records);
    for (int i = 0; i < count; ++i) {
        const GroupInfo& g = groups[i];
        const CString gid = FieldText(g.id, sizeof g.id);
        const CString name = FieldText(g.caption, sizeof g.caption);
        if (g.hasSubGroups) {
            AddGroup(gid, name);
        } else {
            const CString previous = i > 0 ? FieldText(groups[i - 1].id, sizeof groups[i - 1].id) : CString();
            // An item belongs to the group of the record before it; after
            // another item, to that item's group.
            CString owner = previous;
            // For the records G1 (header), a, b, the item a finds G1 directly before it, while b
            // finds a and walks back to G1. An item in the very first record has an empty owner
            // and is dropped by AddGroupItem.
            if (i > 0 && !groups[i - 1].hasSubGroups)
                for (int j = i - 1; j >= 0; --j)
                    if (groups[j].hasSubGroups) {
                        owner = FieldText(groups[j].id, sizeof groups[j].id);
                        break;
                    }
            AddGroupItem(owner, gid, name);
        }
    }
    // The ids and names were copied into strings above, so nothing below reads the records.
    VDFree(records);
    OrderGroups(GroupPriorityIds(m_stockKey->GetExchID()));
    // Sorting by item id, byte by byte, settles which item comes first, and that is the one the
    // group's link shows and opens.
    for (GroupEntry& g : m_groups)
        std::sort(g.items.begin(), g.items.end(),
                  [](const auto& a, const auto& b) { return std::strcmp(a.first.GetString(), b.first.GetString()) < 0; });
    // Numbering comes after OrderGroups because the commands depend on the order of the groups.
    AssignGroupCommands();
}

// The taller of the two fonts sets the height, plus 8 percent in whole numbers and 2 pixels: a
// text height of 15 gives 16 + 2 = 18. Without a settings record the height is 0.
int CTickPaneWnd::GetGroupLineHeight(CDC* pDC) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return 0;
    int h = 0;
    if (CFontRef* text = data->GetFont(0)) h = std::max(h, static_cast<int>(text->CalcTextSizeCached(pDC, "國").cy));
    if (CFontRef* digit = data->GetFont(1)) h = std::max(h, static_cast<int>(digit->CalcTextSizeCached(pDC, "0").cy));
    return h * 108 / 100 + 2;
}

// Stores the band and places the button and link rectangles that DrawGroups and HitTestGroups rely
// on, so it must run again after RebuildGroups has replaced the groups.
void CTickPaneWnd::LayoutGroupBand(CDC* pDC, CRect& rect) {
    m_groupBandRect = rect;
    CRect inner = rect;
    inner.DeflateRect(4, 2);
    // The button is the one made with the pane (its icons of the colour preset).
    if (m_groupButton && m_groupButton->GetSafeHwnd()) {
        if (inner.IsRectEmpty()) {
            m_groupButton->MoveWindow(CRect(), FALSE);
            m_groupButton->ShowWindow(SW_HIDE);
        } else {
            const CRect button(inner.left, inner.top + 4, inner.left + kGroupButtonSize,
                               inner.top + 4 + kGroupButtonSize);
            m_groupButton->MoveWindow(&button, TRUE);
            m_groupButton->ShowWindow(SW_SHOW);
        }
    }
    // A group that gets no rectangle below is neither drawn nor hit, so old ones must not remain.
    for (GroupEntry& g : m_groups) g.rect.SetRectEmpty();
    CTickModeData* data = GetTickModeData(1);
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    // A lone entry with an empty id is a placeholder: it takes the width of the band, and
    // DrawGroups writes the "no group" text there.
    if (m_groups.size() == 1 && m_groups[0].id.IsEmpty()) {
        m_groups[0].rect = CRect(inner.left + 17, inner.top, rect.right, inner.bottom);
        return;
    }
    const int gap = static_cast<int>(font->CalcTextSizeCached(pDC, "國").cx);
    // The links start 4 pixels right of the 13 pixel wide button.
    int x = inner.left + 17;
    for (size_t i = 0; i < m_groups.size() && i < kMaxShownGroups; ++i) {
        GroupEntry& g = m_groups[i];
        if (g.items.empty()) continue;
        if (x >= rect.right) continue;
        const int w = static_cast<int>(font->CalcTextSizeCached(pDC, g.items.front().second).cx);
        // A link that would pass the band's right edge is cut there, and its text ends in an
        // ellipsis. With x at 21, a text width of 30 and a gap of 12, the first link spans 21 to
        // 51 and the next starts at 63.
        g.rect = CRect(x, inner.top, std::min(x + w, static_cast<int>(rect.right)), inner.bottom);
        x += w + gap;
    }
}

// The groups themselves are kept; only the rectangles are emptied, which stops drawing and hit
// testing until LayoutGroupBand sets them again.
void CTickPaneWnd::HideGroupBand() {
    if (m_groupButton && m_groupButton->GetSafeHwnd()) {
        m_groupButton->ShowWindow(SW_HIDE);
        m_groupButton->MoveWindow(CRect(), FALSE);
    }
    m_groupBandRect.SetRectEmpty();
    for (GroupEntry& g : m_groups) g.rect.SetRectEmpty();
}

void CTickPaneWnd::DrawGroups(CDC* pDC) {
    CTickModeData* data = GetTickModeData(1);
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || !pDC || m_groupBandRect.IsRectEmpty()) return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFont* old = pDC->SelectObject(font->GetFont());
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(Color(scheme, 20));
    pDC->SetTextColor(Color(scheme, 21));
    for (size_t i = 0; i < m_groups.size() && i < kMaxShownGroups; ++i) {
        const GroupEntry& g = m_groups[i];
        if (g.rect.IsRectEmpty()) continue;
        CString text;
        if (!g.id.IsEmpty() && !g.items.empty()) text = g.items.front().second;
        else text.LoadString(kStrNoGroup);
        CRect r = g.rect;
        // The bottom pixel row is left free for the line drawn under a hovered link.
        r.bottom -= 1;
        pDC->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (g.hover) {
            CRect line(g.rect.left, g.rect.bottom - 1, g.rect.right, g.rect.bottom);
            pDC->FillSolidRect(&line, Color(scheme, 21));
        }
    }
    // The old font goes back into the device context, which must not keep a font it does not own
    // selected.
    pDC->SelectObject(old);
}

void CTickPaneWnd::DrawGroupBorder(CDC* pDC) {
    if (!pDC || m_groupBandRect.IsRectEmpty()) return;
    CBrush border(Color(GetColorSetOfWnd(this), 130));
    pDC->FrameRect(&m_groupBandRect, &border);
}

// The loop goes on after a hit so that the link hovered before loses its mark. Only links whose
// state changes are repainted. On a miss, id and firstItem are left untouched.
BOOL CTickPaneWnd::HitTestGroups(CPoint point, CString& id, CString& firstItem) {
    BOOL found = FALSE;
    for (GroupEntry& g : m_groups) {
        if (g.id.IsEmpty()) continue;
        const bool over = !found && !g.rect.IsRectEmpty() && g.rect.PtInRect(point);
        if (over != g.hover) {
            g.hover = over;
            if (GetSafeHwnd()) InvalidateRect(&g.rect, FALSE);
        }
        if (over) {
            found = TRUE;
            id = g.id;
            firstItem = g.items.empty() ? CString() : g.items.front().first;
        }
    }
    return found;
}

// The reverse of AssignGroupCommands. With groups of 2, 0 and 3 items, command 4 falls in the
// third group, whose first command is 4 - 3 + 2 = 3, and so gives its item 1. The empty group has
// the range 3 to 2, which no command can match.
BOOL CTickPaneWnd::FindGroupCommand(int command, CString& id, CString& item) const {
    if (command < 1 || command > kMaxGroupCommand) return FALSE;
    for (const GroupEntry& g : m_groups) {
        const int first = g.lastCommand - static_cast<int>(g.items.size()) + 2;   // command of item 0
        if (command < first || command > g.lastCommand + 1) continue;
        id = g.id;
        item = g.items[static_cast<size_t>(command - first)].first;
        return TRUE;
    }
    return FALSE;
}

void CTickPaneWnd::OnGroupMenu() {
    if (m_groups.empty() || (m_groups.size() == 1 && m_groups[0].id.IsEmpty())) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    int previousLast = -1;
    for (const GroupEntry& g : m_groups) {
        // An item without a caption is left out of the menu but keeps its number, so the commands
        // of later items still agree with FindGroupCommand.
        for (size_t j = 0; j < g.items.size(); ++j)
            if (!g.items[j].second.IsEmpty())
                menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(previousLast + 1 + static_cast<int>(j) + 1),
                                MenuItemText(g.items[j].second));
        previousLast = g.lastCommand;
    }
    if (menu.GetMenuItemCount() == 0) return;
    CRect button;
    if (m_groupButton && m_groupButton->GetSafeHwnd()) m_groupButton->GetWindowRect(&button);
    // TPM_RETURNCMD hands the choice back here instead of sending a command message. A menu closed
    // without a choice gives 0, which FindGroupCommand refuses.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD, button.left, button.bottom, this);
    CString id, item;
    if (FindGroupCommand(static_cast<int>(chosen), id, item)) OpenGroupLink(id, item);
}

// A command that is not one of the group menu's items goes on along the
// command route (ids this low are also those of dialog buttons).
BOOL CTickPaneWnd::OnGroupLinkCmd(UINT id) {
    CString group, item;
    if (!FindGroupCommand(static_cast<int>(id), group, item)) return FALSE;
    OpenGroupLink(group, item);
    return TRUE;
}

// Nothing opens unless id, item and a configured address pattern are all present and the main
// frame offers IFramePages.
void CTickPaneWnd::OpenGroupLink(const CString& id, const CString& item) {
    CMenuConfig* config = GetMenuConfig();
    if (id.IsEmpty() || item.IsEmpty() || !config) return;
    CString pattern;
    if (!config->GetTypedUrl(9, pattern) || pattern.IsEmpty()) return;
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame())) main->ExecuteUrl(GroupLinkUrl(pattern, id, item));
}
