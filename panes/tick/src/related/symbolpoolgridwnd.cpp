// The related-symbol quote grid: sorting, links, tips and change marks.
#include "panes/tick/related/symbolpoolgridwnd.h"

#include "common/frame/framesymbolentry.h"
#include "panes/quotelist/frameorderentry.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quotecell.h"
#include "common/stock/quotecheck.h"
#include "common/paint/texthelpers.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/modedata.h"
#include "pages/view/pageviewwnd.h"
#include "common/base/sysparam.h"
#include "common/paint/quotetablemodel.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

BEGIN_MESSAGE_MAP(CSymbolPoolGridWnd, CGridBaseWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_SETCURSOR()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// The column clicked last, shared by every grid of this kind.
int g_lastClickedColumn = -1;

constexpr UINT kCmdAddToList = 6118;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kStrTipFirst = 40102;   // nine tip labels, 40102-40110
constexpr int kTipRowBase = 100;
constexpr COLORREF kGridLine = RGB(119, 120, 123);
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

bool ParsesAsNumber(const CString& text) { return !text.IsEmpty() && text != "--"; }

// The colour scheme of the tick child that holds the grid, else the window's.
CColorSet* SchemeOf(CWnd* grid) {
    for (CWnd* w = grid->GetParent(); w; w = w->GetParent())
        if (auto* child = dynamic_cast<CTickChildWnd*>(w))
            if (CColorSet* scheme = child->GetColorScheme()) return scheme;
    return GetColorSetOfWnd(grid);
}

double PriceFactor(CStockKey* key) {
    const int type = key->GetSymbolType();
    if (type == 2 || type == 3 || type == 4 || type == 11) return 10000.0;
    const int unit = key->GetField(FID_VOLUME_UNIT);
    return unit == QV_MISSING ? 1.0 : unit;
}

} // namespace

CSymbolPoolGridWnd::CSymbolPoolGridWnd() { m_nFixedColumns = 0; }

CSymbolPoolGridWnd::~CSymbolPoolGridWnd() = default;

// ---- rules ----

double CSymbolPoolGridWnd::ParseSortValue(int field, double value, const CString& text) {
    switch (field) {
    case 48: case 79: case 158:
        return ParsesAsNumber(text) ? std::atof(text) : kNoValue;
    case 78:
        if (!ParsesAsNumber(text)) return kNoValue;
        return value < 0 ? -std::abs(std::atof(text)) : std::atof(text);
    case 121:
        return value > 0 ? value : 0;
    default:
        return value;
    }
}

int CSymbolPoolGridWnd::NextSortState(int column, int current) {
    if (column == g_lastClickedColumn) return (current + 1) % 3;
    g_lastClickedColumn = column;
    return 1;
}

void CSymbolPoolGridWnd::ResetLastClickedColumn() { g_lastClickedColumn = -1; }

// ---- owner operations ----

int CSymbolPoolGridWnd::Create(CWnd* parent, const RECT& rect, UINT id, int columns) {
    if (!CreateGrid(parent, rect, id)) return -1;
    // the owner sets the widths; a border drag changes nothing
    SetResizable(FALSE);
    EnableToolTips(TRUE);
    m_createdColumns = std::clamp(columns, 0, kMaxFields);
    m_fields.fill(0);
    SetFixedColumnCount(m_createdColumns);
    SetScrollColumn(m_createdColumns + 1);
    SetTimer(kFlashTimer, kFlashMs, nullptr);
    return 0;
}

int CSymbolPoolGridWnd::OnCreate(LPCREATESTRUCT lpcs) { return CWnd::OnCreate(lpcs); }

void CSymbolPoolGridWnd::SetColumnFieldId(int column, int field) {
    if (column >= 0 && column < kMaxFields) m_fields[static_cast<size_t>(column)] = field;
}

int CSymbolPoolGridWnd::GetColumnFieldId(int column) const {
    return column >= 0 && column < kMaxFields ? m_fields[static_cast<size_t>(column)] : 0;
}

int CSymbolPoolGridWnd::FindColumn(int field) const {
    for (int c = 0; c < m_createdColumns; ++c)
        if (m_fields[static_cast<size_t>(c)] == field) return c;
    return -1;
}

void CSymbolPoolGridWnd::SetColumnWidthValue(int column, int width) {
    if (column >= 0 && column < m_nColumnCount) m_columns[column].width = std::max(width, 0);
}

void CSymbolPoolGridWnd::SetModel(CQuoteTableModel* model, int sortSubMode, BOOL resort) {
    m_model = model;
    m_sortSubMode = sortSubMode;
    m_sort.clear();
    if (resort) Resort();
}

