// The index member list of the sector pane's index windows: fonts from the
// sector settings, a three-state sort per window handed to the information
// window, links on the name, and the derived columns 159 and -1034.
#include "panes/sector/sectoridxinfo.h"

#include "panes/quotelist/frameorderentry.h"
#include "common/controls/gridbasewnd.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "common/paint/quotetablemodel.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kCmdAddToList = 6120;
constexpr UINT kIdsAddToList = 40031;
constexpr UINT kDefaultTitles[4] = {62679, 62681, 62683, 62684};
constexpr double kMissingDbl = -2147483648.0;

CString Format2(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

// ---- tab strip ----

void CSectorIdxTabCtrl::Fill(BOOL three)
{
    RemoveAllTabs();
    if (three) {
        for (int i = 0; i < 3; ++i)
            InsertTab(i, CStrUtil::LoadResourceString(62694 + static_cast<UINT>(i)), 1);
    } else {
        InsertTab(0, CStrUtil::LoadResourceString(62696), 1);
        InsertTab(1, CStrUtil::LoadResourceString(62698), 1);
    }
    ShowRotateButton(FALSE);
    SetCurSel(0, FALSE);
}

// ---- list ----

BEGIN_MESSAGE_MAP(CSectorIdxListWnd, CSymbolPoolGridWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CSectorIdxListWnd::CSectorIdxListWnd() = default;
CSectorIdxListWnd::~CSectorIdxListWnd() = default;

CSectorPaneWnd* CSectorIdxListWnd::GetSectorPane() const { return dynamic_cast<CSectorPaneWnd*>(m_owner); }

CSectorModeData* CSectorIdxListWnd::GetModeData() const
{
    CSectorPaneWnd* pane = GetSectorPane();
    return pane ? pane->GetSettings() : nullptr;
}

CModeData* CSectorIdxListWnd::GetFontModeData() const { return GetModeData(); }

CSectorIdxInfo* CSectorIdxListWnd::Info() const { return dynamic_cast<CSectorIdxInfo*>(GetParent()); }

BOOL CSectorIdxListWnd::SetDefaultColumns(const CUIntArray& widths)
{
    for (INT_PTR i = 0; i < widths.GetSize() && i < 4; ++i)
        AddGridColumn(CStrUtil::LoadResourceString(kDefaultTitles[i]), static_cast<int>(widths[i]));
    return TRUE;
}

BOOL CSectorIdxListWnd::SetColumns(const CUIntArray& widths, const CStringArray& titles)
{
    if (widths.GetSize() != titles.GetSize())
        return FALSE;
    RemoveAllColumns();
    for (INT_PTR i = 0; i < widths.GetSize(); ++i)
        AddGridColumn(titles[i], static_cast<int>(widths[i]));
    return TRUE;
}

void CSectorIdxListWnd::ClearColumnFields()
{
    for (int c = 0; c < kMaxFields; ++c)
        SetColumnFieldId(c, 0);
}

int CSectorIdxListWnd::FindColumnOfField(int field) const
{
    if (field == 0)
        return -1;
    for (int c = 0; c < kMaxFields; ++c)
        if (GetColumnFieldId(c) == field)
            return c;
    return -1;
}

int CSectorIdxListWnd::FindDisplayRow(int modelRow) const
{
    const auto& sorted = GetSortBuffer();
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].modelRow == modelRow)
            return static_cast<int>(i);
    return modelRow;
}

CStockKey* CSectorIdxListWnd::GetStockKeyOf(const CString& id) const
{
    CString wanted = id;
    if (wanted.IsEmpty() && !GetSymbols().empty())
        wanted = GetSymbols().front();
    CSectorIdxInfo* info = Info();
    return info && !wanted.IsEmpty() ? info->GetPool().GetPoolStockKey(wanted.GetString()) : nullptr;
}

int CSectorIdxListWnd::GetSortFieldIdOfColumn() const
{
    const int c = GetSortColumn();
    return c < 0 || c >= kMaxFields ? 0 : GetColumnFieldId(c);
}

// ---- derived texts ----

CString CSectorIdxListWnd::GetDerivedFieldText(CStockKey* key, int field)
{
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return "--";
    CString text;
    const double share = key->GetDoubleFieldString(159, text, 0);
    if (field == kDerivedShare)
        return share == kMissingDbl ? CString("--") : Format2(share);
    CString before;
    key->GetFieldString(177, before, 0);
    before.Trim();
    if (share == kMissingDbl || before.IsEmpty() || before == "--")
        return "--";
    return Format2(share - 100 * std::atof(before.GetString()));
}

BOOL CSectorIdxListWnd::UpdateDerivedText(CStockKey* key, int field)
{
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return FALSE;
    auto& map = field == kDerivedShare ? m_texts159 : m_texts1034;
    const CString id = key->GetID();
    const CString now = GetDerivedFieldText(key, field);
    auto it = map.find(id);
    if (it != map.end() && it->second.CompareNoCase(now) == 0)
        return FALSE;
    map[id] = now;
    return TRUE;
}

