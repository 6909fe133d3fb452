// The alert item lists and the spin-box helpers of the settings pages.
#include "panes/shared/alertlistbox.h"

#include "qvsymbol/qvsymbol.h"
#include "win32/commctrl.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

namespace {

// strnlen stops at the array's own size, so a name that fills the whole array without a terminator
// is not read past its end.
template <size_t N> CString Bounded(const char (&text)[N]) { return CString(text, static_cast<int>(strnlen(text, N))); }

// A null record gives an empty name, so the comparison below needs no null check of its own.
CString RecordName(const QVBaseAttr* r) { return r ? Bounded(r->info.name) : CString(); }

// The up-down control whose buddy is `spin`.
HWND ArrowsOf(CWnd* spin)
{
    // An up-down control is a sibling of its buddy, so the search runs over the children of the
    // parent. A null or windowless `spin` gives nullptr, as does a spin box without arrows.
    CWnd* parent = spin && spin->GetSafeHwnd() ? spin->GetParent() : nullptr;
    if (!parent)
        return nullptr;
    for (HWND child = ::GetWindow(parent->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        ::GetClassName(child, name, sizeof name);
        // The class is compared before UDM_GETBUDDY is sent, because that message number lies in
        // the WM_USER range and can mean something else to a control of another class.
        if (std::strcmp(name, UPDOWN_CLASS) == 0 &&
            reinterpret_cast<HWND>(::SendMessage(child, UDM_GETBUDDY, 0, 0)) == spin->m_hWnd)
            return child;
    }
    return nullptr;
}

} // namespace

// ---- list boxes ----

COLORREF AlertRowColour(int colourClass, BOOL enabled)
{
    // Classes 0 and 1 keep their red and green even in a disabled box. Other values, including the
    // -1 passed for a row without a record, turn grey when the box is disabled.
    if (colourClass == 0)
        return RGB(255, 0, 0);
    if (colourClass == 1)
        return RGB(23, 123, 47);
    return enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : RGB(128, 128, 128);
}

// Draws a row from its text and the record kept as its item data. The selection colours replace
// the class colour here whether or not the box is enabled, unlike in CAlertCheckListBox.
void CAlertListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc)
        return;
    CString text;
    int colourClass = -1;
    // An empty list box asks for drawing with itemID -1. Text and record are then not touched, and
    // just the background is filled.
    if (static_cast<int>(dis->itemID) >= 0) {
        GetText(static_cast<int>(dis->itemID), text);
        const auto* record = reinterpret_cast<const QVBaseAttr*>(dis->itemData);
        colourClass = record ? record->colorClass : -1;
    }
    COLORREF fore = AlertRowColour(colourClass, IsWindowEnabled());
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    if (dis->itemState & ODS_SELECTED) {
        fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    const COLORREF oldFore = dc->SetTextColor(fore);
    const COLORREF oldBack = dc->SetBkColor(back);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    CRect r(dis->rcItem);
    // FillSolidRect also sets the background colour of the DC, so oldBack is put back after it, at
    // the end.
    dc->FillSolidRect(&r, back);
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldFore);
    dc->SetBkColor(oldBack);
}

// Makes a row twice as high as its text: a text 13 pixels high gives a row of 26. The lower bound
// of 1 keeps the height at 2 or more.
void CAlertListBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    CString text;
    if (static_cast<int>(mis->itemID) >= 0 && static_cast<int>(mis->itemID) < GetCount())
        GetText(static_cast<int>(mis->itemID), text);
    // An empty or out-of-range row is measured with sample letters, so it gets the height of a
    // normal line in the same font.
    if (text.IsEmpty())
        text = "Ag";
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent(text);
    if (old)
        dc.SelectObject(old);
    mis->itemHeight = static_cast<UINT>(std::max(1, static_cast<int>(size.cy)) * 2);
}

// The operands are swapped in the strcmp call, so names sort in descending order: for "A" and "B"
// the result is positive and "A" goes after "B". Rows without a record have empty names and follow
// the named ones.
int CAlertListBox::CompareItem(DWORD_PTR first, DWORD_PTR second)
{
    // The rows' records compared by their names, byte by byte.
    const CString a = RecordName(reinterpret_cast<const QVBaseAttr*>(first));
    const CString b = RecordName(reinterpret_cast<const QVBaseAttr*>(second));
    return std::strcmp(b.GetString(), a.GetString());
}