void CSymbolPoolGridWnd::SetTopRow(int row) {
    m_topRow = std::max(row, 0);
    ClearVisibleFlashes();
    if (!GetSafeHwnd()) return;
    CRect client, header;
    GetClientRect(&client);
    GetHeaderRect(&header);
    client.top = header.bottom;
    InvalidateRect(&client, FALSE);
}

void CSymbolPoolGridWnd::SetSelectedRow(int row) {
    const int old = m_selectedRow;
    m_selectedRow = std::max(row, 0);
    const int model = GetRowModelIndex(m_topRow + m_selectedRow);
    if (model >= 0) m_selectedModelRow = model;
    if (!GetSafeHwnd()) return;
    InvalidateRow(old, TRUE);
    InvalidateRow(m_selectedRow, TRUE);
}

BOOL CSymbolPoolGridWnd::SelectPrevRow() {
    if (m_selectedRow > 0) {
        SetSelectedRow(m_selectedRow - 1);
        return TRUE;
    }
    const int model = GetRowModelIndex(m_topRow - 1);
    if (model >= 0) m_selectedModelRow = model;
    return FALSE;
}

BOOL CSymbolPoolGridWnd::SelectNextRow() {
    const int visible = GetSafeHwnd() ? GetVisibleRowCount() : 0;
    if (m_selectedRow + 1 < visible && m_topRow + m_selectedRow + 1 < m_rowCount) {
        SetSelectedRow(m_selectedRow + 1);
        return TRUE;
    }
    const int model = GetRowModelIndex(m_topRow + m_selectedRow + 1);
    if (model >= 0) m_selectedModelRow = model;
    return FALSE;
}

int CSymbolPoolGridWnd::GetRowModelIndex(int display) const {
    if (display < 0 || display >= m_rowCount) return -1;
    if (m_sort.size() == static_cast<size_t>(m_rowCount)) return m_sort[static_cast<size_t>(display)].modelRow;
    return display;
}

CString CSymbolPoolGridWnd::GetRowSymbol(int display) const {
    const int model = GetRowModelIndex(display);
    return model >= 0 && model < static_cast<int>(m_symbols.size()) ? m_symbols[static_cast<size_t>(model)] : CString();
}

CStockKey* CSymbolPoolGridWnd::KeyOfDisplay(int display) const {
    const CString symbol = GetRowSymbol(display);
    return m_pool && !symbol.IsEmpty() ? m_pool->GetPoolStockKey(symbol.GetString()) : nullptr;
}

void CSymbolPoolGridWnd::RepaintModelRow(int modelRow) {
    if (!GetSafeHwnd() || !m_model) return;
    const int visible = GetVisibleRowCount();
    for (int r = 0; r < visible; ++r) {
        if (GetRowModelIndex(m_topRow + r) != modelRow) continue;
        for (int c = 0; c < m_nColumnCount && c < kMaxFields; ++c)
            if (m_model->GetCellMark(static_cast<UINT>(modelRow), m_fields[static_cast<size_t>(c)]) == 1) {
                InvalidateRow(r, TRUE);
                return;
            }
        return;
    }
}

void CSymbolPoolGridWnd::EnableFlashTimer(BOOL on) {
    if (!GetSafeHwnd()) return;
    if (on) SetTimer(kFlashTimer, kFlashMs, nullptr);
    else KillTimer(kFlashTimer);
}

int CSymbolPoolGridWnd::GetSortFieldId() const {
    return m_sortColumn >= 0 && m_sortColumn < kMaxFields && m_sortOrder != 0 ? m_fields[static_cast<size_t>(m_sortColumn)]
                                                                               : -1;
}

// ---- sorting ----

