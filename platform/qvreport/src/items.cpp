// Cells of the report grid.
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/paintmgr.h"
#include "kit/xtpreportcontrol.h"
#include "look.h"
#include "text_ids.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace qvreport_look;

// Draws the cells of the report grid and handles their clicks, edits, captions and sorting. Cells
// with buttons compute the button rectangles in one function that both drawing and clicking use,
// so a click hits what is seen. Button clicks go through DatItemSendActionClick, which tells the
// host, while check boxes and radio pairs change their own state first and then call
// OnItemChecked. Number cells share DatFormatNumber for display, and the number entries read typed
// text back with DatParseNumber. Drop lists hold only the data value of the choice and look its
// text up when a caption is needed.
IMPLEMENT_DYNAMIC(CDatRecItemCheck, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemButton, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemButtonText, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemSingleButton, CDatRecItemButtonText)
IMPLEMENT_DYNAMIC(CDatRecItemCombo, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemComboBroke, CDatRecItemCombo)
IMPLEMENT_DYNAMIC(CDatRecItemComboTT, CDatRecItemCombo)
IMPLEMENT_DYNAMIC(CDatRecItemComboOT, CDatRecItemCombo)
IMPLEMENT_DYNAMIC(CDatRecItemComboOffset, CDatRecItemCombo)
IMPLEMENT_DYNAMIC(CDatRecItemComboCond, CDatRecItemCombo)
IMPLEMENT_DYNAMIC(CDatRecItemComboSpin, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemComboSpinButton, CDatRecItemComboSpin)
IMPLEMENT_DYNAMIC(CDatRecItemRadio, CXTPReportRecordItem)
IMPLEMENT_DYNAMIC(CDatRecItemEdit, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CReportRecordItemNumber, CXTPReportRecordItemNumber)
IMPLEMENT_DYNAMIC(CReportRecordItemProdID, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CDatRecItemSymbolSearch, CReportRecordItemProdID)
IMPLEMENT_DYNAMIC(CQuickRecordItemNumber, CReportRecordItemNumber)
IMPLEMENT_DYNAMIC(CQuickRecordItemType, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CRecordItemVirtualText, CXTPReportRecordItemText)
IMPLEMENT_DYNAMIC(CRecordItemVirtualCheck, CDatRecItemCheck)
IMPLEMENT_DYNAMIC(CRecordItemVirtualButton, CDatRecItemButton)

// ---------------------------------------------------------------------------
// Numbers

CString DatFormatNumber(double dValue, int nDecimals, BOOL bGroup) {
    // Formats with a fixed number of decimals, or with trailing zeros cut off when nDecimals is
    // negative. The sign is tidied before the grouping, so the grouping sees the final text.
    char buf[64];
    if (nDecimals < 0) {
        // As many decimals as the value needs, at most four.
        std::snprintf(buf, sizeof buf, "%.4f", dValue);
        char* dot = std::strchr(buf, '.');
        if (dot) {
            char* end = buf + std::strlen(buf) - 1;
            while (end > dot && *end == '0') *end-- = '\0';
            // "12.5000" has become "12.5" by now; "7.0000" has become "7.", and its dot goes here.
            if (end == dot) *end = '\0';
        }
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", std::min(nDecimals, 10), dValue);
    }
    // A negative value that rounds to zero shows no sign.
    if (buf[0] == '-' && std::strspn(buf + 1, "0.") == std::strlen(buf + 1)) std::memmove(buf, buf + 1, std::strlen(buf));
    CString s(buf);
    if (!bGroup) return s;
    // Thousands separators in the integer part.
    int start = s[0] == '-' ? 1 : 0;
    int dot = s.Find('.');
    int end = dot >= 0 ? dot : s.GetLength();
    CString out = s.Left(start);
    // A comma follows a digit when a multiple of three digits is still to come before the end of
    // the integer part. For "-1234567.5" the commas fall where 6 and 3 digits are left, which
    // gives "-1,234,567.5".
    for (int i = start; i < end; ++i) {
        out += s[i];
        int left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += s.Mid(end);
    return out;
}

// Reads plain decimal text. Commas are dropped wherever they stand, so grouped output of
// DatFormatNumber can be read back; an exponent such as "1e5" is refused. *pValue is written only
// on success, so a caller keeps its old value otherwise.
BOOL DatParseNumber(LPCTSTR lpszText, double* pValue, BOOL bSigned) {
    if (!lpszText || !pValue) return FALSE;
    CString t(lpszText);
    t.Trim();
    t.Remove(',');
    if (t.IsEmpty() || t.GetLength() > 30) return FALSE;
    int digits = 0, dots = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else if ((c == '-' || c == '+') && i == 0 && bSigned)
            continue;
        else
            return FALSE;
    }
    // Refuses text such as "." or "-", which passes the character test but holds no digit.
    if (digits == 0 || dots > 1) return FALSE;
    *pValue = std::strtod(t, nullptr);
    return TRUE;
}

