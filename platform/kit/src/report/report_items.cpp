// Record items: captions, comparison, grouping, drawing and clicks.
#include "kit/xtpreportcontrol.h"
#include "win32/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Turns the value behind a report cell into its text, its sort order, its drawing and its answer
// to clicks and edits. The base item does this from a caption, while the text, number, date and
// preview items keep a value of their own and build the caption from it unless one was set
// explicitly. Draw asks the row for the metrics, paints background, check box and icon, and leaves
// the text to the paint manager through OnDrawCaption. Painting also stores where the links
// landed, and OnClick later hit-tests against those rectangles, so a link has to be drawn before
// it can be clicked.
IMPLEMENT_DYNAMIC(CXTPReportHyperlink, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportHyperlinks, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportRecordItemConstraint, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportRecordItemConstraints, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportRecordItemEditOptions, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPReportRecordItem, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemText, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemNumber, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemDateTime, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemPreview, CXTPReportRecordItem)

namespace {

// A format string is only used when it has exactly one conversion of the
// expected kind; anything else (a stray %n, two conversions) is shown with the
// default format, so a bad format can never read past its arguments.
bool FormatTakesOne(const CString& format, const char* kinds) {
    // Walks the format as printf would and counts the conversions that take an argument. With the
    // kinds "fFeEgG", "%5.2f%%" counts one and passes, while "%f %f" counts two and fails. A width
    // given as * is refused, because it would take a second argument.
    int conversions = 0;
    const char* s = format.GetString();
    for (const char* p = s; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // A doubled percent sign is literal text and takes no argument; the loop's own step then
        // moves past the second sign.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // One length letter is skipped. In "%lld" the second l is then taken for the conversion
        // letter, which refuses the format.
        if (*p == 'l' || *p == 'L' || *p == 'h') ++p;
        // The end test has to come first: strchr also finds the terminating zero, so a format
        // ending in a lone % would otherwise count as valid and the loop would run past the
        // string.
        if (!*p || !std::strchr(kinds, *p)) return false;
        ++conversions;
    }
    // Plain text without a conversion counts zero and is refused too.
    return conversions == 1;
}

// Keeps the sign of small differences: -0.5 gives -1, where a cast to int would give 0 and report
// two different values as equal.
int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Scratch metrics for drawing: one per thread, reused so that drawing a cell
// allocates nothing for short captions. A nested Draw (an item drawing another
// item) gets its own.
thread_local XTP_REPORTRECORDITEM_METRICS* t_pScratchMetrics = nullptr;
// True while a Draw on this thread is using the scratch metrics.
thread_local bool t_bScratchBusy = false;

} // namespace

// ---------------------------------------------------------------------------
// Hyperlinks, constraints, edit options

CXTPReportHyperlink::CXTPReportHyperlink(int nHyperTextBegin, int nHyperTextLen)
    : m_nHyperTextBegin(nHyperTextBegin), m_nHyperTextLen(nHyperTextLen) {}

CXTPReportHyperlinks::~CXTPReportHyperlinks() { RemoveAll(); }

CXTPReportHyperlink* CXTPReportHyperlinks::GetAt(int nIndex) const {
    // An index outside the list, such as the -1 that HitTestHyperlink returns for a miss, gives
    // null.
    return nIndex >= 0 && nIndex < GetSize() ? m_arr[static_cast<size_t>(nIndex)] : nullptr;
}

int CXTPReportHyperlinks::Add(CXTPReportHyperlink* pHyperlink) {
    // From here the list owns the link and deletes it on removal or destruction, so the caller
    // must pass one made with new and not delete it.
    if (!pHyperlink) return -1;
    m_arr.push_back(pHyperlink);
    return GetSize() - 1;
}

void CXTPReportHyperlinks::RemoveAt(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize()) return;
    // Erasing drops just the pointer, so the link is deleted first. Links after it move down by
    // one index.
    delete m_arr[static_cast<size_t>(nIndex)];
    m_arr.erase(m_arr.begin() + nIndex);
}

void CXTPReportHyperlinks::RemoveAll() {
    for (auto* p : m_arr) delete p;
    m_arr.clear();
}

