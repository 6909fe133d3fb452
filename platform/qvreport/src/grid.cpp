// The report grid of the trade windows.
#include "qvreport/datreportctrl.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/paintmgr.h"
#include "qvreport/stocktraderec.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "win32/icon.h"
#include "win32/profile.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

// Runs the report grid: it installs its own paint manager and header, fills and checks rows, saves
// and restores the column layout, and handles mouse, keys and tips. Before the kit handles a press
// or F2, the cell's picker is filled, so its list is ready when editing starts. What the grid
// cannot answer itself, such as links and tips on virtual rows, it asks the parent through
// AskParent. After a resize the parent is asked for new column widths, and m_bAskingWidths stops a
// second request during the first. A parent may close the window while it answers, so OnLButtonUp
// checks the handle again.
IMPLEMENT_DYNCREATE(CDatReportRow, CXTPReportRow)
IMPLEMENT_DYNCREATE(CDatReportCtrl, CXTPReportControl)

BEGIN_MESSAGE_MAP(CDatReportCtrl, CXTPReportControl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr const char* kConfigTag = "DRC1";
constexpr int kMaxColumnWidth = 4000;

// A whole decimal number (optional leading '-') in range; FALSE otherwise.
bool ParseInt(const CString& text, int lo, int hi, int* out) {
    CString t = text;
    t.Trim();
    // Six characters at most keep atoi from overflowing, and the check below refuses a '+', a lone
    // '-' and trailing letters: "12x" fails as a whole and does not become 12.
    if (t.IsEmpty() || t.GetLength() > 6) return false;
    for (int i = 0; i < t.GetLength(); ++i)
        if (!(t[i] >= '0' && t[i] <= '9') && !(i == 0 && t[i] == '-' && t.GetLength() > 1)) return false;
    int v = std::atoi(t);
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::vector<CString> Split(const CString& text, char sep) {
    std::vector<CString> parts;
    int start = 0;
    // Runs one step past the end to add the last part. Empty parts are kept, so "DRC1||-1,0" gives
    // three, the second empty, and an empty text gives one empty part.
    for (int i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || text[i] == sep) {
            parts.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    return parts;
}

} // namespace

int CDatReportRow::GetHeight(CDC* pDC, int nWidth) { return std::max(18, CXTPReportRow::GetHeight(pDC, nWidth)); }

CDatReportCtrl::CDatReportCtrl() {
    SetPaintManager(new CDatRepPaintMgr);
    SetReportHeader(new CCustomReportHeader(this, GetColumns(), 19));
}

CDatReportCtrl::~CDatReportCtrl() {
    // ImageList_GetIcon creates a new icon each time, so the grid has to destroy them itself.
    for (HICON icon : m_ownIcons) ::DestroyIcon(icon);
}

BOOL CDatReportCtrl::Create(CWnd* pParentWnd, UINT nID, const RECT& rect, int cxImage, int cyImage, UINT nImageSet,
                            DWORD dwStyle) {
    m_szImage = CSize(cxImage > 0 ? cxImage : 16, cyImage > 0 ? cyImage : 16);
    m_nImageSet = nImageSet;
    if (!pParentWnd) return FALSE;
    if (!CXTPReportControl::Create(dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    // The image set's pictures, by index; a missing set leaves the buttons
    // their drawn glyphs.
    CImageList images;
    // The bitmap is cut into squares of the image height: a strip 224 wide and 16 high holds
    // pictures 0 to 13. Pixels of colour 192,192,192 become transparent.
    if (nImageSet && images.Create(nImageSet, m_szImage.cy, 1, RGB(192, 192, 192))) {
        SetIconSize(CSize(m_szImage.cy, m_szImage.cy));
        for (int i = 0; i < images.GetImageCount(); ++i)
            if (HICON icon = ImageList_GetIcon(images, i, 0)) {
                m_ownIcons.push_back(icon);
                SetIcon(i, icon);
            }
    }
    return TRUE;
}

CCustomReportHeader* CDatReportCtrl::GetCustomHeader() const {
    return dynamic_cast<CCustomReportHeader*>(GetReportHeader());
}

CXTPReportRow* CDatReportCtrl::CreateRow() { return new CDatReportRow; }

// ---------------------------------------------------------------------------
// Colours

void CDatReportCtrl::SetColors(const QvReportColors* pColors) {
    m_bColors = pColors != nullptr;
    if (pColors) m_colors = *pColors;
    // Null goes on to ApplyColors too. m_colors then keeps its last values, and m_bColors alone
    // says that they no longer apply.
    if (auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(GetPaintManager())) pm->ApplyColors(pColors);
    RedrawControl();
}

COLORREF CDatReportCtrl::GetUpColor() const {
    auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(GetPaintManager());
    return pm ? pm->GetUpColor() : RGB(0xE0, 0x1B, 0x1B);
}
COLORREF CDatReportCtrl::GetDownColor() const {
    auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(GetPaintManager());
    return pm ? pm->GetDownColor() : RGB(0x0A, 0x8A, 0x3A);
}
COLORREF CDatReportCtrl::GetFlatColor() const {
    auto* pm = dynamic_cast<CReportDatRepPaintMgr*>(GetPaintManager());
    return pm ? pm->GetFlatColor() : RGB(0x1A, 0x20, 0x2C);
}

// ---------------------------------------------------------------------------
// Records

BOOL CDatReportCtrl::AddRecord2(CXTPReportRecord* pRecord, int nFlag, int nPos) {
    // With nFlag 1 the record is inserted before nPos, or appended when nPos is out of range; any
    // other value replaces the record at nPos, which must exist. The grid takes the record over in
    // either case: a refused one is deleted, so the caller must not touch it after FALSE.
    if (!pRecord) return FALSE;
    CXTPReportRecords* recs = GetRecords();
    if (IsVirtualMode()) {
        delete pRecord;
        return FALSE;
    }
    int count = recs->GetCount();
    if (nFlag == 1) {
        if (nPos < 0 || nPos >= count)
            AddRecord(pRecord);
        else
            recs->InsertAt(nPos, pRecord);
        return TRUE;
    }
    if (nPos < 0 || nPos >= count) {
        delete pRecord;
        return FALSE;
    }
    CXTPReportRecord* old = recs->GetAt(nPos);
    // The new record takes position nPos and pushes the old one to nPos + 1, so the old one is
    // removed by pointer and not by index.
    recs->InsertAt(nPos, pRecord);
    RemoveRecordEx(old, FALSE);
    return TRUE;
}

void CDatReportCtrl::CheckItem(CXTPReportRecord* pRecord, int nItemIndex, BOOL bCheck) {
    if (!pRecord) return;
    CXTPReportRecordItem* item = pRecord->GetItem(nItemIndex);
    // A cell without a check box changes nothing, not even the row's own flag, so the two cannot
    // drift apart through this method.
    if (!item || !item->GetHasCheckbox()) return;
    item->SetChecked(bCheck);
    if (auto* rec = dynamic_cast<CStockTradeRec*>(pRecord)) rec->SetChecked(bCheck);
}

void CDatReportCtrl::CheckAllItems(BOOL bCheck, int nItemIndex) {
    if (IsVirtualMode()) return;
    CXTPReportRecords* recs = GetRecords();
    for (int i = 0; i < recs->GetCount(); ++i) CheckItem(recs->GetAt(i), nItemIndex, bCheck);
    RedrawControl();
}

void CDatReportCtrl::ToggleCheckItem(CXTPReportRecord* pRecord, int nItemIndex) {
    if (!pRecord) return;
    CXTPReportRecordItem* item = pRecord->GetItem(nItemIndex);
    if (!item || !item->GetHasCheckbox()) return;
    CheckItem(pRecord, nItemIndex, !item->IsChecked());   // the row's own flag follows its box
    RedrawControl();
}

BOOL CDatReportCtrl::IsItemChecked(CXTPReportRecord* pRecord, int nItemIndex) const {
    CXTPReportRecordItem* item = pRecord ? pRecord->GetItem(nItemIndex) : nullptr;
    return item && item->GetHasCheckbox() && item->IsChecked();
}

BOOL CDatReportCtrl::HandleFocusRow(CXTPReportRecord* pRecord) {
    if (!pRecord) return FALSE;
    CXTPReportRows* rows = GetRows();
    for (int i = 0; i < rows->GetCount(); ++i) {
        CXTPReportRow* row = rows->GetAt(i);
        if (row && row->GetRecord() == pRecord) {
            SetFocusedRow(row);
            EnsureVisible(row);
            return TRUE;
        }
    }
    return FALSE;
}

// Fits columns to their text. A range.first of 0 or more limits this to the column with that item
// index, and range.second is extra width, a negative one counting as 0. Without bAll only
// auto-size columns change. A caption 40 wide and a widest cell of 70 give max(40 + 16, 70 + 8) =
// 78, and a range.second of 10 makes it 88.
void CDatReportCtrl::AdjustColWidth(BOOL bAll, std::pair<int, int> range) {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CXTPReportPaintManager* pm = GetPaintManager();
    CXTPReportColumns* cols = GetColumns();
    CXTPReportRows* rows = GetRows();
    int rowCount = std::min(rows->GetCount(), 2000);  // a bounded sample of a long list
    for (int c = 0; c < cols->GetCount(); ++c) {
        CXTPReportColumn* col = cols->GetAt(c);
        if (range.first >= 0 && col->GetItemIndex() != range.first) continue;
        if (!bAll && !col->IsAutoSize()) continue;
        CFont* old = dc.SelectObject(pm->GetCaptionFont());
        int widest = dc.GetTextExtent(col->GetCaption()).cx + 16;
        dc.SelectObject(pm->GetTextFont());
        if (!IsVirtualMode())
            for (int r = 0; r < rowCount; ++r) {
                CXTPReportRow* row = rows->GetAt(r);
                CXTPReportRecord* rec = row ? row->GetRecord() : nullptr;
                CXTPReportRecordItem* item = rec ? rec->GetItem(col) : nullptr;
                if (item) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(item->GetCaption(col)).cx) + 8);
            }
        dc.SelectObject(old);
        col->SetWidth(std::min(kMaxColumnWidth, widest + std::max(0, range.second)));
    }
    AdjustLayout();
    RedrawControl();
}

LRESULT CDatReportCtrl::AskParent(UINT nMessage, WPARAM wParam, LPARAM lParam) const {
    CWnd* parent = GetParent();
    // The 0 reads as no hit in the cursor check; OnToolHitTest, where only -1 means no tip, then
    // finds the text empty and gives up as well.
    if (!parent || !parent->GetSafeHwnd()) return 0;
    return parent->SendMessage(nMessage, wParam, lParam);
}

LRESULT CDatReportCtrl::GetRecordIndex(int nRow) const {
    return AskParent(WM_DATREPORT_COMMAND, static_cast<WPARAM>(nRow), 0);
}

// ---------------------------------------------------------------------------
// Column layout

CString CDatReportCtrl::GetColumnConfig() const {
    // The text reads tag|columns|sort, each column as item index, width and visible flag, in the
    // order of the columns. DRC1|0,24,1;3,80,0|3,1 means item 0 shown with width 24, item 3 hidden
    // with width 80, and rows sorted by item 3 ascending; -1,0 at the end means unsorted.
    CString out(kConfigTag);
    out += "|";
    CXTPReportColumns* cols = GetColumns();
    for (int i = 0; i < cols->GetCount(); ++i) {
        CXTPReportColumn* c = cols->GetAt(i);
        CString part;
        part.Format("%s%d,%d,%d", i ? ";" : "", c->GetItemIndex(), c->GetRequestedWidth(), c->IsVisible() ? 1 : 0);
        out += part;
    }
    int sortItem = -1, dir = 0;
    CXTPReportColumnOrder* order = cols->GetSortOrder();
    if (order->GetCount()) {
        sortItem = order->GetAt(0)->GetItemIndex();
        dir = order->GetAt(0)->IsSortedIncreasing() ? 1 : -1;
    }
    CString sort;
    sort.Format("|%d,%d", sortItem, dir);
    return out + sort;
}

BOOL CDatReportCtrl::SetColumnConfig(LPCTSTR lpszConfig) {
    if (!lpszConfig) return FALSE;
    // Everything is parsed and checked before the grid is touched, so a bad text returns FALSE and
    // leaves the present layout whole.
    std::vector<CString> parts = Split(CString(lpszConfig), '|');
    if (parts.size() != 3 || parts[0] != kConfigTag) return FALSE;
    CXTPReportColumns* cols = GetColumns();
    struct Entry {
        CXTPReportColumn* col;
        int width;
        BOOL visible;
    };
    std::vector<Entry> entries;
    std::set<CXTPReportColumn*> seen;
    if (!parts[1].IsEmpty())
        for (const CString& e : Split(parts[1], ';')) {
            std::vector<CString> f = Split(e, ',');
            int item = 0, width = 0, visible = 0;
            if (f.size() != 3 || !ParseInt(f[0], 0, 100000, &item) || !ParseInt(f[1], 1, kMaxColumnWidth, &width) ||
                !ParseInt(f[2], 0, 1, &visible))
                return FALSE;
            CXTPReportColumn* col = cols->Find(item);
            // A column the grid does not have, or one named twice, rejects the whole text. Columns
            // the text leaves out are no error; they end up after the named ones.
            if (!col || !seen.insert(col).second) return FALSE;
            entries.push_back({col, width, visible});
        }
    std::vector<CString> s = Split(parts[2], ',');
    int sortItem = -1, dir = 0;
    if (s.size() != 2 || !ParseInt(s[0], -1, 100000, &sortItem) || !ParseInt(s[1], -1, 1, &dir)) return FALSE;
    CXTPReportColumn* sortCol = sortItem >= 0 ? cols->Find(sortItem) : nullptr;
    // A sort column needs a direction, so "3,0" is refused, while -1 with either direction just
    // clears the sort.
    if (sortItem >= 0 && (!sortCol || dir == 0)) return FALSE;

    // Valid: apply. The named columns first, in their order.
    for (size_t i = 0; i < entries.size(); ++i) {
        // Looked up anew each time, because earlier moves shift the rest. With columns A, B, C and
        // a text naming C then A, C moves to 0, giving C, A, B, and A already stands at 1.
        int from = cols->IndexOf(entries[i].col);
        if (from != static_cast<int>(i)) cols->ChangeColumnOrder(static_cast<int>(i), from);
        entries[i].col->SetWidth(entries[i].width);
        entries[i].col->SetVisible(entries[i].visible);
    }
    CXTPReportColumnOrder* order = cols->GetSortOrder();
    order->Clear();
    if (sortCol) {
        order->Add(sortCol, dir > 0);
        sortCol->SetSortIncreasing(dir > 0);
    }
    OnColumnsChanged(xtpReportColumnChangeOrder, nullptr);
    Populate();
    return TRUE;
}

BOOL CDatReportCtrl::SaveColumnConfig(LPCTSTR lpszFile, LPCTSTR lpszSection, LPCTSTR lpszKey) const {
    // The null tests matter: with a null key, WritePrivateProfileString would delete the whole
    // section.
    if (!lpszFile || !lpszSection || !lpszKey) return FALSE;
    return ::WritePrivateProfileString(lpszSection, lpszKey, GetColumnConfig(), lpszFile);
}

BOOL CDatReportCtrl::LoadColumnConfig(LPCTSTR lpszFile, LPCTSTR lpszSection, LPCTSTR lpszKey) {
    if (!lpszFile || !lpszSection || !lpszKey) return FALSE;
    std::vector<char> buf(8192);
    DWORD n = ::GetPrivateProfileString(lpszSection, lpszKey, "", buf.data(), static_cast<DWORD>(buf.size()), lpszFile);
    // GetPrivateProfileString reports a cut text as the buffer size less 1, here 8191, so the
    // limit of 8190 catches it.
    if (n == 0 || n >= buf.size() - 2) return FALSE;  // absent, or longer than any layout this grid writes
    return SetColumnConfig(buf.data());
}

// ---------------------------------------------------------------------------
// Mouse, keys and tips

BOOL CDatReportCtrl::PreparePicker(CXTPReportRow* pRow, CXTPReportColumn* pColumn) {
    auto* col = dynamic_cast<CDatReportCol*>(pColumn);
    CDatPicker* picker = col ? col->GetPicker() : nullptr;
    CXTPReportRecord* rec = pRow ? pRow->GetRecord() : nullptr;
    CXTPReportRecordItem* item = rec ? rec->GetItem(pColumn) : nullptr;
    if (!picker || !item) return FALSE;
    if (!picker->Fill(rec, item)) return FALSE;
    CXTPReportRecordItemEditOptions* o = item->GetEditOptions(nullptr, TRUE);
    o->GetConstraints()->RemoveAll();
    // The data is the position in the picker, not the value, which may be a fraction such as 52.3.
    // It holds only until the picker is filled again, and the column's cells share one picker.
    for (int i = 0; i < picker->GetCount(); ++i) o->AddConstraint(picker->GetText(i), static_cast<DWORD_PTR>(i));
    o->AddComboButton();
    o->m_bConstraintEdit = FALSE;
    return TRUE;
}

void CDatReportCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Has to precede the base call, whose handling of the press may open the editor.
    CXTPReportHitTestInfo info;
    if (HitTest(point, &info) && info.htCode == xtpReportHitTestBodyRows && info.pRow && info.pColumn)
        PreparePicker(info.pRow, info.pColumn);
    CXTPReportControl::OnLButtonDown(nFlags, point);
}

void CDatReportCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    CCustomReportHeader* header = GetCustomHeader();
    if (header) header->DoSortPre();
    // Read before the base call, since the release ends the drag and the state would be lost.
    const bool resized = GetReportHeader() && GetReportHeader()->IsResizing();
    CXTPReportControl::OnLButtonUp(nFlags, point);
    if (!GetSafeHwnd()) return;
    if (resized) AskRefreshWidths();
    if (!GetSafeHwnd()) return;
    if (GetReportRectangle().PtInRect(point) && HitTest(point)) {
        POINT pt = point;
        AskParent(WM_DATREPORT_ROWHIT, DAT_HIT_CLICK, reinterpret_cast<LPARAM>(&pt));
    }
}