void CSymbolPoolGridWnd::BuildSortBuffer() {
    if (!m_model || m_model->GetRowCount() < 1 || m_nColumnCount < 1) return;
    m_symbolRows.clear();
    const int rows = m_model->GetRowCount();
    m_sort.assign(static_cast<size_t>(rows), SortRecord{});
    for (int i = 0; i < rows; ++i) {
        SortRecord& record = m_sort[static_cast<size_t>(i)];
        record.modelRow = i;
        const CString symbol = i < static_cast<int>(m_symbols.size()) ? m_symbols[static_cast<size_t>(i)] : CString();
        CStockKey* key = m_pool && !symbol.IsEmpty() ? m_pool->GetPoolStockKey(symbol.GetString()) : nullptr;
        if (!key) continue;
        m_symbolRows[symbol] = i;
        const double factor = PriceFactor(key);
        for (int j = 0; j < m_nColumnCount && j < kMaxFields; ++j) {
            const int field = m_fields[static_cast<size_t>(j)];
            record.fields[static_cast<size_t>(j)] = field;
            CString text;
            double value = kNoValue;
            if (GetOwnSortCell(key, field, value, text)) {
                value = ParseSortValue(field, value, text);
            } else if (key->GetSymbolType() == 12 && (field == 51 || field == 52)) {
                const double unit = GetQuoteScale(key);
                const int a = key->GetField(field);
                const int b = key->GetField(field == 52 ? 1001 : 229);
                if (unit > 0 && unit != QV_MISSING && a != QV_MISSING && b != QV_MISSING) value = (a * unit + b) / unit;
                m_model->GetCellText(static_cast<UINT>(i), field, text);
            } else {
                value = ParseSortValue(field, m_model->GetCellValue(static_cast<UINT>(i), field, factor, text), text);
            }
            record.values[static_cast<size_t>(j)] = value;
            record.texts[static_cast<size_t>(j)] = text;
        }
    }
}

void CSymbolPoolGridWnd::SortByClickedColumn() {
    if (m_sortColumn >= 0 && m_sortColumn < kMaxFields) {
        int& state = m_sortStates[static_cast<size_t>(m_sortColumn)];
        state = NextSortState(m_sortColumn, state);
        m_sortOrder = state;
    }
    SaveSortState(m_sortSubMode);
    Resort();
}

void CSymbolPoolGridWnd::Resort() {
    // The values as they stand now.
    BuildSortBuffer();
    if (!m_model) {
        if (GetSafeHwnd()) Invalidate(FALSE);
        return;
    }
    if (m_rowCount <= 0 || m_sort.empty() || m_sortColumn < 0 || m_sortColumn >= kMaxFields) return;
    const size_t c = static_cast<size_t>(m_sortColumn);
    const bool numeric = !IsLinkField(m_fields[c]);
    const int order = m_sortOrder;
    std::stable_sort(m_sort.begin(), m_sort.end(), [&](const SortRecord& a, const SortRecord& b) {
        if (order == 0) return a.modelRow < b.modelRow;
        if (numeric) return order == 1 ? a.values[c] > b.values[c] : a.values[c] < b.values[c];
        const int cmp = std::strcmp(a.texts[c].GetString(), b.texts[c].GetString());
        return order == 1 ? cmp > 0 : cmp < 0;
    });
    RebuildOrderText();
    KeepSelectionVisible();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSymbolPoolGridWnd::RebuildOrderText() {
    m_orderText.Empty();
    for (const SortRecord& record : m_sort) {
        if (record.modelRow < 0 || record.modelRow >= static_cast<int>(m_symbols.size())) continue;
        if (!m_orderText.IsEmpty()) m_orderText += ",";
        m_orderText += m_symbols[static_cast<size_t>(record.modelRow)];
    }
}

void CSymbolPoolGridWnd::ApplyOrderText(const CString& text) {
    if (text.IsEmpty() || text == m_orderText) return;
    m_orderText = text;
    std::vector<CString> entries;
    int start = 0;
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        if (comma < 0) comma = text.GetLength();
        entries.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
    if (!m_model || static_cast<int>(entries.size()) != m_model->GetRowCount()) return;
    if (m_sort.size() != entries.size()) BuildSortBuffer();
    if (m_sort.size() != entries.size()) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto it = m_symbolRows.find(entries[i]);
        if (it != m_symbolRows.end()) m_sort[i].modelRow = it->second;
    }
    KeepSelectionVisible();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSymbolPoolGridWnd::KeepSelectionVisible() {
    if (m_sort.empty() || !m_model || m_selectedModelRow >= m_rowCount) return;
    int position = -1;
    for (size_t i = 0; i < m_sort.size(); ++i)
        if (m_sort[i].modelRow == m_selectedModelRow) position = static_cast<int>(i);
    if (position < 0) return;
    m_selectedPosition = position;
    const int visible = GetSafeHwnd() ? std::max(GetVisibleRowCount(), 1) : 1;
    if (position >= m_topRow && position <= m_topRow + visible - 1) {
        m_selectedRow = std::clamp(position - m_topRow, 0, visible - 1);
        return;
    }
    if (m_autoSort && g_pSysParam && g_pSysParam->GetFieldAutoSort()) {
        m_selectedRow = position - m_topRow;
        return;
    }
    int top = 0;
    if (position > m_topRow) {
        m_selectedRow = visible - 1;
        top = position - visible + 1;
    } else {
        m_selectedRow = 0;
        top = position;
    }
    CWnd* parent = GetParent();
    if (!parent) return;
    struct {
        NMHDR header;
        int position;
    } note{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), kNotifySelectionScrolled}, position};
    parent->SendMessage(WM_NOTIFY, kNotifySelectionScrolled, reinterpret_cast<LPARAM>(&note));
    parent->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), 0);
}

