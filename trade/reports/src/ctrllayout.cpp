// The tool band of the report hosts: entries, rows and their arrangement.
#include "trade/reports/ctrllayout.h"

#include "win32/afxwin.h"

#include <algorithm>

// ---- CCtrlLayoutItem ----------------------------------------------------------------------------------

void CCtrlLayoutItem::Init(CWnd* parent, int id, bool visible, bool enabled, int align) {
    // The identity and flags are stored before the window is looked up, so an entry without a
    // parent or control still answers to its ID; its rectangle and width limits then stay as they
    // were.
    m_nID = id;
    m_bVisible = visible;
    m_bEnabled = enabled;
    m_nAlign = align;
    if (!parent)
        return;
    CWnd* control = parent->GetDlgItem(id);
    if (!control || !control->GetSafeHwnd())
        return;
    CRect rc;
    control->GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    m_rc = rc;
    // Both limits start at the control's present width, which makes the entry rigid until
    // SetMinWidth or SetMaxWidth opens a range for Arrange to use.
    m_nMinWidth = m_nMaxWidth = rc.Width();
}

// Keeps the left edge and moves the right one to bring the width within the limits. The maximum is
// applied last and wins: limits of 80 and 80 followed by SetMinWidth(100) still give 80, so raise
// the maximum first.
void CCtrlLayoutItem::SetRect(const RECT& rc) {
    int width = rc.right - rc.left;
    width = std::max(width, m_nMinWidth);
    width = std::min(width, m_nMaxWidth);
    m_rc.left = rc.left;
    m_rc.top = rc.top;
    m_rc.bottom = rc.bottom;
    m_rc.right = rc.left + width;
}

void CCtrlLayoutItem::SetMinWidth(int width) {
    m_nMinWidth = width;
    SetRect(m_rc);
}

void CCtrlLayoutItem::SetMaxWidth(int width) {
    m_nMaxWidth = width;
    SetRect(m_rc);
}

// ---- CCtrlLayoutRow -----------------------------------------------------------------------------------

int CCtrlLayoutRow::GetVisibleCount() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const auto& i) { return i.IsVisible(); }));
}

std::pair<int, int> CCtrlLayoutRow::Measure(CWnd* parent) const {
    if (!parent)
        return {0, 0};
    int width = 0, tallest = 0;
    for (const CCtrlLayoutItem& i : m_items)
        if (i.IsVisible()) {
            width += i.GetWidth();
            tallest = std::max(tallest, i.GetHeight());
        }
    return {width, tallest + 2 * kMargin};
}

// A row of n entries has n + 1 gaps, one at each end included. With 300 to fill and three entries
// totalling 260, the quotient is 40 / 4 = 10, capped at kSpacing; entries wider than the rectangle
// give 0, not a negative gap.
int CCtrlLayoutRow::GetEffectiveSpacing(const RECT& rc, CWnd* parent) const {
    const int n = GetVisibleCount();
    if (n == 0)
        return kSpacing;
    const int q = (static_cast<int>(rc.right - rc.left) - Measure(parent).first) / (n + 1);
    const int g = std::min(q, kSpacing);
    return g > 0 ? g : 0;
}

bool CCtrlLayoutRow::Exists(CWnd* parent, int id) {
    CWnd* control = parent ? parent->GetDlgItem(id) : nullptr;
    return control && control->GetSafeHwnd();
}

// Uses the control without a check, so callers must ask Exists first. The entry is centred in the
// row: height 30 and h 22 leave 4 above it.
void CCtrlLayoutRow::Move(CWnd* parent, const CCtrlLayoutItem& item, int x, const RECT& rc, int height) const {
    CWnd* control = parent->GetDlgItem(item.GetID());
    const int h = item.GetHeight();
    control->MoveWindow(x, static_cast<int>(rc.top) + (height - h) / 2, item.GetWidth(), h, TRUE);
}

int CCtrlLayoutRow::PlaceLeft(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height) {
    const int g = GetEffectiveSpacing(rc, parent);
    int cursor = rc.left;
    for (size_t k : group) {
        const CCtrlLayoutItem& item = m_items[k];
        if (!Exists(parent, item.GetID()))
            continue;
        const int x = cursor + g;
        Move(parent, item, x, rc, height);
        cursor = x + item.GetWidth();
    }
    return cursor;
}