void CDatReportCtrl::OnSize(UINT nType, int cx, int cy) {
    CXTPReportControl::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || CSize(cx, cy) == m_szLastAsked) return;
    m_szLastAsked = CSize(cx, cy);
    if (GetColumns() && GetColumns()->GetCount() > 0) AskRefreshWidths();
}

void CDatReportCtrl::AskRefreshWidths() {
    if (m_bAskingWidths || !GetSafeHwnd()) return;
    // The parent answers before SendNotifyMessage returns, and its changes may resize the grid and
    // lead back here.
    m_bAskingWidths = true;
    NMHDR hdr{};
    SendNotifyMessage(DAT_NM_REFRESHWIDTHS, &hdr);
    m_bAskingWidths = false;
}

void CDatReportCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // F2 starts editing from the keyboard, so it needs the same preparation as a press.
    if (nChar == VK_F2 && GetFocusedRow() && GetFocusedColumn()) PreparePicker(GetFocusedRow(), GetFocusedColumn());
    CXTPReportControl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CDatReportCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        POINT pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (GetReportRectangle().PtInRect(pt) && HitTest(CPoint(pt)) &&
            AskParent(WM_DATREPORT_ROWHIT, DAT_HIT_CURSOR, reinterpret_cast<LPARAM>(&pt)) == 1) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
    }
    return CXTPReportControl::OnSetCursor(pWnd, nHitTest, message);
}