namespace {

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The cell rectangle of a click in the grid's client coordinates.
CRect ClickRect(XTP_REPORTRECORDITEM_CLICKARGS* a) { return a ? a->rcItem : CRect(); }

// Compares instead of subtracting, because a difference such as 0.3 would become 0 as an int and
// count as equal.
int Compare3(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

// ---------------------------------------------------------------------------
// Check box

CDatRecItemCheck::CDatRecItemCheck(BOOL bChecked, LPCTSTR lpszCaption) : m_strText(lpszCaption ? lpszCaption : "") {
    HasCheckbox(TRUE);
    SetChecked(bChecked);
}

// Unchecked cells sort before checked ones; a missing item counts as unchecked.
int CDatRecItemCheck::Compare(CXTPReportColumn*, CXTPReportRecordItem* pItem) {
    return static_cast<int>(IsChecked() ? 1 : 0) - static_cast<int>(pItem && pItem->IsChecked() ? 1 : 0);
}

int CDatRecItemCheck::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
    // A cell whose box is taken away shows nothing but its background.
    if (!m_strText.IsEmpty() || !GetHasCheckbox()) return CXTPReportRecordItem::Draw(pDrawArgs);
    // No caption: the selection colours, then the box in the middle.
    HasCheckbox(FALSE);
    int w = CXTPReportRecordItem::Draw(pDrawArgs);
    // The base class has to draw without its own box, so the flag is off for that one call. This
    // point is reached only with the box on, so TRUE restores the former state.
    HasCheckbox(TRUE);
    const CRect& rc = pDrawArgs->rcItem;
    int size = 13;
    // In a cell 40 wide the box starts (40 - 13) / 2 = 13 pixels from the left.
    CRect box(rc.left + (rc.Width() - size) / 2, rc.top + (rc.Height() - size) / 2, 0, 0);
    box.right = box.left + size;
    box.bottom = box.top + size;
    pDrawArgs->pControl->GetPaintManager()->DrawCheckbox(pDrawArgs->pDC, box, IsChecked(), IsEditable());
    return w;
}

void CDatRecItemCheck::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    // With a caption, the base class draws the box and so also handles the click.
    if (!m_strText.IsEmpty()) {
        CXTPReportRecordItem::OnClick(pClickArgs);
        return;
    }
    // The whole cell toggles a centred box.
    if (!GetHasCheckbox() || !IsEditable() || (pClickArgs->pColumn && !pClickArgs->pColumn->IsEditable()) ||
        (m_pRecord && !m_pRecord->IsEditable()))
        return;
    // The state changes before the control is told, so a handler of the notification reads the new
    // value.
    SetChecked(!IsChecked());
    pClickArgs->pControl->OnItemChecked(pClickArgs->pRow, this, pClickArgs->pColumn);
}

// ---------------------------------------------------------------------------
// Image buttons

CDatRecItemButton::CDatRecItemButton(CActionArgs* pActions) : m_pActions(pActions ? pActions : new CActionArgs) {
    SetEditable(FALSE);
}

// The cell owns the action list, also one passed to the constructor, so a list must not be shared
// between cells or deleted by the caller.
CDatRecItemButton::~CDatRecItemButton() { delete m_pActions; }

// Places the buttons side by side, 2 pixels apart and centred in the cell. When three buttons do
// not fit a cell 50 wide, each gets (50 - 2 - 4) / 3 = 14 pixels.
CRect CDatRecItemButton::ButtonRect(const CRect& rcItem, int nIndex) const {
    int n = m_pActions->GetSize();
    int w = kButtonWidth;
    // Buttons that do not fit the cell share its width (never below 12).
    if (n > 0 && n * w + (n - 1) * 2 + 2 > rcItem.Width())
        w = std::max(12, (rcItem.Width() - 2 - (n - 1) * 2) / n);
    int total = n * w + (n - 1) * 2;
    int left = rcItem.left + std::max(1, (rcItem.Width() - total) / 2);
    CRect rc(left + nIndex * (w + 2), rcItem.top + 2, left + nIndex * (w + 2) + w, rcItem.bottom - 2);
    // With the minimum width the last buttons can reach past the cell. They are clipped here, and
    // one that lies fully outside becomes empty and cannot be hit.
    rc.IntersectRect(&rc, &rcItem);
    return rc;
}