CModeData* CSymbolPoolGridWnd::GetFontModeData() const { return GetHostModeData(); }

CTickModeData* CSymbolPoolGridWnd::GetHostModeData() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) return pane->GetTickModeData(1);
    return nullptr;
}

void CSymbolPoolGridWnd::SaveSortState(int subMode) {
    if (CTickModeData* data = GetHostModeData()) data->SetGridSortState(m_sortColumn, m_sortOrder, subMode);
}

void CSymbolPoolGridWnd::LoadSortState(int& column, int& order, int subMode) {
    column = -1;
    order = 0;
    if (CTickModeData* data = GetHostModeData()) data->GetGridSortState(column, order, subMode);
}

void CSymbolPoolGridWnd::SetSortState(int column, int order) {
    m_sortColumn = column;
    m_sortOrder = order;
    m_sortStates.fill(0);
    if (column >= 0 && column < kMaxFields) m_sortStates[static_cast<size_t>(column)] = order;
}

void CSymbolPoolGridWnd::ClearVisibleFlashes() {
    if (!m_model || !GetSafeHwnd()) return;
    const int visible = GetVisibleRowCount();
    for (int r = 0; r < visible; ++r) {
        const int model = GetRowModelIndex(m_topRow + r);
        if (model < 0) continue;
        bool any = false;
        for (int c = 0; c < m_nColumnCount && c < kMaxFields; ++c) {
            const int cell = m_model->FindColumn(m_fields[static_cast<size_t>(c)]);
            if (cell >= 0 && m_model->GetCellMark(static_cast<UINT>(model), m_fields[static_cast<size_t>(c)]) == 1)
                any = m_model->ClearCellMarks(static_cast<UINT>(model), cell) || any;
        }
        if (any) InvalidateRow(r, TRUE);
    }
}

// ---- measuring ----