// Works inward from the right edge, so the first entry of the group ends up outermost. With a
// right edge of 400, a width of 80 and a gap of 5 it lands at 315.
int CCtrlLayoutRow::PlaceRight(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height) {
    const int g = GetEffectiveSpacing(rc, parent);
    int cursor = rc.right;
    for (size_t k : group) {
        const CCtrlLayoutItem& item = m_items[k];
        if (!Exists(parent, item.GetID()))
            continue;
        cursor = cursor - item.GetWidth() - g;
        Move(parent, item, cursor, rc, height);
    }
    return cursor;
}

void CCtrlLayoutRow::PlaceCenter(const RECT& rc, CWnd* parent, const std::vector<size_t>& group, int height,
                                 int leftEnd, int rightEnd) {
    const int g = GetEffectiveSpacing(rc, parent);
    int total = (static_cast<int>(group.size()) + 1) * g;
    for (size_t k : group)
        total += m_items[k].GetWidth();
    int start = static_cast<int>(rc.left) + (static_cast<int>(rc.right - rc.left) - total) / 2;
    // The left bound is applied first and the right one second, so in a space too narrow for the
    // group the right neighbours stay clear and the overlap falls on the left.
    if (start <= leftEnd)
        start = leftEnd;
    if (start > rightEnd - total)
        start = rightEnd - total;
    for (size_t k : group) {
        const CCtrlLayoutItem& item = m_items[k];
        if (!Exists(parent, item.GetID()))
            continue;
        const int x = start + g;
        Move(parent, item, x, rc, height);
        start = x + item.GetWidth();
    }
}

int CCtrlLayoutRow::Arrange(const RECT& rc, CWnd* parent) {
    if (!parent)
        return 0;
    const auto [widths, height] = Measure(parent);
    const int n = GetVisibleCount();
    if (n == 0)
        return height;
    const int g = GetEffectiveSpacing(rc, parent);
    const int available = static_cast<int>(rc.right - rc.left);
    const int needed = g * (n + 1) + widths;
    if (needed > available) {
        // Reached only when the widths alone exceed the rectangle, as the gap falls to 0 first.
        // Entries give way in row order: 30 too many, with 20 to spare in the first, takes 20
        // there and 10 from the next. SetRect stores the result, so a later Arrange starts from
        // these widths.
        int d = needed - available;
        for (CCtrlLayoutItem& item : m_items) {
            if (d <= 0)
                break;
            if (!item.IsVisible())
                continue;
            const int t = std::min(d, item.GetWidth() - item.GetMinWidth());
            if (t <= 0)
                continue;
            RECT r = item.GetRect();
            r.right -= t;
            item.SetRect(r);
            d -= t;
        }
        // Even at their minimum widths the entries do not fit, so no window is moved.
        if (d > 0)
            return height;
    } else {
        int s = available - needed;
        for (CCtrlLayoutItem& item : m_items) {
            if (s <= 0)
                break;
            if (!item.IsVisible())
                continue;
            const long long room = static_cast<long long>(item.GetMaxWidth()) - item.GetWidth();
            const int t = static_cast<int>(std::min<long long>(s, room));
            if (t <= 0)
                continue;
            RECT r = item.GetRect();
            r.right += t;
            item.SetRect(r);
            s -= t;
        }
    }
    std::vector<size_t> left, center, right;
    for (size_t k = 0; k < m_items.size(); ++k) {
        if (!m_items[k].IsVisible())
            continue;
        switch (m_items[k].GetAlign()) {
        case CCtrlLayoutItem::kAlignCenter: center.push_back(k); break;
        case CCtrlLayoutItem::kAlignRight: right.push_back(k); break;
        default: left.push_back(k); break;
        }
    }
    // The centre comes last because the ends of the two outer groups are its bounds.
    const int leftEnd = PlaceLeft(rc, parent, left, height);
    const int rightEnd = PlaceRight(rc, parent, right, height);
    PlaceCenter(rc, parent, center, height, leftEnd, rightEnd);
    return height;
}

// ---- CCtrlLayout --------------------------------------------------------------------------------------

CCtrlLayoutItem CCtrlLayout::FindItem(int id) const {
    // Returns a copy, so a change to it reaches the layout only through UpdateItem. An unknown ID
    // gives a default-built entry.
    for (const CCtrlLayoutRow& row : m_rows)
        for (const CCtrlLayoutItem& item : row.Items())
            if (item.GetID() == id)
                return item;
    return CCtrlLayoutItem();
}

void CCtrlLayout::UpdateItem(const CCtrlLayoutItem& item) {
    for (CCtrlLayoutRow& row : m_rows)
        for (CCtrlLayoutItem& entry : row.Items())
            if (entry.GetID() == item.GetID())
                entry = item;
}