// Returns -1 for a point in a gap or beside the buttons.
int CDatRecItemButton::HitTestButton(const CRect& rcItem, CPoint pt) const {
    for (int i = 0; i < m_pActions->GetSize(); ++i)
        if (ButtonRect(rcItem, i).PtInRect(pt)) return i;
    return -1;
}

void CDatRecItemButton::DrawButton(CDC* pDC, CXTPReportControl* pControl, CRect rc, int nIndex) {
    CActionArg* a = m_pActions->GetAt(nIndex);
    if (!a) return;
    DrawButtonFace(pDC, rc, a->bEnabled, a->nState != 0);
    // A disabled button shows its glyph in the disabled colour.
    HICON icon = pControl && a->bEnabled ? pControl->GetIcon(a->nValue) : nullptr;
    if (icon) {
        // The picture sits in the middle of a button wider than it (the
        // paint manager draws it two pixels in from the left edge it is given).
        CRect place = rc;
        // With 10 pixels to spare the left edge moves by 10 / 2 - 2 = 3; the paint manager's own
        // two pixels make it 5, half of the spare room.
        const int spare = rc.Width() - pControl->GetIconSize().cx;
        if (spare > 4)
            place.left += spare / 2 - 2;
        pControl->GetPaintManager()->DrawBitmap(pDC, pControl, place, a->nValue);
    } else
        DrawButtonGlyph(pDC, rc, a->nValue, a->bEnabled ? kButtonText : kDisabled);
}

int CDatRecItemButton::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC) return 0;
    int w = CXTPReportRecordItem::Draw(pDrawArgs);  // background and selection
    for (int i = 0; i < m_pActions->GetSize(); ++i)
        DrawButton(pDrawArgs->pDC, pDrawArgs->pControl, ButtonRect(pDrawArgs->rcItem, i), i);
    return w;
}

// A cell's button was clicked: the click opens no editor, and the host
// hears of the action (DAT_NM_ACTIONCLICK).
static void DatItemSendActionClick(CXTPReportRecordItem* item, XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs, int index,
                                   int actionId) {
    pClickArgs->pControl->CancelPendingEdit();
    DAT_NM_REPORTACTION nm{};
    nm.item.pRow = pClickArgs->pRow;
    nm.item.pItem = item;
    nm.item.pColumn = pClickArgs->pColumn;
    nm.item.nHyperlink = -1;
    nm.item.pt = pClickArgs->ptClient;
    nm.nActionIndex = index;
    nm.nActionID = actionId;
    // nm lives on this function's stack, so a receiver must copy what it needs and not keep the
    // pointer.
    pClickArgs->pControl->SendNotifyMessage(DAT_NM_ACTIONCLICK, &nm.item.hdr);
}

void CDatRecItemButton::NotifyAction(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs, int nIndex, int nActionID) {
    DatItemSendActionClick(this, pClickArgs, nIndex, nActionID);
}

void CDatRecItemButton::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    int i = HitTestButton(ClickRect(pClickArgs), pClickArgs->ptClient);
    CActionArg* a = m_pActions->GetAt(i);
    // A disabled button takes the click without telling the host.
    if (!a || !a->bEnabled) return;
    NotifyAction(pClickArgs, i, a->nActionID);
}

// ---------------------------------------------------------------------------
// Text buttons

CDatRecItemButtonText::CDatRecItemButtonText(CActionTextArgs* pActions, int nButtonWidth)
    : m_pActions(pActions ? pActions : new CActionTextArgs), m_nButtonWidth(nButtonWidth > 0 ? nButtonWidth : 38) {
    SetEditable(FALSE);
}

// Owns its action list in the same way as the image button cell.
CDatRecItemButtonText::~CDatRecItemButtonText() { delete m_pActions; }