// Unpacks the two item data values for the overload above; a null structure counts as equal.
int CAlertListBox::CompareItem(LPCOMPAREITEMSTRUCT cis)
{
    return cis ? CompareItem(static_cast<DWORD_PTR>(cis->itemData1), static_cast<DWORD_PTR>(cis->itemData2)) : 0;
}

void CAlertCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // A notice that reports just a change of focus is dropped, as is a row number of -1 from an
    // empty box.
    if (static_cast<int>(dis->itemID) < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc)
        return;
    const BOOL enabled = IsWindowEnabled();
    const auto* record = reinterpret_cast<const QVBaseAttr*>(dis->itemData);
    COLORREF fore = AlertRowColour(record ? record->colorClass : -1, enabled);
    COLORREF back = ::GetSysColor(COLOR_WINDOW);
    const BOOL selected = (dis->itemState & ODS_SELECTED) != 0;
    // A disabled box does not highlight its selected row; the row keeps its class colour or the
    // grey.
    if (enabled && selected) {
        fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    CString text;
    GetText(static_cast<int>(dis->itemID), text);
    const COLORREF oldFore = dc->SetTextColor(fore);
    const COLORREF oldBack = dc->SetBkColor(back);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    CRect r(dis->rcItem);
    // ETO_OPAQUE fills the whole row with the background colour in the same call that writes the
    // text, so no separate fill is needed.
    dc->ExtTextOut(r.left + 2, r.top + 3, ETO_OPAQUE, &r, text, nullptr);
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldFore);
    dc->SetBkColor(oldBack);
    // DrawFocusRect works by XOR, so it has to come after the row has been filled afresh.
    if (selected && ::GetFocus() == m_hWnd)
        dc->DrawFocusRect(&r);
}

// Switches the edit box and its arrows together, since the arrows are a window of their own that
// does not follow the buddy's state.
void EnableSpinBox(CWnd* spin, BOOL enable)
{
    if (!spin || !spin->GetSafeHwnd())
        return;
    spin->EnableWindow(enable);
    if (HWND arrows = ArrowsOf(spin))
        ::EnableWindow(arrows, enable);
}

void ShowSpinBox(CWnd* spin, BOOL show, BOOL enable)
{
    if (!spin || !spin->GetSafeHwnd())
        return;
    EnableSpinBox(spin, enable);
    spin->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (HWND arrows = ArrowsOf(spin))
        ::ShowWindow(arrows, show ? SW_SHOW : SW_HIDE);
}

// Returns one list of symbol ids per subgroup of the group `id`, in subgroup order. A null manager
// or an unknown group gives an empty result.
std::vector<std::vector<CString>> AlertSubGroupSymbols(CQVSymbolListMgr* lists, int kind, const char* id) {
    std::vector<std::vector<CString>> out;
    void* handle = nullptr;
    if (!lists || !lists->GetGroupHandle(kind, id, &handle, 0) || !handle) return out;
    const int subs = lists->GetGroupCount(kind, handle);
    for (int j = 0; j < subs; ++j) {
        std::vector<CString> ids;
        GroupInfo sub{};
        void* subHandle = nullptr;
        if (lists->GetGroupInfo(kind, handle, j, &sub)) {
            // The id is cut off at the end of its array before it is used as a C string in the
            // next call.
            sub.id[sizeof sub.id - 1] = '\0';
            // The lookup uses the subgroup's own type, which may differ from the `kind` of the
            // parent group.
            if (lists->GetGroupHandle(sub.groupType, sub.id, &subHandle, 0) && subHandle) {
                const int symbols = lists->GetGroupSymbolCount(subHandle);
                for (int k = 0; k < symbols; ++k) {
                    SymbolInfo symbol{};
                    // A symbol that cannot be read is left out, so positions in the inner list can
                    // differ from k.
                    if (lists->GetGroupSymbolInfo(subHandle, k, &symbol))
                        ids.emplace_back(symbol.id, static_cast<int>(strnlen(symbol.id, sizeof symbol.id)));
                }
            }
        }
        // The push stands outside the checks: a subgroup that cannot be read adds an empty list,
        // which keeps out[j] matched to subgroup j.
        out.push_back(std::move(ids));
    }
    return out;
}