CXTPReportRecordItemConstraints::~CXTPReportRecordItemConstraints() { RemoveAll(); }

CXTPReportRecordItemConstraint* CXTPReportRecordItemConstraints::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[static_cast<size_t>(nIndex)] : nullptr;
}

void CXTPReportRecordItemConstraints::RemoveAll() {
    // Pointers handed out by AddConstraint, GetAt or FindConstraint dangle after this.
    for (auto* p : m_arr) delete p;
    m_arr.clear();
}

CXTPReportRecordItemEditOptions::CXTPReportRecordItemEditOptions() = default;
CXTPReportRecordItemEditOptions::~CXTPReportRecordItemEditOptions() = default;

CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::AddConstraint(LPCTSTR lpszConstraint,
                                                                                DWORD_PTR dwData) {
    // The list owns the new constraint and the caller merely borrows the returned pointer.
    // Duplicate texts and data values are accepted.
    auto* c = new CXTPReportRecordItemConstraint;
    c->m_strConstraint = lpszConstraint ? lpszConstraint : "";
    c->m_dwData = dwData;
    // Taken before the append, so it equals the constraint's place in the list: the third one
    // added gets 2.
    c->m_nIndex = m_constraints.GetCount();
    m_constraints.m_arr.push_back(c);
    return c;
}

CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::FindConstraint(DWORD_PTR dwData) {
    // With duplicates the earliest added wins.
    for (auto* c : m_constraints.m_arr)
        if (c->m_dwData == dwData) return c;
    return nullptr;
}

CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::FindConstraint(LPCTSTR lpszConstraint) {
    if (!lpszConstraint) return nullptr;
    for (auto* c : m_constraints.m_arr)
        if (c->m_strConstraint == lpszConstraint) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Base item

CXTPReportRecordItem::CXTPReportRecordItem() = default;

CXTPReportRecordItem::~CXTPReportRecordItem() {
    // Both objects are made on demand and belong to the item; for an item that never needed them
    // the pointers are null and delete does nothing.
    delete m_pHyperlinks;
    delete m_pEditOptions;
}

CString CXTPReportRecordItem::GetCaption(CXTPReportColumn* pColumn) { return m_strCaption; }

int CXTPReportRecordItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    // A missing item sorts before an existing one.
    if (!pItem) return 1;
    return GetCaption(pColumn).Compare(pItem->GetCaption(pColumn));
}

CString CXTPReportRecordItem::GetGroupCaption(CXTPReportColumn* pColumn) {
    // A nonzero ID names a string resource. If it cannot be loaded, the group falls back to the
    // ordinary caption.
    int id = GetGroupCaptionID(pColumn);
    if (id != 0) {
        CString text;
        if (AfxLoadString(static_cast<UINT>(id), text)) return text;
    }
    return GetCaption(pColumn);
}

int CXTPReportRecordItem::CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    if (!pItem) return 1;
    int a = GetGroupCaptionID(pColumn);
    int b = pItem->GetGroupCaptionID(pColumn);
    // As soon as one side has an ID the IDs decide, not the texts: 0 against 5 gives -1, so an
    // item without an ID comes before one with a positive ID.
    if (a != 0 || b != 0) return a < b ? -1 : (a > b ? 1 : 0);
    return GetGroupCaption(pColumn).Compare(pItem->GetGroupCaption(pColumn));
}

CXTPReportRecordItemEditOptions* CXTPReportRecordItem::GetEditOptions(CXTPReportColumn* pColumn, BOOL bCreate) {
    // The item's own options win over the column's. Passing bCreate makes an own set, which hides
    // the column's options from this item from then on.
    if (m_pEditOptions) return m_pEditOptions;
    if (pColumn && !bCreate) return pColumn->GetEditOptions();
    if (!bCreate) return nullptr;
    m_pEditOptions = new CXTPReportRecordItemEditOptions;
    return m_pEditOptions;
}