// Buttons stand edge to edge, and each is drawn one pixel short on the right to leave a gap. Three
// buttons of the default width 38 in a cell 92 wide shrink to (92 - 2) / 3 = 30 each.
CRect CDatRecItemButtonText::ButtonRect(const CRect& rcItem, int nIndex) const {
    int n = m_pActions->GetSize();
    int w = std::min(m_nButtonWidth, n > 0 ? (rcItem.Width() - 2) / n : rcItem.Width());
    int total = n * w;
    int left = rcItem.left + std::max(1, (rcItem.Width() - total) / 2);
    CRect rc(left + nIndex * w, rcItem.top + 2, left + (nIndex + 1) * w - 1, rcItem.bottom - 2);
    rc.IntersectRect(&rc, &rcItem);
    return rc;
}

int CDatRecItemButtonText::HitTestButton(const CRect& rcItem, CPoint pt) const {
    for (int i = 0; i < m_pActions->GetSize(); ++i)
        if (ButtonRect(rcItem, i).PtInRect(pt)) return i;
    return -1;
}

int CDatRecItemButtonText::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
    int w = CXTPReportRecordItem::Draw(pDrawArgs);
    CDC* pDC = pDrawArgs->pDC;
    // The former font is kept and selected again at the end, because the device context is shared
    // with the other cells.
    CFont* old = pDC->SelectObject(pDrawArgs->pControl->GetPaintManager()->GetTextFont());
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_pActions->GetSize(); ++i) {
        CTextArgs* a = m_pActions->GetAt(i);
        CRect rc = ButtonRect(pDrawArgs->rcItem, i);
        DrawButtonFace(pDC, rc, a->bEnabled, FALSE);
        pDC->SetTextColor(a->bEnabled ? kButtonText : kDisabled);
        pDC->DrawText(a->strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
    return w;
}

void CDatRecItemButtonText::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    int i = HitTestButton(ClickRect(pClickArgs), pClickArgs->ptClient);
    CTextArgs* a = m_pActions->GetAt(i);
    if (!a || !a->bEnabled) return;
    DatItemSendActionClick(this, pClickArgs, i, a->nActionID);
}

// The width of 4000 stands for "as wide as the cell": ButtonRect cuts it to the cell width less 2.
// The action list made here is deleted by the base class.
CDatRecItemSingleButton::CDatRecItemSingleButton(UINT nCaptionID, int nCommand)
    : CDatRecItemButtonText(new CActionTextArgs, 4000) {
    GetActions()->Add(new CTextArgs(nCommand, nCaptionID, 0));
}

// ---------------------------------------------------------------------------
// Dealer drop lists

CDatRecItemComboBroke::CDatRecItemComboBroke() : CDatRecItemCombo(0) { AddChoice("", 0); }

// The data of a choice is the dealer's position counted from 1, which is why the dealer is added
// to the list before its size is read. 0 belongs to the blank choice that the constructor adds.
void CDatRecItemComboBroke::AddDealer(const CString& code, const CString& name) {
    m_dealers.push_back({code, name});
    AddChoice(name.IsEmpty() ? code : code + " " + name, static_cast<DWORD_PTR>(m_dealers.size()));
}

// An empty or unknown code selects the blank choice. When a code occurs twice, the first entry is
// taken.
void CDatRecItemComboBroke::SelectDealer(const CString& code) {
    m_dwSel = 0;
    if (code.IsEmpty()) return;
    for (size_t i = 0; i < m_dealers.size(); ++i)
        if (m_dealers[i].code == code) {
            m_dwSel = static_cast<DWORD_PTR>(i + 1);
            return;
        }
}