int CSymbolPoolGridWnd::MeasureColumnWidth(int field, const CString& text) {
    CModeData* data = GetFontModeData();
    CFontRef* digits = data ? data->GetFont(1) : nullptr;
    if (!digits || !GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const int w = static_cast<int>(digits->CalcTextSizeCached(&dc, CString("0")).cx);
    auto width = [&](const CString& t) { return static_cast<int>(digits->CalcTextSizeCached(&dc, t).cx); };
    const bool nameAsLink = field == 2 && m_fields[0] == 1 && m_nColumnCount > 0 && m_columns[0].width == 0;
    if (field == 1 || nameAsLink) return width(GetRowMarkText(this)) + width(text) + w;
    switch (field) {
    case 47: return width("00:00:000");
    case 48: case 78: return width(text) + 2 * w;
    case 51: case 52: case 121: case 2: return width(text) + w;
    case 79: return width(text) + static_cast<int>(0.8 * w);
    default: return 0;
    }
}

BOOL CSymbolPoolGridWnd::HitSymbolText(CPoint point, const RECT& cell, int row, int column, int field) {
    (void)column;
    CModeData* data = GetFontModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    CStockKey* key = KeyOfDisplay(m_topRow + row);
    if (!font || !key || !GetSafeHwnd()) return FALSE;
    CClientDC dc(this);
    CString text = field == 2 ? key->GetName() : key->GetID(TRUE);
    if (row == m_selectedRow && m_rowMark) text = GetRowMarkText(this) + text;
    const int right = std::min<int>(cell.left + static_cast<int>(font->CalcTextSizeCached(&dc, text).cx) + 2, cell.right);
    return point.x >= cell.left && point.x < right && point.y >= cell.top && point.y < cell.bottom;
}

// ---- layout and painting ----

void CSymbolPoolGridWnd::LayoutColumns() {
    for (int i = 0; i < m_nColumnCount; ++i) {
        m_columns[i].visible = m_columns[i].width > 0;
        m_columns[i].shown = m_columns[i].width > 0;
        if (m_columns[i].width == 0) m_columns[i].rect = RECT{0, 0, 0, 0};
    }
    CGridBaseWnd::LayoutColumns();
    for (int i = 0; i < m_nColumnCount; ++i)
        if (m_columns[i].width == 0) {
            m_columns[i].visible = FALSE;
            m_columns[i].rect = RECT{0, 0, 0, 0};
        }
}

int CSymbolPoolGridWnd::GetTextHeight() {
    CModeData* data = GetFontModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    return font ? font->GetHeight() : 16;
}

void CSymbolPoolGridWnd::DrawBackground(CDC* pDC, const RECT* area) {
    CColorSet* scheme = SchemeOf(this);
    pDC->FillSolidRect(area, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
}

void CSymbolPoolGridWnd::DrawHeader(const RECT* header, CDC* pDC, RECT update) {
    CColorSet* scheme = SchemeOf(this);
    pDC->FillSolidRect(header, scheme ? scheme->GetColor(50) : RGB(0, 0, 0));
    for (int i = 0; i < m_nColumnCount; ++i) {
        RECT met;
        if (m_columns[i].shown && m_columns[i].visible && ::IntersectRect(&met, &m_columns[i].rect, &update))
            DrawHeaderCell(i, &m_columns[i].rect, pDC);
    }
}

void CSymbolPoolGridWnd::DrawHeaderCell(int column, const RECT* cell, CDC* pDC) {
    CModeData* data = GetFontModeData();
    CColorSet* scheme = SchemeOf(this);
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || !scheme) return;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    const bool hovered = column == m_hoverHeader;
    pDC->FillSolidRect(cell, scheme->GetColor(hovered ? 51 : 50));
    if (m_columns[column].pressed && column == m_nPressedColumn) {
        pDC->Draw3dRect(cell, scheme->GetColor(53), scheme->GetColor(52));
    } else if (hovered) {
        RECT inner{cell->left + 1, cell->top + 1, cell->right - 1, cell->bottom - 1};
        pDC->Draw3dRect(&inner, scheme->GetColor(54), scheme->GetColor(55));
    } else {
        pDC->Draw3dRect(cell, scheme->GetColor(52), scheme->GetColor(53));
    }
    RECT title{cell->left + 3, cell->top, cell->right - 3, cell->bottom};
    const int narrow = static_cast<int>(font->CalcTextSizeCached(pDC, CString("8")).cx);
    if (column == m_sortColumn && m_sortOrder != 0 && title.right - title.left > 2 * narrow) {
        RECT mark{cell->right - 3 - narrow, cell->top + 3, cell->right - 3, cell->bottom - 3};
        CDrawFunc::Draw3DTriangle(pDC, mark, m_sortOrder == 1 ? 0 : 1);
        title.right = mark.left - 2;
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF colour = scheme->GetColor(56);
    const int field = column < kMaxFields ? m_fields[static_cast<size_t>(column)] : 0;
    if (column == m_sortColumn && m_autoSort && IsAutoSortField(field) && g_pSysParam && g_pSysParam->GetFieldAutoSort())
        colour = scheme->GetColor(467);
    const COLORREF oldColour = pDC->SetTextColor(colour);
    CString text = m_columns[column].title;
    if (static_cast<int>(font->CalcTextSizeCached(pDC, CString("國...")).cx) > title.right - title.left) text = "...";
    pDC->DrawText(text, &title, kCellFormat | (IsTextField(field) ? DT_LEFT : DT_RIGHT));
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CSymbolPoolGridWnd::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    if (GetRowModelIndex(m_topRow + row) < 0) return;
    CColorSet* scheme = SchemeOf(this);
    // Even rows in entry 58, odd rows on the background (entry 59 is the
    // schemes' light highlight, under which the quote colours do not read).
    pDC->FillSolidRect(rowRect, scheme ? scheme->GetColor(row % 2 == 0 ? 58 : 20) : RGB(0, 0, 0));
    if (g_pSysParam && g_pSysParam->GetGridLineType() == 1) {
        const int width = rowRect->right - rowRect->left;
        pDC->FillSolidRect(rowRect->left, rowRect->bottom - 1, width, 1, kGridLine);
        if (row == 0) pDC->FillSolidRect(rowRect->left, rowRect->top, width, 1, kGridLine);
    }
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void CSymbolPoolGridWnd::DrawCell(int row, int column, const RECT* cellRect, CDC* pDC) {
    CModeData* data = GetFontModeData();
    CColorSet* scheme = SchemeOf(this);
    const int display = m_topRow + row;
    const int model = GetRowModelIndex(display);
    if (!data || model < 0 || column >= kMaxFields) return;
    const int field = m_fields[static_cast<size_t>(column)];
    // the code links, and the name while the code column is hidden
    const bool link = field == 1 || (field == 2 && m_nColumnCount > 0 && m_columns[0].width == 0);
    CFontRef* font = data->GetFont(IsLinkField(field) ? 0 : 1);
    if (!font) return;
    const int lines = g_pSysParam ? g_pSysParam->GetGridLineType() : 0;
    if (lines == 1 || lines == 2) {
        pDC->FillSolidRect(cellRect->right - 1, cellRect->top, 1, cellRect->bottom - cellRect->top, kGridLine);
        pDC->FillSolidRect(cellRect->left, cellRect->top, 1, cellRect->bottom - cellRect->top, kGridLine);
    }
    RECT text{cellRect->left + 2, cellRect->top, cellRect->right - 2, cellRect->bottom};
    if (row == m_selectedRow && link && m_rowMark && !IsFullScreenBare(this)) {
        const CString mark = GetRowMarkText(this);
        if (!mark.IsEmpty()) {
            CFont* old = pDC->SelectObject(font->GetFont());
            const COLORREF oldColour = pDC->SetTextColor(scheme ? scheme->GetColor(57) : RGB(255, 255, 255));
            const int oldMode = pDC->SetBkMode(TRANSPARENT);
            pDC->DrawText(mark, &text, kCellFormat | DT_LEFT);
            text.left += static_cast<int>(font->CalcTextSizeCached(pDC, mark).cx);
            pDC->SetBkMode(oldMode);
            pDC->SetTextColor(oldColour);
            pDC->SelectObject(old);
        }
    }
    QuoteCellPaint paint;
    paint.pWnd = this;
    paint.pDC = pDC;
    paint.pColorSet = scheme;
    paint.nField = field;
    paint.nDataRow = model;
    paint.pKey = KeyOfDisplay(display);
    paint.pRowIds = &m_symbols;
    paint.rcText = text;
    paint.pFont = font;
    paint.rcCell = *cellRect;
    paint.nColumn = column;
    paint.nVisibleRow = row;
    paint.bSelected = row == m_selectedRow;
    paint.pModel = m_model;
    paint.bChangeTriangle = TRUE;
    paint.bStatusMark = TRUE;
    DrawQuoteFieldCell(paint);
    if (link && row == m_hoverRow && column == m_hoverColumn && paint.pKey && scheme) {
        const CString shown = field == 2 ? paint.pKey->GetName() : paint.pKey->GetID(TRUE);
        const int w = std::min<int>(static_cast<int>(font->CalcTextSizeCached(pDC, shown).cx), text.right - text.left);
        pDC->FillSolidRect(text.left, text.bottom - 2, w, 1, GetSymbolNameColor(paint.pKey->GetID(), scheme));
    }
}

// ---- tips ----

CString CSymbolPoolGridWnd::BuildSymbolTip(int display) {
    CStockKey* key = KeyOfDisplay(display);
    if (!key || !key->IsQuoteValid()) return CString();
    CString tip;
    auto line = [&](int label, const CString& value) {
        tip += CStrUtil::LoadResourceString(static_cast<UINT>(kStrTipFirst + label)) + " ： " + value + "\r\n";
    };
    line(0, key->GetID());
    line(1, key->GetName());
    const int fields[] = {3, 47, 48, 78, 79, 8, 9};
    for (int i = 0; i < 7; ++i) {
        CString value;
        key->GetFieldString(fields[i], value, 0);
        if (value.IsEmpty() && fields[i] != 78 && fields[i] != 79) value = "--";
        line(2 + i, value);
    }
    return tip;
}

INT_PTR CSymbolPoolGridWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    auto* self = const_cast<CSymbolPoolGridWnd*>(this);
    int row = -1, column = -1;
    RECT cell{};
    if (!self->HitTest(point, &row, &column, &cell) || column < 0 || column >= kMaxFields) return -1;
    // the code's cell, and the name's while the code column is hidden
    const int field = m_fields[static_cast<size_t>(column)];
    const bool link = field == 1 || (field == 2 && m_nColumnCount > 0 && m_columns[0].width == 0);
    if (!link || GetRowModelIndex(m_topRow + row) < 0) return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(kTipRowBase + row);
        pTI->rect = cell;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return kTipRowBase + row;
}

BOOL CSymbolPoolGridWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!pNMHDR || pNMHDR->idFrom < static_cast<UINT_PTR>(kTipRowBase)) return FALSE;
    const CString tip = BuildSymbolTip(m_topRow + static_cast<int>(pNMHDR->idFrom) - kTipRowBase);
    // Nine lines, a name's "&" as it stands, above the other windows.
    if (HWND tipWnd = pNMHDR->hwndFrom; tipWnd && ::IsWindow(tipWnd)) {
        ::SendMessage(tipWnd, TTM_SETMAXTIPWIDTH, 0, 500);
        if (const LONG style = ::GetWindowLong(tipWnd, GWL_STYLE); !(style & TTS_NOPREFIX))
            ::SetWindowLong(tipWnd, GWL_STYLE, style | TTS_NOPREFIX);
        ::SetWindowPos(tipWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(tip.GetString(), tip.GetLength()));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        m_narrowTip = tip;
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = const_cast<LPSTR>(m_narrowTip.GetString());
    }
    return TRUE;
}