CXTPReportHyperlinks* CXTPReportRecordItem::GetHyperlinks() {
    // Asking for the list creates it, which is why HitTestHyperlink looks at the pointer instead
    // of calling this.
    if (!m_pHyperlinks) m_pHyperlinks = new CXTPReportHyperlinks;
    return m_pHyperlinks;
}

int CXTPReportRecordItem::HitTestHyperlink(CPoint ptClient) const {
    if (!m_pHyperlinks) return -1;
    for (int i = 0; i < m_pHyperlinks->GetSize(); ++i) {
        CXTPReportHyperlink* h = m_pHyperlinks->GetAt(i);
        // The rectangle is the one DrawItemCaption stored when it last drew this link. The result
        // is the link's index in the list, and the first match wins.
        if (h && h->m_rcHyperSpot.PtInRect(ptClient)) return i;
    }
    return -1;
}

int CXTPReportRecordItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl || !pDrawArgs->pRow) return 0;
    XTP_REPORTRECORDITEM_METRICS local;
    XTP_REPORTRECORDITEM_METRICS* pMetrics = &local;
    bool usingScratch = false;
    // The flag is set for the whole of this call, so a Draw nested inside it falls back to `local`
    // and leaves the outer cell's metrics alone.
    if (!t_bScratchBusy) {
        if (!t_pScratchMetrics) t_pScratchMetrics = new XTP_REPORTRECORDITEM_METRICS;  // lives with the thread
        pMetrics = t_pScratchMetrics;
        // The scratch still holds the previous cell's values, so it is reset before the row fills
        // it in.
        pMetrics->Reset();
        t_bScratchBusy = true;
        usingScratch = true;
    }
    // Frees the scratch on every way out, exceptions included. A nested call carries false here,
    // so it cannot free the scratch that the outer call is still using.
    struct Release {
        bool on;
        ~Release() {
            if (on) t_bScratchBusy = false;
        }
    } release{usingScratch};

    CXTPReportControl* pControl = pDrawArgs->pControl;
    CXTPReportPaintManager* pm = pControl->GetPaintManager();
    CDC* pDC = pDrawArgs->pDC;
    // Must come before the colours are chosen, since the code below reads and overrides what the
    // row put into the metrics.
    pDrawArgs->pRow->GetItemMetrics(pDrawArgs, pMetrics);

    // Colours: selection wins; else the metrics, else the paint manager's.
    BOOL selected = pControl->IsSelectionEnabled() && pDrawArgs->pRow->IsSelected();
    BOOL focused = ::GetFocus() == pControl->GetSafeHwnd();
    // Hiding the selection applies while the control lacks the focus; with the focus it stays
    // visible.
    if (selected && !focused && pm->m_bHideSelection) selected = FALSE;
    CRect rc = pDrawArgs->rcItem;
    if (selected) {
        pDC->FillSolidRect(&rc, focused ? pm->m_clrHighlight : pm->m_clrSelectedRow);
        pMetrics->clrForeground = focused ? pm->m_clrHighlightText : pm->m_clrSelectedRowText;
    } else {
        // A default background is not filled, so whatever was painted beneath the cell shows
        // through.
        if (pMetrics->clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(&rc, pMetrics->clrBackground);
        if (pMetrics->clrForeground == XTP_REPORT_COLOR_DEFAULT) pMetrics->clrForeground = pm->m_clrWindowText;
    }

    if (m_bHasCheckbox) {
        int size = 13;
        // For a cell starting at x = 100 and 20 high, the box runs from 104 to 117, 3 below the
        // top, and the rest of the cell starts at 119.
        CRect rcCheck(rc.left + 4, rc.top + (rc.Height() - size) / 2, rc.left + 4 + size,
                      rc.top + (rc.Height() - size) / 2 + size);
        pm->DrawCheckbox(pDC, rcCheck, m_bChecked, m_bEditable);
        rc.left += size + 6;
    }
    if (pMetrics->nItemIcon != XTP_REPORT_NOICON) {
        // The returned width already includes the 2 pixels left of the icon, so a 16-pixel icon
        // moves the text by 20. A width of 0 means there was no icon to draw.
        CSize sz = pm->DrawBitmap(pDC, pControl, rc, pMetrics->nItemIcon);
        if (sz.cx > 0) rc.left += sz.cx + 2;
    }
    // The caption is drawn in what the check box and icon left over. The caller's rectangle is put
    // back afterwards, because the argument block is the caller's.
    CRect saved = pDrawArgs->rcItem;
    pDrawArgs->rcItem = rc;
    pDrawArgs->nTextAlign = pMetrics->nColumnAlignment;
    OnDrawCaption(pDrawArgs, pMetrics);
    pDrawArgs->rcItem = saved;
    return rc.Width();
}