// Both outputs are emptied first, so they hold no old text when FALSE is returned. The stored
// value is 1-based, hence the sel - 1.
BOOL CDatRecItemComboBroke::GetSelDealer(CString& code, CString& name) const {
    code.Empty();
    name.Empty();
    const DWORD_PTR sel = GetSelItemData();
    if (sel == 0 || sel > m_dealers.size()) return FALSE;
    code = m_dealers[sel - 1].code;
    name = m_dealers[sel - 1].name;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Drop lists

CDatRecItemCombo::CDatRecItemCombo(DWORD_PTR dwSelData) : m_dwSel(dwSelData) {}

// Creates the item's edit options when there are none yet. Free typing is switched off, so the
// text can only come from the list.
void CDatRecItemCombo::AddChoice(LPCTSTR lpszText, DWORD_PTR dwData) {
    CXTPReportRecordItemEditOptions* o = GetEditOptions(nullptr, TRUE);
    o->AddConstraint(lpszText, dwData);
    o->AddComboButton();
    o->m_bAllowEdit = FALSE;
    o->m_bConstraintEdit = TRUE;
}

// Only the list is emptied; m_dwSel keeps its value, and GetCaption then looks to the column's
// choices for it. No options are created just to be cleared.
void CDatRecItemCombo::ClearChoices() {
    if (CXTPReportRecordItemEditOptions* o = GetEditOptions(nullptr, FALSE)) o->GetConstraints()->RemoveAll();
}

int CDatRecItemCombo::GetChoiceCount() {
    CXTPReportRecordItemEditOptions* o = GetEditOptions(nullptr, FALSE);
    return o ? o->GetConstraints()->GetCount() : 0;
}

// Falls back to the item's own options when the lookup with the column finds none; null means
// there is no such choice.
CXTPReportRecordItemConstraint* CDatRecItemCombo::FindChoice(CXTPReportColumn* pColumn, DWORD_PTR dwData) {
    CXTPReportRecordItemEditOptions* o = GetEditOptions(pColumn, FALSE);
    if (!o) o = GetEditOptions(nullptr, FALSE);
    return o ? o->FindConstraint(dwData) : nullptr;
}

// A value missing from the item's own choices is refused and the old selection stays. An item
// without own choices takes any value, since its texts may come from the column.
BOOL CDatRecItemCombo::SetSelItemData(DWORD_PTR dwData) {
    if (GetChoiceCount() > 0 && !FindChoice(nullptr, dwData)) return FALSE;
    m_dwSel = dwData;
    return TRUE;
}

CString CDatRecItemCombo::GetCaption(CXTPReportColumn* pColumn) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    // The item's own choices first, then the column's.
    CXTPReportRecordItemEditOptions* own = GetEditOptions(nullptr, FALSE);
    CXTPReportRecordItemConstraint* c = own ? own->FindConstraint(m_dwSel) : nullptr;
    if (!c && pColumn) {
        CXTPReportRecordItemEditOptions* col = pColumn->GetEditOptions();
        c = col ? col->FindConstraint(m_dwSel) : nullptr;
    }
    // A selection that matches no choice shows an empty cell.
    return c ? c->m_strConstraint : CString();
}

int CDatRecItemCombo::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    auto* other = dynamic_cast<CDatRecItemCombo*>(pItem);
    if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
    // Sorts by the data value, not by the text shown. The values are unsigned, so a subtraction
    // would wrap round instead of turning negative.
    return m_dwSel < other->m_dwSel ? -1 : (m_dwSel > other->m_dwSel ? 1 : 0);
}

void CDatRecItemCombo::OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS*, CXTPReportRecordItemConstraint* pConstraint) {
    if (pConstraint && IsEditable()) m_dwSel = pConstraint->m_dwData;
}

// Looks the text up with the column first and then among the item's own choices. Text that matches
// none leaves the selection as it was.
void CDatRecItemCombo::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) {
    // Only a choice's text is taken.
    CXTPReportRecordItemEditOptions* o = GetEditOptions(pItemArgs ? pItemArgs->pColumn : nullptr, FALSE);
    if (!o) o = GetEditOptions(nullptr, FALSE);
    if (CXTPReportRecordItemConstraint* c = o ? o->FindConstraint(szText) : nullptr) m_dwSel = c->m_dwData;
}

void CDatRecItemCombo::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!IsEditable()) pMetrics->clrForeground = kDisabled;
}

CDatRecItemComboCond::CDatRecItemComboCond(DWORD_PTR dwCond) : CDatRecItemCombo(dwCond) {}

// ---------------------------------------------------------------------------
// Number entries

CDatRecItemComboSpin::CDatRecItemComboSpin(double dValue, int nDecimals, int nMaxChars)
    : m_dValue(dValue), m_nDecimals(nDecimals) {
    // A limit of 0 or less sets none and creates no edit options.
    if (nMaxChars > 0) GetEditOptions(nullptr, TRUE)->m_nMaxLength = nMaxChars;
}

// A caption set on the cell takes precedence over the number. The number behind it is still the
// one used for sorting.
CString CDatRecItemComboSpin::GetCaption(CXTPReportColumn*) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    return DatFormatNumber(m_dValue, m_nDecimals);
}

int CDatRecItemComboSpin::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
    auto* other = dynamic_cast<CDatRecItemComboSpin*>(pItem);
    return other ? Compare3(m_dValue, other->m_dValue) : CXTPReportRecordItem::Compare(pColumn, pItem);
}

void CDatRecItemComboSpin::OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS*, LPCTSTR szText) {
    double v = 0;
    if (IsEditable() && DatParseNumber(szText, &v, m_bSigned)) m_dValue = v;  // anything else keeps the value
}

