// The account-query report grid: drawing with the custom header, column
// fitting, scrolling through the window's own scroll bar with a notice to
// the parent, header clicks with the sort hooks, and the record cursor.
#include "trade/acct/acctreportctrl.h"

#include "qvreport/customheader.h"
#include "qvreport/datreportctrl.h"
#include "kit/xtpreportpaintmanager.h"
#include "win32/commctrl.h"
#include "win32/wnddc.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CAuthMatchReportCtrl, CXTPReportControl)

BEGIN_MESSAGE_MAP(CAuthMatchReportCtrl, CXTPReportControl)
    ON_WM_KEYDOWN()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// Room for the sort triangle beside a caption.
constexpr int kSortTriangleRoom = 27;
// Padding of an auto-size column beyond its widest text: the room the
// header leaves beside a caption (3 pixels each side), or the room the cells
// leave beside their texts when that is more, so that no fitted text is cut.
int AutoSizePadding() { return std::max(6, 2 * CXTPReportPaintManager::GetItemTextInset()); }

CCustomReportHeader* CustomHeaderOf(const CXTPReportControl* pControl) {
    return dynamic_cast<CCustomReportHeader*>(pControl->GetReportHeader());
}

} // namespace

CAuthMatchReportCtrl::CAuthMatchReportCtrl() = default;
CAuthMatchReportCtrl::~CAuthMatchReportCtrl() = default;

// ---------------------------------------------------------------------------
// Drawing

void CAuthMatchReportCtrl::OnDraw(CDC* pDC) {
    if (!pDC) return;
    GetScreenRowsCount();  // lays the control out when it is due
    if (GetSafeHwnd() && (GetExStyle() & WS_EX_RTLREADING)) pDC->SetTextAlign(TA_RTLREADING);

    CRect rcClient;
    GetClientRect(&rcClient);
    CXTPReportPaintManager* pm = GetPaintManager();
    pDC->FillSolidRect(&rcClient, pm->GetControlBackColor(this));

    CCustomReportHeader* header = CustomHeaderOf(this);
    if (header) {
        if (IsHeaderVisible()) {
            // The header as wide as its columns, scrolled with the rows.
            CRect rcHeader = GetHeaderRectangle();
            rcHeader.left -= GetHScrollPos();
            rcHeader.right = rcHeader.left + header->GetWidth();
            header->Draw(pDC, rcHeader, GetHScrollPos());
        }
        if (IsGroupByVisible()) header->DrawGroupByControl(pDC, GetGroupByRectangle());
    }
    CRect rcRows = GetReportRectangle();
    DrawRows(pDC, rcRows);
    CRect rcFooter = GetFooterRectangle();
    if (header && rcFooter.Height() > 0) header->DrawFooter(pDC, rcFooter, GetHScrollPos());
    if (GetReportHeader() && GetReportHeader()->GetDropMarkerIndex() != -1) DrawDropMarker(pDC);
}

CXTPReportRow* CAuthMatchReportCtrl::CreateRow() { return new CDatReportRow; }

// ---------------------------------------------------------------------------
// Column fitting

std::vector<CXTPReportColumn*> CAuthMatchReportCtrl::GetVisibleColumnList() const {
    std::vector<CXTPReportColumn*> out;
    CXTPReportColumns* cols = GetColumns();
    if (!cols) return out;
    const int n = cols->GetVisibleColumnsCount();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (CXTPReportColumn* c = cols->GetVisibleAt(i)) out.push_back(c);
    return out;
}

namespace {

// The shown text of a cell: numbers with thousands separators. Only a text of
// digits, signs, points and blanks can be a plain number; any other text
// comes back from the conversion as it is, and so does a number of at most
// three whole digits without blanks or '+' ("-12.5", "214.50"): neither is
// converted.
CString ShownCellText(CString caption) {
    const int n = caption.GetLength();
    int wholeDigits = 0;
    bool seenPoint = false;
    bool asItIs = n > 0;
    for (int i = 0; i < n; ++i) {
        const char c = caption[i];
        if (c >= '0' && c <= '9') {
            if (!seenPoint) ++wholeDigits;
        } else if (c == '.' && !seenPoint && wholeDigits > 0) {
            seenPoint = true;
        } else if (c == '-' && i == 0) {
        } else if (c == '.' || c == '-' || c == '+' || c == ' ' || c == '\t') {
            asItIs = false;
        } else {
            return caption;
        }
    }
    if (asItIs && wholeDigits >= 1 && wholeDigits <= 3 && caption[n - 1] != '.') return caption;
    return CNumberUtil::ConvertNumber(caption, -1);
}

// Text widths in one font for the column fitting. A day's report holds
// thousands of distinct cell texts (times, order numbers, prices); shaping
// each of them would take far longer than the fitting may. Texts of plain
// ASCII are first estimated from the advances of their characters (measured
// ten at a time, so the estimate is within a fraction of a pixel per
// character); only the texts whose estimate comes near a column's widest are
// measured whole. Other texts (names, kinds) are few and measured whole,
// each once.
class CFitMeasure {
public:
    explicit CFitMeasure(CDC& dc) : m_dc(dc) { m_advance10.fill(-1); }