CString CSectorIdxListWnd::GetDerivedText(int field, CStockKey* key) const
{
    if (!key || (field != kDerivedShare && field != kDerivedChange))
        return "--";
    const auto& map = field == kDerivedShare ? m_texts159 : m_texts1034;
    auto it = map.find(key->GetID());
    return it == map.end() ? CString("--") : it->second;
}

void CSectorIdxListWnd::ResetDerivedTexts(BOOL prime)
{
    m_texts159.clear();
    m_texts1034.clear();
    if (!prime)
        return;
    for (const CString& id : GetSymbols())
        if (CStockKey* key = GetStockKeyOf(id)) {
            UpdateDerivedText(key, kDerivedShare);
            UpdateDerivedText(key, kDerivedChange);
        }
}

void CSectorIdxListWnd::MarkDerivedChanges()
{
    CQuoteTableModel* model = GetModel();
    if (GetSortBuffer().empty() || !model || model->GetRowCount() == 0 || GetTopRow() < 0)
        return;
    const auto& symbols = GetSymbols();
    for (int b = 0; b < model->GetRowCount() && b < static_cast<int>(symbols.size()); ++b) {
        CStockKey* key = GetStockKeyOf(symbols[static_cast<size_t>(b)]);
        if (!key)
            continue;
        for (int field : {kDerivedShare, kDerivedChange})
            if (FindColumnOfField(field) >= 0 && UpdateDerivedText(key, field))
                model->SetRowChanged(static_cast<UINT>(b), 1);
    }
}

// ---- sort and scroll protocol ----

void CSectorIdxListWnd::SetTopRow(int row)
{
    if (CSectorIdxInfo* info = Info())
        info->SaveTopRow(row);
    CSymbolPoolGridWnd::SetTopRow(row);
}

void CSectorIdxListWnd::ResetSortStates()
{
    m_lastSorted = -1;
    const int column = GetSortColumn();
    const int order = GetSortOrder();
    CSymbolPoolGridWnd::SetSortState(column, order);
}

void CSectorIdxListWnd::SetSortState(int column, int order)
{
    CSymbolPoolGridWnd::SetSortState(column, order);
    m_lastSorted = column;
}

void CSectorIdxListWnd::SortByClickedColumn()
{
    BuildSortBuffer();
    // The column clicked last (per window) steps 1, 2, 0; another starts at 1.
    const int column = GetSortColumn();
    int order = 1;
    if (column == m_lastSorted)
        order = GetSortOrder() == 0 ? 1 : (GetSortOrder() == 1 ? 2 : 0);
    CSymbolPoolGridWnd::SetSortState(column, order);
    m_lastSorted = column;
    SaveSortState(0);
    Resort();
}

void CSectorIdxListWnd::ApplySort()
{
    BuildSortBuffer();
    Resort();
}

void CSectorIdxListWnd::SaveSortState(int)
{
    if (CSectorIdxInfo* info = Info())
        info->SaveSort(GetSortFieldIdOfColumn(), GetSortOrder());
}

void CSectorIdxListWnd::LoadSortState(int& column, int& order, int)
{
    column = GetSortColumn();
    order = GetSortOrder();
}

// ---- measuring and painting ----

int CSectorIdxListWnd::MeasureColumnWidth(int field, const CString& text)
{
    CSectorModeData* settings = GetModeData();
    CFontRef* digits = settings ? settings->GetFont(1) : nullptr;
    if (!digits || !GetSafeHwnd())
        return 0;
    CClientDC dc(this);
    const int d = static_cast<int>(digits->CalcTextSizeCached(&dc, CString("0")).cx);
    auto width = [&](const CString& t) { return static_cast<int>(digits->CalcTextSize(&dc, t).cx); };
    switch (field) {
    case 2: return width(text) + width(GetRowMarkText(this));
    case 47: return static_cast<int>(digits->CalcTextSizeCached(&dc, CString("00:00:000")).cx);
    case 48: return width(text) + 2 * d;
    case 78: return width(text) + (m_upDown ? 2 * d : d);
    case 79: case 199: case 200: case 201: case 225: return static_cast<int>(width(text) + 0.8 * d);
    default: return width(text) + d;
    }
}

void CSectorIdxListWnd::DrawDerivedCell(CDC* dc, CFontRef* font, CStockKey* key, const RECT& rect, int field)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!dc || !font || !key || !scheme)
        return;
    CFont* old = dc->SelectObject(font->GetFont());
    CString text = GetDerivedText(field, key);
    COLORREF colour = scheme->GetColor(21);
    if (field == kDerivedChange) {
        const double v = std::atof(text.GetString());
        if (v > 0) {
            colour = scheme->GetColor(28);
            text = "+" + text;
        } else if (v < 0) {
            colour = scheme->GetColor(29);
        }
    }
    const COLORREF oldColour = dc->SetTextColor(colour);
    if (rect.right - rect.left < static_cast<int>(font->CalcTextSizeCached(dc, CString("8...")).cx))
        text = "...";
    RECT r = rect;
    dc->DrawText(text, &r, kCellFormat | DT_RIGHT);
    dc->SetTextColor(oldColour);
    dc->SelectObject(old);
}