void CXTPReportRecordItem::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!pDrawArgs || !pMetrics || !pDrawArgs->pControl) return;
    pDrawArgs->pControl->GetPaintManager()->DrawItemCaption(pDrawArgs, pMetrics);
}

void CXTPReportRecordItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    CXTPReportControl* pControl = pClickArgs->pControl;
    if (m_bHasCheckbox && m_bEditable && pClickArgs->pRow) {
        CRect rc = pClickArgs->rcItem;
        // The area that takes the click is wider than the drawn box, with 4 pixels on either side,
        // and as high as the cell.
        CRect rcCheck(rc.left, rc.top, rc.left + 4 + 13 + 4, rc.bottom);
        if (rcCheck.PtInRect(pClickArgs->ptClient)) {
            // Column and record can each forbid the change; one that is missing does not.
            if ((!pClickArgs->pColumn || pClickArgs->pColumn->IsEditable()) &&
                (!m_pRecord || m_pRecord->IsEditable())) {
                // Flipped before the control is told, so that its handlers see the new state.
                m_bChecked = !m_bChecked;
                pControl->OnItemChecked(pClickArgs->pRow, this, pClickArgs->pColumn);
            }
            // A click in the box area ends here even when the change was refused, so it does not
            // also follow a link beneath it.
            return;
        }
    }
    int link = HitTestHyperlink(pClickArgs->ptClient);
    if (link >= 0) {
        CPoint pt = pClickArgs->ptClient;
        // The point lives on this stack, so a receiver must not keep its address.
        pControl->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_HYPERLINK, &pt, link);
    }
}

void CXTPReportRecordItem::OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {}

void CXTPReportRecordItem::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) {
    SetCaption(szText);
}

void CXTPReportRecordItem::OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs,
                                               CXTPReportRecordItemConstraint* pConstraint) {
    // A choice from the list takes the same path as typed text, so a number item parses the
    // constraint's text.
    if (pConstraint) OnEditChanged(pItemArgs, pConstraint->m_strConstraint);
}

// ---------------------------------------------------------------------------
// Text

CXTPReportRecordItemText::CXTPReportRecordItemText(LPCTSTR szText) : m_strText(szText ? szText : "") {
    // GetCaption recognises this default and returns the text without formatting it.
    m_strFormatString = "%s";
}

CString CXTPReportRecordItemText::GetCaption(CXTPReportColumn* pColumn) {
    // An explicit caption hides both the value and the format.
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    if (m_strFormatString.IsEmpty() || m_strFormatString == "%s") return m_strText;
    if (!FormatTakesOne(m_strFormatString, "s")) return m_strText;
    CString s;
    s.Format(m_strFormatString.GetString(), m_strText.GetString());
    return s;
}

int CXTPReportRecordItemText::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    if (auto* other = dynamic_cast<CXTPReportRecordItemText*>(pItem)) {
        // Without captions the raw texts are compared and no strings are built; the format plays
        // no part. With a caption on either side, or a null or other kind of item, the base
        // compares what is shown.
        if (m_strCaption.IsEmpty() && other->m_strCaption.IsEmpty()) return m_strText.Compare(other->m_strText);
    }
    return CXTPReportRecordItem::Compare(pColumn, pItem);
}

void CXTPReportRecordItemText::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) {
    SetValue(szText);
}

// ---------------------------------------------------------------------------
// Number

CXTPReportRecordItemNumber::CXTPReportRecordItemNumber(double dValue, LPCTSTR strFormat) : m_dValue(dValue) {
    // No decimals by default: 2.7 shows as "3".
    m_strFormatString = strFormat ? strFormat : "%0.f";
}