INT_PTR CDatReportCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    INT_PTR own = CXTPReportControl::OnToolHitTest(point, pTI);
    if (own != -1) return own;
    CXTPReportHitTestInfo info;
    if (!HitTest(point, &info) || info.htCode != xtpReportHitTestBodyRows || !info.pRow) return -1;
    // A cell without a tip of its own: the parent may know one (virtual rows).
    POINT pt = point;
    DAT_TOOLHIT hit{&pt};
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    char buf[DAT_TOOLTIP_MAX] = "";
    // The parent may fill this buffer or point lpszText elsewhere; comparing the pointers below
    // tells which.
    ti.lpszText = buf;
    LRESULT id = AskParent(WM_DATREPORT_TOOLTIP, reinterpret_cast<WPARAM>(&hit), reinterpret_cast<LPARAM>(&ti));
    if (id == -1) return -1;
    CString text;
    if (ti.lpszText == buf) {
        buf[DAT_TOOLTIP_MAX - 1] = '\0';
        text = buf;
    } else if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) {
        text = ti.lpszText;
    }
    if (text.IsEmpty()) return -1;
    // One tool per cell (the parent's identity of a template item is the same
    // on every virtual row).
    INT_PTR tool = (static_cast<INT_PTR>(info.pRow->GetIndex()) << 10) + (info.pColumn ? info.pColumn->GetIndex() : 0) + 1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(tool);
        CRect rc = ti.rect;
        // If the parent sets no rectangle, the cell's is used, or the row's where no cell was hit,
        // so the tip belongs to that area only.
        if (rc.IsRectEmpty()) rc = info.pItem ? info.pRow->GetItemRect(info.pItem) : info.pRow->GetRect();
        pTI->rect = rc;
        // uId is a number here, not a window handle.
        pTI->uFlags &= ~static_cast<UINT>(TTF_IDISHWND);
        // MFC releases a tip's text with free, so it has to come from malloc and outlive buf.
        pTI->lpszText = static_cast<LPSTR>(std::malloc(static_cast<size_t>(text.GetLength()) + 1));
        if (pTI->lpszText) std::memcpy(pTI->lpszText, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    }
    // Row 3, column 2 gives 3 * 1024 + 2 + 1 = 3075. The added 1 keeps the first cell off 0, and
    // cells of different rows stay distinct with up to 1024 columns.
    return tool;
}