void CSectorIdxListWnd::DrawCell(int row, int column, const RECT* cell, CDC* pDC)
{
    const int field = GetColumnFieldId(column);
    if (field != kDerivedShare && field != kDerivedChange) {
        CSymbolPoolGridWnd::DrawCell(row, column, cell, pDC);
        return;
    }
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(1) : nullptr;
    const int display = GetTopRow() + row;
    const int model = GetRowModelIndex(display);
    if (!font || model < 0)
        return;
    CStockKey* key = GetStockKeyOf(GetRowSymbol(display));
    const int lines = g_pSysParam ? g_pSysParam->GetGridLineType() : 0;
    if (lines == 1 || lines == 2)
        pDC->FillSolidRect(cell->right - 1, cell->top, 1, cell->bottom - cell->top, RGB(119, 120, 123));
    RECT content{cell->left + 1, cell->top + 1, cell->right - 2, cell->bottom - 1};
    const int changed = GetModel() ? GetModel()->GetCellState(static_cast<UINT>(model), field) : 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    const BOOL fill = g_pSysParam ? g_pSysParam->GetShowDataUpdateBkClr() : TRUE;
    if (changed && fill && scheme)
        pDC->FillSolidRect(&content, scheme->GetColor(35));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    DrawDerivedCell(pDC, font, key, content, field);
    pDC->SetBkMode(oldMode);
}

void CSectorIdxListWnd::OnPaint()
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (pane && pane->IsSplitterDragging())
        return;
    CGridBaseWnd::OnPaint();
}

// ---- mouse ----

void CSectorIdxListWnd::OnLButtonDown(UINT flags, CPoint point)
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    int row = -1, column = -1;
    RECT cell{};
    if (!HitTest(point, &row, &column, &cell)) {
        CGridBaseWnd::OnLButtonDown(flags, point);
        return;
    }
    // only the name link acts
    if (column != 0 || GetHoverRow() != row || GetSymbols().empty() || GetTopRow() + row >= GetRowCount())
        return;
    const CString id = GetRowSymbol(GetTopRow() + std::max(row, 0)).TrimRight();
    if (!IsFullScreenBare(this))
        pane->NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
    if (CSectorIdxInfo* info = Info()) {
        info->SaveActiveSymbol(id);
        info->OnActiveSymbolChanged(id);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

void CSectorIdxListWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    int row = -1, column = -1;
    RECT cell{};
    if (!HitTest(point, &row, &column, &cell)) {
        CGridBaseWnd::OnLButtonDblClk(flags, point);
        return;
    }
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    const int display = GetTopRow() + row;
    if (!GetSymbols().empty() && column == 0 && GetHoverRow() == row) {
        if (!IsFullScreenBare(this))
            pane->NotifyPageSymbol(GetRowSymbol(display).TrimRight(), TRUE, TRUE, CString(), 0);
        return;
    }
    CStockKey* key = GetStockKeyOf(GetRowSymbol(display));
    if (auto* frame = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this)); frame && key && column < kMaxFields)
        frame->OpenOrderEntry(key, GetColumnFieldId(column), FALSE);
    CGridBaseWnd::OnLButtonDblClk(flags, point);
}

void CSectorIdxListWnd::OnContextMenu(CWnd* wnd, CPoint point)
{
    CSectorPaneWnd* pane = GetSectorPane();
    if (!pane)
        return;
    CPoint local = point;
    ScreenToClient(&local);
    int row = -1, column = -1;
    RECT cell{};
    const BOOL onCell = HitTest(local, &row, &column, &cell);
    if (!onCell && !PtInHeader(local))
        return;
    if (!onCell || GetTopRow() + row >= GetRowCount() || GetHoverRow() < 0 || GetHoverRow() != row || column != 0) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd ? wnd->GetSafeHwnd() : m_hWnd),
                                MAKELPARAM(point.x, point.y));
        return;
    }
    CStockKey* key = GetStockKeyOf(GetRowSymbol(GetTopRow() + row));
    CMenu menu;
    if (!key || !menu.CreatePopupMenu())
        return;
    pane->SetMenuSymbol(key->GetID());
    pane->SetCurrentSymbol(key, nullptr, CString());
    menu.AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kIdsAddToList));
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    pane->AppendSymbolCmdMenuItem(&menu);
    CPoint at(cell.left, cell.bottom);
    ClientToScreen(&at);
    HWND self = m_hWnd;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, pane);
    if (!::IsWindow(self))
        return;
    if (chosen == kCmdAddToList)
        pane->SendMessage(WM_COMMAND, kCmdAddToList, 0);
    else if (chosen != 0)
        pane->DispatchSymbolCommand(chosen, key);
}