// ---- messages ----

void CSymbolPoolGridWnd::OnTimer(UINT_PTR id) {
    if (id != kFlashTimer || !m_model) return;
    const CTime now = CTime::GetCurrentTime();
    const int visible = GetVisibleRowCount();
    CWnd* holder = GetParent();
    auto* child = dynamic_cast<CTickChildWnd*>(holder);
    for (int r = 0; r < visible; ++r) {
        const int model = GetRowModelIndex(m_topRow + r);
        if (model < 0) continue;
        bool lost = false;
        for (int c = 0; c < m_nColumnCount && c < kMaxFields; ++c) {
            const int field = m_fields[static_cast<size_t>(c)];
            CQuoteCellValue cell;
            if (m_model->GetCellMark(static_cast<UINT>(model), field) != 1 ||
                !m_model->GetCell(static_cast<UINT>(model), field, cell) || cell.m_changeTime > now)
                continue;
            lost = m_model->ClearCellMarks(static_cast<UINT>(model), m_model->FindColumn(field)) || lost;
        }
        if (lost && !(child && child->IsPaneRepaintDeferred())) InvalidateRow(r, TRUE);
    }
}

void CSymbolPoolGridWnd::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) ClearVisibleFlashes();
}

void CSymbolPoolGridWnd::SetHover(int row, int column) {
    if (row == m_hoverRow && column == m_hoverColumn) return;
    if (m_hoverRow >= 0) InvalidateCell(m_hoverRow, m_hoverColumn);
    m_hoverRow = row;
    m_hoverColumn = column;
    if (m_hoverRow >= 0) InvalidateCell(m_hoverRow, m_hoverColumn);
}