CString CXTPReportRecordItemNumber::GetCaption(CXTPReportColumn* pColumn) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    // The format decides how the value is passed: as a double for a floating conversion, rounded
    // to an int for an integer one, since printf arguments must match their conversion. With "%d",
    // 2.6 shows as "3".
    CString s;
    if (FormatTakesOne(m_strFormatString, "fFeEgG"))
        s.Format(m_strFormatString.GetString(), m_dValue);
    else if (FormatTakesOne(m_strFormatString, "diuxX"))
        s.Format(m_strFormatString.GetString(), static_cast<int>(std::llround(m_dValue)));
    else
        s.Format("%0.f", m_dValue);
    return s;
}

int CXTPReportRecordItemNumber::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    // Compares values rather than captions, so 9 comes before 10, which as text would be the other
    // way round.
    if (auto* other = dynamic_cast<CXTPReportRecordItemNumber*>(pItem)) return Sign(m_dValue - other->m_dValue);
    return CXTPReportRecordItem::Compare(pColumn, pItem);
}

void CXTPReportRecordItemNumber::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) {
    if (!szText) return;
    char* end = nullptr;
    // Reads a leading number and ignores what follows, so "12 kg" gives 12.
    double d = std::strtod(szText, &end);
    if (end == szText) return;  // not a number: the value stays
    SetValue(d);
    // Otherwise an explicit caption would go on hiding the value just entered.
    m_strCaption.Empty();
}

// ---------------------------------------------------------------------------
// Date and time

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime() : m_odtValue(COleDateTime::GetCurrentTime()) {
    m_strFormatString = "%Y/%m/%d %H:%M";
}

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime(COleDateTime odtValue) : m_odtValue(odtValue) {
    m_strFormatString = "%Y/%m/%d %H:%M";
}

CString CXTPReportRecordItemDateTime::GetCaption(CXTPReportColumn* pColumn) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    // A date that is not valid shows as an empty cell.
    if (m_odtValue.GetStatus() != COleDateTime::valid) return CString();
    return m_odtValue.Format(m_strFormatString.GetString());
}

int CXTPReportRecordItemDateTime::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    if (auto* other = dynamic_cast<CXTPReportRecordItemDateTime*>(pItem))
        return Sign(static_cast<double>(m_odtValue.m_dt) - static_cast<double>(other->m_odtValue.m_dt));
    return CXTPReportRecordItem::Compare(pColumn, pItem);
}

void CXTPReportRecordItemDateTime::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) {
    COleDateTime odt;
    // Text that cannot be parsed leaves both the date and the caption as they were.
    if (szText && odt.ParseDateTime(szText)) {
        SetValue(odt);
        m_strCaption.Empty();
    }
}

// ---------------------------------------------------------------------------
// Preview

CXTPReportRecordItemPreview::CXTPReportRecordItemPreview(LPCTSTR szPreviewText)
    : m_strPreviewText(szPreviewText ? szPreviewText : "") {}

CString CXTPReportRecordItemPreview::GetCaption(CXTPReportColumn* pColumn) {
    return m_strCaption.IsEmpty() ? m_strPreviewText : m_strCaption;
}

int CXTPReportRecordItemPreview::GetPreviewHeight(CDC* pDC, CXTPReportRow* pRow, int nWidth) {
    CString text = GetPreviewText();
    // Zero adds no preview space to the row.
    if (text.IsEmpty() || !pDC || !pRow || !pRow->GetControl()) return 0;
    CXTPReportPaintManager* pm = pRow->GetControl()->GetPaintManager();
    CFont* old = pDC->SelectObject(pm->GetPreviewFont());
    // DT_CALCRECT draws nothing and extends the rectangle downwards to fit the wrapped text. For a
    // width of 500 the text wraps at 472; if it comes out 30 high, the result is 36.
    CRect rc(0, 0, std::max(10, nWidth - 28), 0);
    pDC->DrawText(text, &rc, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    pDC->SelectObject(old);
    return rc.Height() + 6;
}