    // The exact width of a text.
    int Exact(const CString& text) {
        if (text.IsEmpty()) return 0;
        auto [it, fresh] = m_exact.try_emplace(std::string(text.GetString(), static_cast<size_t>(text.GetLength())), 0);
        if (fresh) it->second = m_dc.GetTextExtent(text).cx;
        return it->second;
    }
    // Ten times the estimated width of an ASCII text; false for other texts.
    bool Estimate10(const CString& text, int& estimate10) {
        estimate10 = 0;
        for (int i = 0; i < text.GetLength(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0x7F) return false;
            int& adv = m_advance10[c];
            if (adv < 0) adv = m_dc.GetTextExtent(CString(static_cast<char>(c), 10)).cx;
            estimate10 += adv;
        }
        return true;
    }

private:
    CDC& m_dc;
    std::array<int, 128> m_advance10{};
    std::unordered_map<std::string, int> m_exact;
};

// The widest of a column's cell texts.
class CWidestText {
public:
    explicit CWidestText(CFitMeasure& measure) : m_measure(measure) {}

    void Add(const CString& text) {
        int est10 = 0;
        if (!m_measure.Estimate10(text, est10)) {
            m_widest = std::max(m_widest, m_measure.Exact(text));
            return;
        }
        if (est10 < m_bestEstimate10 - kTolerance10) return;
        if (est10 > m_bestEstimate10) {
            m_bestEstimate10 = est10;
            m_candidates.erase(m_candidates.begin(), m_candidates.lower_bound(est10 - kTolerance10));
        }
        // One text per estimate: texts of equal estimate measure the same
        // but for kerning, which stays far below a pixel per character pair.
        m_candidates.try_emplace(est10, text);
    }
    int Widest() {
        for (const auto& [est10, text] : m_candidates) m_widest = std::max(m_widest, m_measure.Exact(text));
        return m_widest;
    }

private:
    // Texts estimated within 4 pixels of the widest are measured whole.
    static constexpr int kTolerance10 = 40;
    CFitMeasure& m_measure;
    int m_widest = 0;
    int m_bestEstimate10 = 0;
    std::map<int, CString> m_candidates;
};

} // namespace

ColumnWidths CAuthMatchReportCtrl::CalcColumnWidths(const std::vector<CXTPReportColumn*>& visibleColumns) {
    ColumnWidths result;
    CXTPReportPaintManager* pm = GetPaintManager();
    CXTPReportRecords* records = GetRecords();
    if (!pm || !records || visibleColumns.empty()) return result;

    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    // Header and cells share one font in the report windows: both are
    // measured in the header font.
    CFont* oldFont = dc.SelectObject(pm->GetCaptionFont());
    CFitMeasure measure(dc);
    const int recordCount = records->GetCount();
    result.Widths.reserve(visibleColumns.size());
    for (CXTPReportColumn* col : visibleColumns) {
        int width = measure.Exact(col->GetCaption());
        if (col->GetIconID() != XTP_REPORT_NOICON)
            width += pm->DrawBitmap(nullptr, this, col->GetRect(), col->GetIconID()).cx + 2;
        if (col->IsSorted()) width += kSortTriangleRoom;
        CWidestText widest(measure);
        for (int r = 0; r < recordCount; ++r) {
            CXTPReportRecord* rec = records->GetAt(r);
            CXTPReportRecordItem* item = rec ? rec->GetItem(col) : nullptr;
            if (item) widest.Add(ShownCellText(item->GetCaption(col)));
        }
        width = std::max(width, widest.Widest());
        if (!col->IsAutoSize() || width == 0) width = std::max(width, col->GetWidth());
        if (col->IsAutoSize()) {
            width += AutoSizePadding();
            ++result.AutoSizeCount;
        }
        result.Widths.push_back(width);
    }
    dc.SelectObject(oldFont);
    return result;
}