void CSymbolPoolGridWnd::SetHeaderHover(int column) {
    if (column == m_hoverHeader) return;
    m_hoverHeader = column;
    InvalidateHeader(FALSE);
}

void CSymbolPoolGridWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_tracking = ::TrackMouseEvent(&track);
    }
    int row = -1, column = -1;
    RECT cell{};
    if (HitTest(point, &row, &column, &cell) && GetRowModelIndex(m_topRow + row) >= 0) {
        SetHeaderHover(-1);
        const int field = column >= 0 && column < kMaxFields ? m_fields[static_cast<size_t>(column)] : 0;
        const bool nameLink = field == 2 && m_nColumnCount > 0 && m_columns[0].width == 0;
        if ((field == 1 || nameLink) && HitSymbolText(point, cell, row, column, field)) SetHover(row, column);
        else SetHover(-1, -1);
        return;
    }
    if (PtInHeader(point)) {
        SetHover(-1, -1);
        int header = -1;
        RECT rect{};
        SetHeaderHover(HeaderHitTest(point, &header, &rect) ? header : -1);
    }
    CGridBaseWnd::OnMouseMove(flags, point);
}

void CSymbolPoolGridWnd::OnMouseLeave() {
    m_tracking = FALSE;
    SetHover(-1, -1);
    SetHeaderHover(-1);
}

void CSymbolPoolGridWnd::OpenSymbol(int display, BOOL withList) {
    const CString symbol = GetRowSymbol(display);
    if (symbol.IsEmpty()) return;
    CTickModeData* data = GetHostModeData();
    const bool hongKong = data && data->GetLayout() == 6;
    CTickPaneWnd* pane = nullptr;
    CHKPageWnd* page = nullptr;
    for (CWnd* w = GetParent(); w; w = w->GetParent()) {
        if (!page) page = dynamic_cast<CHKPageWnd*>(w);
        if ((pane = dynamic_cast<CTickPaneWnd*>(w)) != nullptr) break;
    }
    if (hongKong || page) {
        if (page) page->ShowSymbolFromPane(symbol, withList);
        return;
    }
    if (!pane || IsFullScreenBare(this)) return;
    CPageViewWnd* view = pane->GetPageView();
    if (withList && view && view->GetAreaCount() > 1) {
        // A page of several areas: the main frame opens the symbol with the
        // pane's list ("symbol|list").
        if (CStockKey* key = KeyOfDisplay(display))
            pane->RequestMainFrameAction(51, pane->BuildSymbolText(key, pane->GetSymbolList(), FALSE));
        return;
    }
    pane->NotifyPageSymbol(symbol, withList, TRUE, CString(), -1);
}