// A picked choice takes the same way as typed text, so its text has to be a number: "1,000" sets
// 1000, and a word changes nothing.
void CDatRecItemComboSpin::OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs,
                                               CXTPReportRecordItemConstraint* pConstraint) {
    if (pConstraint) OnEditChanged(pItemArgs, pConstraint->m_strConstraint);
}

void CDatRecItemComboSpin::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!IsEditable()) pMetrics->clrForeground = kDisabled;
}

// One decimal, like a negative count, is turned into -1, which shows as many decimals as needed up
// to four. 12.25 given with one decimal thus shows as 12.25 and not rounded; 0, 2 and more
// decimals stay fixed.
CDatRecItemComboSpinButton::CDatRecItemComboSpinButton(double dPrice, int nPriceType, BOOL bButtonActive,
                                                       int nDecimals)
    : CDatRecItemComboSpin(dPrice, nDecimals < 0 ? -1 : (nDecimals == 1 ? -1 : nDecimals)),
      m_nPriceType(nPriceType),
      m_bButtonActive(bButtonActive) {}

// Takes a third of the cell but at most 36 pixels: 30 in a cell 90 wide, 36 in one 150 wide.
CRect CDatRecItemComboSpinButton::ButtonRect(const CRect& rcItem) {
    int w = std::min(36, rcItem.Width() / 3);
    return CRect(rcItem.right - w - 2, rcItem.top + 2, rcItem.right - 2, rcItem.bottom - 2);
}

// With the market type the cell shows a word in place of the price. m_dValue is untouched, so the
// old price appears again after switching back.
CString CDatRecItemComboSpinButton::GetCaption(CXTPReportColumn* pColumn) {
    if (m_nPriceType == kPriceTypeMarket) return LoadText(IDS_QVREPORT_MARKET);
    return CDatRecItemComboSpin::GetCaption(pColumn);
}

int CDatRecItemComboSpinButton::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
    CRect full = pDrawArgs->rcItem;
    CRect btn = ButtonRect(full);
    // The caption left of the button.
    pDrawArgs->rcItem.right = btn.left - 2;
    CDC* pDC = pDrawArgs->pDC;
    CRect rest(btn.left - 2, full.top, full.right, full.bottom);
    int w = CXTPReportRecordItem::Draw(pDrawArgs);
    pDrawArgs->rcItem = full;
    // Fill behind the button as the row looks, then the button with the other
    // price type's text.
    CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
    BOOL selected = pDrawArgs->pRow && pDrawArgs->pRow->IsSelected() && pDrawArgs->pControl->IsSelectionEnabled();
    if (selected) pDC->FillSolidRect(&rest, pm->m_clrHighlight);
    BOOL enabled = m_bButtonActive && IsEditable();
    DrawButtonFace(pDC, btn, enabled, FALSE);
    CFont* old = pDC->SelectObject(pm->GetTextFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(enabled ? kButtonText : kDisabled);
    CString t = LoadText(m_nPriceType == kPriceTypeMarket ? IDS_QVREPORT_LIMIT : IDS_QVREPORT_MARKET);
    pDC->DrawText(t, &btn, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
    return w;
}

void CDatRecItemComboSpinButton::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    // A click beside the button ends here without going to the base class, as does one on an
    // inactive button or a locked cell.
    if (!ButtonRect(pClickArgs->rcItem).PtInRect(pClickArgs->ptClient) || !m_bButtonActive || !IsEditable()) return;
    // The button switches between the limit price and the market price; the
    // host hears of it as an action (its id is the new price type).
    m_nPriceType = m_nPriceType == kPriceTypeMarket ? 0 : kPriceTypeMarket;
    // The type is switched before the message goes out, so the host finds the new type both in the
    // cell and as the action id. The redraw comes after it, since the caption and the button text
    // both depend on the type.
    DatItemSendActionClick(this, pClickArgs, 0, m_nPriceType);
    pClickArgs->pControl->RedrawControl();
}

// ---------------------------------------------------------------------------
// Buy/sell radio pair

CDatRecItemRadio::CDatRecItemRadio(int nSel) { SetSel(nSel); }

CString CDatRecItemRadio::GetCaption(CXTPReportColumn*) {
    if (m_bDrawing) return CString();  // the cell draws its own two texts
    // 0 is buy and 1 is sell; with another selection the caption is empty and neither radio is
    // filled.
    return m_nSel == 0 ? LoadText(IDS_QVREPORT_BUY) : (m_nSel == 1 ? LoadText(IDS_QVREPORT_SELL) : CString());
}