bool CAuthMatchReportCtrl::FitColumns(bool bFill, const std::vector<std::pair<int, int>>& shrinkable, bool bListForm) {
    std::vector<CXTPReportColumn*> visible = GetVisibleColumnList();
    ColumnWidths fit = CalcColumnWidths(visible);
    if (fit.Widths.empty()) return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    int spare = rcClient.Width();
    for (int w : fit.Widths) spare -= w;

    auto visibleIndexOf = [&](int nItemIndex) -> int {
        for (size_t i = 0; i < visible.size(); ++i)
            if (visible[i]->GetItemIndex() == nItemIndex) return static_cast<int>(i);
        return -1;
    };
    if (spare <= 0) {
        if (!bListForm) {
            const auto& [item, minimum] = shrinkable.front();
            int v = visibleIndexOf(item);
            if (v >= 0) fit.Widths[static_cast<size_t>(v)] = std::max(fit.Widths[static_cast<size_t>(v)] + spare, minimum);
        } else {
            for (const auto& [item, minimum] : shrinkable) {
                int v = visibleIndexOf(item);
                if (v < 0) continue;
                int& w = fit.Widths[static_cast<size_t>(v)];
                spare += w;
                w = std::max(minimum, spare);
                spare -= minimum;
                if (spare >= 0) break;
            }
        }
    } else if (bFill && fit.AutoSizeCount > 0) {
        const int share = spare / fit.AutoSizeCount;
        int extra = spare % fit.AutoSizeCount;
        for (size_t i = 0; i < visible.size(); ++i) {
            if (!visible[i]->IsAutoSize()) continue;
            fit.Widths[i] += share + (extra > 0 ? 1 : 0);
            if (extra > 0) --extra;
        }
    }

    BeginUpdate();
    // The fitted widths are final: the header must not share the width out
    // again by its own rule.
    if (CXTPReportHeader* header = GetReportHeader()) header->SetAutoColumnSizing(FALSE);
    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i]->IsAutoSize()) visible[i]->SetWidth(fit.Widths[i]);
    if (m_bVScrollBarVisible && m_bHScrollBarVisible && spare >= ::GetSystemMetrics(SM_CXVSCROLL)) {
        // The columns fit beside the vertical bar: the layout that follows
        // shows again only the bars it needs.
        for (int bar : {SB_VERT, SB_HORZ}) {
            EnableScrollBar(bar, ESB_DISABLE_BOTH);
            ShowScrollBar(static_cast<UINT>(bar), FALSE);
            (bar == SB_VERT ? m_bVScrollBarVisible : m_bHScrollBarVisible) = FALSE;
        }
    }
    EndUpdate();
    return true;
}

void CAuthMatchReportCtrl::AdjustColWidth(bool bFill, const std::vector<std::pair<int, int>>& shrinkable) {
    CRect rcClient;
    if (!GetSafeHwnd()) return;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty()) return;
    if (!FitColumns(bFill, shrinkable, true)) return;
    // Scroll bars that came or went changed the client width: once more.
    if (GetReportHeader() && GetReportHeader()->GetWidth() != GetReportRectangle().Width())
        FitColumns(bFill, shrinkable, true);
}

void CAuthMatchReportCtrl::AdjustColWidth(bool bFill, std::pair<int, int> shrinkable) {
    CRect rcClient;
    if (!GetSafeHwnd()) return;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty()) return;
    const std::vector<std::pair<int, int>> one{shrinkable};
    if (!FitColumns(bFill, one, false)) return;
    if (GetReportHeader() && GetReportHeader()->GetWidth() != GetReportRectangle().Width())
        FitColumns(bFill, one, false);
}

// ---------------------------------------------------------------------------
// Reset

void CAuthMatchReportCtrl::Clear() {
    ResetContent(FALSE);
    GetColumns()->Clear();
    OnColumnsChanged(0, nullptr);
    m_nTopRow = 0;
    if (GetSafeHwnd()) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        SetScrollInfo(SB_VERT, &si, TRUE);
        m_bVScrollBarVisible = FALSE;
    }
}

// ---------------------------------------------------------------------------
// Scrolling

void CAuthMatchReportCtrl::NotifyScrolled() {
    CWnd* parent = GetParent();
    if (!parent || !parent->GetSafeHwnd()) return;
    parent->Invalidate(TRUE);
    parent->PostMessage(WM_AUTHMATCH_SCROLLED, 0, 0);
}

void CAuthMatchReportCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    UINT message = 0;
    UINT code = 0;
    switch (nChar) {
    case VK_PRIOR: message = WM_VSCROLL, code = SB_PAGEUP; break;
    case VK_NEXT: message = WM_VSCROLL, code = SB_PAGEDOWN; break;
    case VK_END: message = WM_VSCROLL, code = SB_BOTTOM; break;
    case VK_HOME: message = WM_VSCROLL, code = SB_TOP; break;
    case VK_LEFT: message = WM_HSCROLL, code = SB_LINELEFT; break;
    case VK_UP: message = WM_VSCROLL, code = SB_LINEUP; break;
    case VK_RIGHT: message = WM_HSCROLL, code = SB_LINERIGHT; break;
    case VK_DOWN: message = WM_VSCROLL, code = SB_LINEDOWN; break;
    default: break;
    }
    if (message == 0) {
        CXTPReportControl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    SendMessage(message, MAKEWPARAM(code, 0), 0);
    // The scroll keys only scroll: the kit's own handling of them would move
    // the (unshown) focused row and scroll a second time.
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CAuthMatchReportCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar) {
        CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(SB_VERT, &si, SIF_ALL)) return;
    const int top = GetTopRowIndex();
    const int limit = std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
    const int page = static_cast<int>(si.nPage);
    int next = top;
    switch (nSBCode) {
    case SB_LINEUP: next = std::max(top - 1, 0); break;
    case SB_LINEDOWN: next = std::min(top + 1, limit); break;
    case SB_PAGEUP: next = std::max(top - page, 0); break;
    case SB_PAGEDOWN: next = std::min(top + page, limit); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The message carries 16 bits of the position; the bar's tracking
        // position is whole when it has the same low bits.
        next = static_cast<int>(nPos & 0xFFFF);
        if ((si.nTrackPos & 0xFFFF) == next) next = si.nTrackPos;
        break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = limit; break;
    default: break;
    }
    SetTopRow(next);
    NotifyScrolled();
    CWnd::OnVScroll(nSBCode, nPos, nullptr);
}

BOOL CAuthMatchReportCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    BOOL result = CXTPReportControl::OnMouseWheel(nFlags, zDelta, pt);
    NotifyScrolled();
    return result;
}

void CAuthMatchReportCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!GetSafeHwnd()) return;
    if (CCustomReportHeader* header = CustomHeaderOf(this)) header->DoSortPre();
    CXTPReportControl::OnLButtonUp(nFlags, point);
    if (!GetSafeHwnd()) return;
    if (CCustomReportHeader* header = CustomHeaderOf(this)) header->DoSortPos();
    CXTPReportHeader* header = GetReportHeader();
    if (header && header->HitTest(point)) SendNotifyMessage(AUTHMATCH_NM_HEADERCLICK);
}

// ---------------------------------------------------------------------------
// Record cursor

void CReportRecordCursor::SeekRow(int nFrom) {
    m_pRow = nullptr;
    m_pRecord = nullptr;
    const int n = m_pRows ? m_pRows->GetCount() : 0;
    for (m_nPos = std::max(nFrom, 0); m_nPos < n; ++m_nPos) {
        CXTPReportRow* row = m_pRows->GetAt(m_nPos);
        if (row && row->GetRecord()) {  // group rows hold no record
            m_pRow = row;
            m_pRecord = row->GetRecord();
            return;
        }
    }
}

void CReportRecordCursor::Next() {
    if (!IsValid()) return;
    if (m_pRow) {
        SeekRow(m_nPos + 1);
        return;
    }
    m_pRecord = nullptr;
    const int n = m_pRecords ? m_pRecords->GetCount() : 0;
    while (++m_nPos < n)
        if ((m_pRecord = m_pRecords->GetAt(m_nPos)) != nullptr) return;
}

CReportRecordCursor BeginRecords(CXTPReportControl* pControl) {
    CReportRecordCursor c;
    if (!pControl) return c;
    c.m_pRows = pControl->GetRows();
    c.m_pRecords = pControl->GetRecords();
    if (c.m_pRows && c.m_pRows->GetCount() > 0) {
        c.SeekRow(0);
        return c;
    }
    const int n = c.m_pRecords ? c.m_pRecords->GetCount() : 0;
    for (c.m_nPos = 0; c.m_nPos < n; ++c.m_nPos)
        if ((c.m_pRecord = c.m_pRecords->GetAt(c.m_nPos)) != nullptr) break;
    return c;
}

CReportRecordCursor EndRecords(CXTPReportControl* pControl) {
    CReportRecordCursor c;
    if (!pControl) return c;
    c.m_pRows = pControl->GetRows();
    c.m_pRecords = pControl->GetRecords();
    return c;
}