void CSymbolPoolGridWnd::OnLButtonDown(UINT flags, CPoint point) {
    int row = -1, column = -1;
    RECT cell{};
    if (HitTest(point, &row, &column, &cell) && GetRowModelIndex(m_topRow + row) >= 0) {
        if (row != m_hoverRow || column != m_hoverColumn) return;   // a press off the link does nothing
        m_selectedModelRow = GetRowModelIndex(m_topRow + row);
        OpenSymbol(m_topRow + row, FALSE);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

void CSymbolPoolGridWnd::OnLButtonUp(UINT flags, CPoint point) {
    int column = -1;
    RECT rect{};
    if (IsHeaderPressed() && HeaderHitTest(point, &column, &rect) && column >= 0) m_sortColumn = column;
    CGridBaseWnd::OnLButtonUp(flags, point);
}

void CSymbolPoolGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    int row = -1, column = -1;
    RECT cell{};
    if (!HitTest(point, &row, &column, &cell) || GetRowModelIndex(m_topRow + row) < 0) return;
    if (row == m_hoverRow && column == m_hoverColumn) {
        OpenSymbol(m_topRow + row, TRUE);
        return;
    }
    CStockKey* key = KeyOfDisplay(m_topRow + row);
    if (auto* frame = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this)); frame && key && column < kMaxFields)
        frame->OpenOrderEntry(key, m_fields[static_cast<size_t>(column)], FALSE);
    CGridBaseWnd::OnLButtonDblClk(flags, point);
}

BOOL CSymbolPoolGridWnd::OnMouseWheel(UINT, short delta, CPoint) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return TRUE;
}

BOOL CSymbolPoolGridWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int row = -1, column = -1;
    RECT cell{};
    if (HitTest(point, &row, &column, &cell) && column < kMaxFields)
        if (CStockKey* key = KeyOfDisplay(m_topRow + row))
            if (auto* frame = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(this));
                frame && frame->OpenOrderEntry(key, m_fields[static_cast<size_t>(column)], TRUE))
                return TRUE;
    return CGridBaseWnd::OnSetCursor(wnd, hitTest, message);
}

void CSymbolPoolGridWnd::OnContextMenu(CWnd*, CPoint point) {
    CTickModeData* data = GetHostModeData();
    CTickPaneWnd* pane = nullptr;
    for (CWnd* w = GetParent(); w && !pane; w = w->GetParent()) pane = dynamic_cast<CTickPaneWnd*>(w);
    if (!pane) return;
    if (!data || data->GetLayout() != 6) pane->ActivateInPage();
    CPoint local = point;
    ScreenToClient(&local);
    int row = -1, column = -1;
    RECT cell{};
    CStockKey* key = nullptr;
    if (HitTest(local, &row, &column, &cell) && row == m_hoverRow && column == m_hoverColumn)
        key = KeyOfDisplay(m_topRow + row);
    if (!key) {
        // elsewhere the pane's own menu
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(point.x, point.y));
        return;
    }
    // The symbol's own menu, then adding it to a list and sending it on.
    std::unique_ptr<CMenu> menu(pane->BuildSymbolMenu(key));
    pane->SetMenuSymbol(CString(key->GetID()));
    pane->SetCurrentSymbol(key, nullptr, CString());
    if (!menu) {
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) return;
    }
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
    pane->AppendSymbolCmdMenuItem(menu.get());
    CPoint at(cell.left, cell.bottom);
    ClientToScreen(&at);
    HWND self = m_hWnd;
    const CString symbol = key->GetID();
    const UINT cmd = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, pane);
    if (!::IsWindow(self) || cmd == 0) return;
    // The pane adds the menu's symbol to its list; other commands go the
    // pane's way for that symbol.
    if (cmd == kCmdAddToList) {
        pane->SetMenuSymbol(symbol);
        pane->SendMessage(WM_COMMAND, kCmdAddToList, 0);
        pane->SetMenuSymbol(CString());
        return;
    }
    if (CStockKey* still = m_pool ? m_pool->GetPoolStockKey(symbol.GetString()) : nullptr)
        pane->DispatchSymbolCommand(cmd, still);
}