int CDatRecItemRadio::Compare(CXTPReportColumn*, CXTPReportRecordItem* pItem) {
    auto* other = dynamic_cast<CDatRecItemRadio*>(pItem);
    return other ? m_nSel - other->m_nSel : 0;
}

// Only x counts, and the middle belongs to the right half. In a cell 61 wide, offset 29 gives 0
// and offset 30 gives 1.
int CDatRecItemRadio::HitTestHalf(const CRect& rcItem, CPoint pt) {
    return pt.x < rcItem.left + rcItem.Width() / 2 ? 0 : 1;
}

int CDatRecItemRadio::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl) return 0;
    m_bDrawing = TRUE;  // the background only
    int w = CXTPReportRecordItem::Draw(pDrawArgs);
    // Has to be reset right after the base call, because GetCaption would otherwise stay empty for
    // later callers that want the buy or sell text.
    m_bDrawing = FALSE;
    CDC* pDC = pDrawArgs->pDC;
    CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
    // The up and down colours come from the library's own paint manager; with another one in the
    // control, fixed defaults are used.
    auto* dpm = dynamic_cast<CReportDatRepPaintMgr*>(pm);
    CFont* old = pDC->SelectObject(pm->GetTextFont());
    pDC->SetBkMode(TRANSPARENT);
    const CRect& rc = pDrawArgs->rcItem;
    for (int half = 0; half < 2; ++half) {
        // Multiplying before dividing keeps the odd pixel: a cell 61 wide is split into 0 to 30
        // and 30 to 61, the same border that HitTestHalf uses.
        CRect part(rc.left + half * rc.Width() / 2, rc.top, rc.left + (half + 1) * rc.Width() / 2, rc.bottom);
        int size = 12;
        CRect dot(part.left + 4, part.top + (part.Height() - size) / 2, part.left + 4 + size,
                  part.top + (part.Height() - size) / 2 + size);
        DrawRadio(pDC, dot, m_nSel == half, IsEditable());
        COLORREF clr = half == 0 ? (dpm ? dpm->GetUpColor() : kUp) : (dpm ? dpm->GetDownColor() : kDown);
        pDC->SetTextColor(IsEditable() ? clr : kDisabled);
        CRect text(dot.right + 3, part.top, part.right, part.bottom);
        pDC->DrawText(LoadText(half == 0 ? IDS_QVREPORT_BUY : IDS_QVREPORT_SELL), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(old);
    return w;
}

void CDatRecItemRadio::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl || !IsEditable()) return;
    if (m_pRecord && !m_pRecord->IsEditable()) return;
    int half = HitTestHalf(pClickArgs->rcItem, pClickArgs->ptClient);
    // A click on the half already chosen is no change, so nothing is sent, and the pair cannot be
    // cleared by clicking.
    if (half == m_nSel) return;
    m_nSel = half;
    pClickArgs->pControl->OnItemChecked(pClickArgs->pRow, this, pClickArgs->pColumn);
    pClickArgs->pControl->RedrawControl();
}

CDatRecItemEdit::CDatRecItemEdit(LPCTSTR lpszText, int nMaxChars) : CXTPReportRecordItemText(lpszText) {
    if (nMaxChars > 0) GetEditOptions(nullptr, TRUE)->m_nMaxLength = nMaxChars;
}

// ---------------------------------------------------------------------------
// Numbers and symbols

CReportRecordItemNumber::CReportRecordItemNumber(double dValue, int nDecimals, LPCTSTR lpszPrefix, LPCTSTR lpszSuffix,
                                                 BOOL bGroup)
    : CXTPReportRecordItemNumber(dValue),
      m_nDecimals(nDecimals),
      m_strPrefix(lpszPrefix ? lpszPrefix : ""),
      m_strSuffix(lpszSuffix ? lpszSuffix : ""),
      m_bGroup(bGroup) {}

CString CReportRecordItemNumber::GetCaption(CXTPReportColumn*) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    // An invalid value shows "--" or nothing, without prefix and suffix, so that no unit stands
    // beside a missing number.
    if (!IsValidValue(m_dValue)) return m_bInvalidSpace ? CString() : CString("--");
    return m_strPrefix + DatFormatNumber(m_dValue, m_nDecimals, m_bGroup) + m_strSuffix;
}

