// Page layouts and their layout-document form.
#include "pages/records/pagelayout.h"

#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"

#include "msxml/com.h"
#include "zirevu/attrset.h"

#include <algorithm>

CPageLayout::CPageLayout()
{
    SetBar(2);
    SetBorder(1);
    SetMinSize(1);
    Clear();
}

CPageLayout& CPageLayout::Pending()
{
    static CPageLayout pending;
    return pending;
}

void CPageLayout::FromPageRecord(const CPageRecord& page)
{
    const CSize size = page.GetSize();
    SetSize(size.cx, size.cy);
    const int count = std::min(page.GetAreaCount(), kMaxAreaPanes);
    SetPaneCount(count);
    for (int i = 0; i < count; ++i)
        if (const CPaneRecord* pane = page.GetActivePaneRecord(i))
            SetPaneRect(i, pane->GetRect());
}

BOOL CPageLayout::Write(IAttrSet* set) const
{
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        h.SetAttr("Version", 100);
        IAttrSetPtr param(set->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper p(param);
        p.SetAttr("Size", GetSize());
        p.SetAttr("PaneNo", GetPaneCount());
        for (int i = 0; i < GetPaneCount(); ++i) {
            CString index;
            index.Format("%d", i);
            IAttrSetPtr pane(set->GetChild("Pane", "Index", index), false);
            if (!pane)
                return FALSE;
            CAttrSetHelper(pane).SetAttr("Rect", GetPaneRect(i));
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CPageLayout::Read(IAttrSet* set)
{
    if (!set)
        return FALSE;
    try {
        CAttrSetHelper h(set);
        int version = 0;
        h.GetAttr("Version", version);
        if (version != 100)
            return FALSE;
        Clear();
        IAttrSetPtr param(set->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper p(param);
        CSize size;
        int count = 0;
        p.GetAttr("Size", size);
        p.GetAttr("PaneNo", count);
        if (size.cx <= 0 || size.cy <= 0 || count < 1 || count > kMaxAreaPanes)
            return FALSE;
        SetSize(size.cx, size.cy);
        SetPaneCount(count);
        for (int i = 0; i < count; ++i) {
            CString index;
            index.Format("%d", i);
            IAttrSetPtr pane(set->GetChild("Pane", "Index", index), false);
            if (!pane)
                return FALSE;
            CRect rect;
            CAttrSetHelper(pane).GetAttr("Rect", rect);
            if (rect.IsRectEmpty())
                return FALSE;
            SetPaneRect(i, rect);
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

void CPageLayout::DrawPreview(CDC* pDC, int left, int top, int right, int bottom) const
{
    if (!pDC)
        return;
    const int width = right - left, height = bottom - top;
    pDC->FillSolidRect(left, top, width, height, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = pDC->SelectObject(&pen);
    int maxX = 0, maxY = 0;
    for (int i = 0; i < GetPaneCount(); ++i) {
        const CRect r = GetPaneRect(i);
        maxX = std::max(maxX, static_cast<int>(r.right));
        maxY = std::max(maxY, static_cast<int>(r.bottom));
    }
    if (width > 0 && height > 0 && maxX > 0 && maxY > 0) {
        const double sx = static_cast<double>(maxX) / width, sy = static_cast<double>(maxY) / height;
        auto X = [&](int x) { return left + static_cast<int>(x / sx); };
        auto Y = [&](int y) { return top + static_cast<int>(y / sy); };
        for (int i = 0; i < GetPaneCount(); ++i) {
            const CRect r = GetPaneRect(i);
            const int rr = r.right != maxX ? r.right + GetBar() : r.right - GetBorder();
            const int bb = r.bottom != maxY ? r.bottom + GetBar() : r.bottom - GetBorder();
            pDC->MoveTo(X(rr), Y(r.top));
            pDC->LineTo(X(r.left), Y(r.top));
            pDC->LineTo(X(r.left), Y(bb));
            pDC->LineTo(X(rr), Y(bb));
            pDC->LineTo(X(rr), Y(r.top));
        }
    }
    pDC->SelectObject(old);
}