// Colours the number by its position against the base value: above is up, below is down, equal is
// flat. Without a base or a valid value the colour already in the metrics stays.
void CReportRecordItemNumber::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                             XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    if (!m_bHasBase || !IsValidValue(m_dValue) || !pDrawArgs || !pDrawArgs->pControl) return;
    auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(pDrawArgs->pControl->GetPaintManager());
    COLORREF up = pm ? pm->GetUpColor() : kUp;
    COLORREF down = pm ? pm->GetDownColor() : kDown;
    COLORREF flat = pm ? pm->GetFlatColor() : kFlat;
    pMetrics->clrForeground = m_dValue > m_dBase ? up : (m_dValue < m_dBase ? down : flat);
}

CReportRecordItemProdID::CReportRecordItemProdID(LPCTSTR lpszText, LPCTSTR lpszText2)
    : CXTPReportRecordItemText(lpszText), m_strText2(lpszText2 ? lpszText2 : "") {}

// The second text is joined with a space, and the space is left out when there is none. A caption
// set on the cell replaces both.
CString CReportRecordItemProdID::GetCaption(CXTPReportColumn* pColumn) {
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    if (m_strText2.IsEmpty()) return m_strText;
    return m_strText + " " + m_strText2;
}

CDatRecItemSymbolSearch::CDatRecItemSymbolSearch(int nActionID, LPCTSTR lpszText, LPCTSTR lpszText2)
    : CReportRecordItemProdID(lpszText, lpszText2), m_nActionID(nActionID) {}

// The button keeps to the right edge and is clipped in a cell narrower than itself.
CRect CDatRecItemSymbolSearch::ButtonRect(const CRect& rcItem) {
    CRect rc(rcItem.right - kButtonWidth - 2, rcItem.top + 2, rcItem.right - 2, rcItem.bottom - 2);
    rc.IntersectRect(&rc, &rcItem);
    return rc;
}

int CDatRecItemSymbolSearch::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
    if (!pDrawArgs || !pDrawArgs->pDC) return 0;
    // The text keeps clear of the button.
    const CRect whole = pDrawArgs->rcItem;
    const CRect button = ButtonRect(whole);
    // The limit keeps the rectangle from turning inside out in a cell too narrow for the button.
    // The whole rectangle is put back after the base class has drawn the text.
    pDrawArgs->rcItem.right = std::max(whole.left, button.left - 1);
    int w = CReportRecordItemProdID::Draw(pDrawArgs);
    pDrawArgs->rcItem = whole;
    CDC* pDC = pDrawArgs->pDC;
    // A cell that cannot be edited still shows a live button when it has an action id.
    const BOOL enabled = IsEditable() || m_nActionID != 0;
    DrawButtonFace(pDC, button, enabled, FALSE);
    // Three dots: the search.
    const COLORREF clr = enabled ? kButtonText : kDisabled;
    const int cy = button.top + button.Height() / 2;
    const int cx = button.left + button.Width() / 2;
    // The dots are 2 pixels wide and start at cx - 5, cx - 1 and cx + 3.
    for (int i = -1; i <= 1; ++i) pDC->FillSolidRect(cx + i * 4 - 1, cy, 2, 2, clr);
    return w;
}

// The text part behaves as an ordinary text cell. A click on the button goes to the host as action
// index 0 with the cell's own id.
void CDatRecItemSymbolSearch::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
    if (!pClickArgs || !pClickArgs->pControl) return;
    if (!ButtonRect(ClickRect(pClickArgs)).PtInRect(pClickArgs->ptClient)) {
        CReportRecordItemProdID::OnClick(pClickArgs);
        return;
    }
    DatItemSendActionClick(this, pClickArgs, 0, m_nActionID);
}

CQuickRecordItemNumber::CQuickRecordItemNumber(double dValue, BOOL bTrim)
    : CReportRecordItemNumber(dValue, 4), m_bTrim(bTrim) {}

// With m_bTrim 2.5 shows as "2.5", without it as "2.5000", from the four decimals set in the
// constructor. A set caption and invalid values are left to the base class, so both kinds of
// number cell show them alike.
CString CQuickRecordItemNumber::GetCaption(CXTPReportColumn* pColumn) {
    if (!m_strCaption.IsEmpty() || !IsValidValue(m_dValue)) return CReportRecordItemNumber::GetCaption(pColumn);
    return m_strPrefix + DatFormatNumber(m_dValue, m_bTrim ? -1 : m_nDecimals, m_bGroup) + m_strSuffix;
}
