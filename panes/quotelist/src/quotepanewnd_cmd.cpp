// The quote-list pane's menus and commands: the pane menu and the column
// header menu, the view commands (grids side by side, heading rows, partial
// sort, header, marks, automatic paging, column fitting and scrolling, font
// size), adding a field to the column set or removing one, the spreadsheet
// export, adding the selected symbol to a list, and the editing of the user's
// list through the list-edit dialog.
#include "panes/quotelist/quotepanewnd.h"

#include "common/frame/framebars.h"
#include "common/frame/framesymbolentry.h"
#include "common/paint/fontmgr.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolorderdlg.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotecolbutton.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotemodesheet.h"
#include "common/paint/quotetablemodel.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"
#include "panes/quotelist/tradeorderentry.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The title of the message column.
constexpr UINT kMessageColumnTitle = 42058;

constexpr UINT kPaneMenu = 8101;
constexpr UINT kHeaderMenu = 8151;
// The name fields offered first in the header menu.
constexpr int kQuickFields[] = {2, 164, 155, 156, 157};
constexpr int kLastFieldCommand = 500;

bool IsTextColumnField(int field) {
    return field == 1 || field == 2 || field == 155 || field == 156 || field == 157 || field == 164 ||
           field == 208 || field >= 1000;
}

// The fields of a field list text ("1,2,48/78,52": one entry per column).
std::vector<CString> SplitColumns(const CString& list) {
    std::vector<CString> out;
    int start = 0;
    while (start <= list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0) comma = list.GetLength();
        const CString part = list.Mid(start, comma - start);
        if (!part.IsEmpty()) out.push_back(part);
        start = comma + 1;
    }
    return out;
}

CString JoinColumns(const std::vector<CString>& columns) {
    CString out;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) out += ",";
        out += columns[i];
    }
    return out;
}

void TellListsChanged() { QVSCall("", -1, 4, ""); }

} // namespace

// ---- the column set's field list --------------------------------------------------------

CString CQuotePaneWnd::InsertFieldText(const CString& list, int column, int field) {
    std::vector<CString> columns = SplitColumns(list);
    CString added;
    added.Format("%d", field);
    if (columns.size() <= 1 || column < 0 || column >= static_cast<int>(columns.size()) - 1)
        columns.push_back(added);
    else
        columns.insert(columns.begin() + column + 1, added);
    return JoinColumns(columns);
}

CString CQuotePaneWnd::RemoveColumnText(const CString& list, int column) {
    std::vector<CString> columns = SplitColumns(list);
    if (column <= 0 || column >= static_cast<int>(columns.size())) return list;
    columns.erase(columns.begin() + column);
    return JoinColumns(columns);
}

BOOL CQuotePaneWnd::ChangeColumnSet(const CString& fieldList) {
    CQuoteModeData* data = GetQuoteModeData();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CQVTitle* title = data && titles ? titles->GetTitle(data->GetTitleListID(), FALSE) : nullptr;
    if (!title || title->IsSystemTitle() || fieldList == title->GetFieldList()) return FALSE;
    CQVTitle changed(*title);
    if (!changed.ChangeTitleField(fieldList) || !titles->ReplaceTitle(changed) || !titles->SaveTitleList())
        return FALSE;
    // Every window showing the set reloads it.
    QVSCall("", -1, 5, "");
    ReloadTitle(FALSE);
    return TRUE;
}

BOOL CQuotePaneWnd::CanEditColumnSet() {
    CQuoteModeData* data = GetQuoteModeData();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CQVTitle* title = data && titles ? titles->GetTitle(data->GetTitleListID(), FALSE) : nullptr;
    return title && !title->IsSystemTitle();
}

void CQuotePaneWnd::OnAddField(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CQVTitle* title = data && titles ? titles->GetTitle(data->GetTitleListID(), FALSE) : nullptr;
    // Fields are added from the header's menu only: the same ids routed down
    // from the frame while no header was clicked are other windows' commands.
    if (!title || m_nHeaderCol < 0) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    ChangeColumnSet(InsertFieldText(title->GetFieldList(), m_nHeaderCol, static_cast<int>(id)));
}

void CQuotePaneWnd::OnRemoveColumn() {
    CQuoteModeData* data = GetQuoteModeData();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CQVTitle* title = data && titles ? titles->GetTitle(data->GetTitleListID(), FALSE) : nullptr;
    if (!title || m_nHeaderCol <= 0) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    if (qvShowMessageStr(m_hWnd, CStrUtil::LoadResourceString(59305), MB_YESNO) != IDYES) return;
    ChangeColumnSet(RemoveColumnText(title->GetFieldList(), m_nHeaderCol));
}

// ---- menus ------------------------------------------------------------------------------

void CQuotePaneWnd::DisableMenuPosition(CMenu* popup, int position) {
    popup->EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_GRAYED);
    // The item's update handler must not enable it again while the menu shows.
    const UINT id = popup->GetMenuItemID(position);
    if (id != 0 && id != static_cast<UINT>(-1)) m_menuDisabled.insert(id);
}

void CQuotePaneWnd::EnablePaneMenu(CMenu* popup, int ownItems) {
    if (!popup) return;
    m_menuDisabled.clear();
    const int count = std::min(popup->GetMenuItemCount(), ownItems);
    if (m_nShowType == 2) {
        // The warrant analysis: the marks, column widths, font size,
        // settings and restore stay.
        static constexpr int kWarrantPositions[] = {4, 9, 10, 11, 22, 23};
        for (int position = 0; position < count; ++position)
            if (std::find(std::begin(kWarrantPositions), std::end(kWarrantPositions), position) ==
                std::end(kWarrantPositions))
                DisableMenuPosition(popup, position);
        return;
    }
    const BOOL headings = m_nSubTitleRows > 0;
    const BOOL symbols = m_nRowCount - m_nSubTitleRows > 0;
    for (int position : {1, 3})
        if (!headings && position < count) DisableMenuPosition(popup, position);
    if (!symbols && 7 < count) DisableMenuPosition(popup, 7);
}

void CQuotePaneWnd::TrimMenuForSimpleMode(CMenu* menu) {
    CPaneWnd::TrimMenuForSimpleMode(menu);
    if (!menu || m_nShowType != 2) return;
    // The warrant analysis' area is not copied or pasted: 6113 and 6114 go,
    // with the separator after an item left between two separators.
    for (int position = 0; position < menu->GetMenuItemCount();) {
        const UINT id = menu->GetMenuItemID(position);
        if (id != 6113 && id != 6114) {
            ++position;
            continue;
        }
        const bool lone = position > 0 && position + 1 < menu->GetMenuItemCount() &&
                          menu->GetMenuItemID(position - 1) == 0 && menu->GetMenuItemID(position + 1) == 0;
        menu->RemoveMenu(static_cast<UINT>(position), MF_BYPOSITION);
        if (lone) menu->RemoveMenu(static_cast<UINT>(position), MF_BYPOSITION);
    }
}

BOOL CQuotePaneWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && m_bMenuOpen && m_menuDisabled.count(nID)) {
        static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    }
    // A warrant analysis or a warrant page is neither copied as an area nor
    // as a new page.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && (nID == 6113 || nID == 6117) &&
        (m_nShowType == 2 || IsWarrantPage())) {
        static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    }
    if (CPaneWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The area's copy and paste are the page view's (which asks its active
    // frame, and so this pane, first: not again from here).
    if ((nID == 6113 || nID == 6114) && !m_bForwardingCommand) {
        CPageViewWnd* view = GetPageView();
        if (!view) return FALSE;
        m_bForwardingCommand = true;
        const BOOL done = view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        m_bForwardingCommand = false;
        return done;
    }
    return FALSE;
}

BOOL CQuotePaneWnd::BuildHeaderMenu(CMenu& menu) {
    if (!menu.LoadMenu(kHeaderMenu)) return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    if (!popup || !titles) return popup != nullptr;
    const BOOL editable = CanEditColumnSet();
    const int columns = m_pTitle ? m_pTitle->GetFieldCount() : 0;
    // Removing: not the first column, nor one beyond the set.
    popup->EnableMenuItem(0, MF_BYPOSITION |
                                 (editable && m_nHeaderCol > 0 && m_nHeaderCol < columns ? MF_ENABLED : MF_GRAYED));
    CMenu insert;
    insert.CreatePopupMenu();
    insert.AppendMenu(MF_STRING, 1, CStrUtil::LoadResourceString(59291));
    CMenu quick;
    quick.CreatePopupMenu();
    for (int field : kQuickFields) quick.AppendMenu(MF_STRING, static_cast<UINT_PTR>(field), titles->GetFieldName(field));
    insert.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(quick.Detach()), CStrUtil::LoadResourceString(59292));
    std::vector<QVFieldGroup> groups;
    titles->GetFieldGroupNames(groups);
    for (const QVFieldGroup& group : groups) {
        CUIntArray fields;
        if (!titles->GetFieldGroupContent(group.id, fields) || fields.GetSize() == 0) continue;
        CMenu sub;
        sub.CreatePopupMenu();
        for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
            const int field = static_cast<int>(fields[i]);
            if (field < 1 || field > kLastFieldCommand) continue;
            sub.AppendMenu(MF_STRING, static_cast<UINT_PTR>(field), titles->GetFieldName(field));
        }
        insert.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), group.name);
    }
    popup->AppendMenu(MF_POPUP | (editable ? MF_ENABLED : MF_GRAYED), reinterpret_cast<UINT_PTR>(insert.Detach()),
                      CStrUtil::LoadResourceString(59290));
    return TRUE;
}

void CQuotePaneWnd::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (!GetQuoteModeData()) return;
    ActivateInPage();
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    // No menu while a column border is dragged or any grid is busy.
    if (m_bColumnDrag) return;
    for (CQuoteGridWnd* grid : m_grids)
        if (grid && grid->IsDragging()) return;
    m_nHeaderCol = -1;
    for (CQuoteGridWnd* grid : m_grids) {
        if (!pWnd || grid->GetSafeHwnd() != pWnd->GetSafeHwnd()) continue;
        BOOL onHeader = FALSE;
        const int column = grid->GetContextHeaderColumn(&onHeader);
        // The warrant analysis' columns are not edited: no header menu.
        if (onHeader && m_nShowType == 2) return;
        if (onHeader) m_nHeaderCol = column;
        break;
    }
    CMenu menu;
    CMenu* popup = nullptr;
    if (m_nHeaderCol >= 0) {
        if (!BuildHeaderMenu(menu)) return;
        popup = menu.GetSubMenu(0);
        TrimMenuForSimpleMode(popup);
    } else {
        if (!menu.LoadMenu(kPaneMenu)) return;
        popup = menu.GetSubMenu(0);
        if (!popup) return;
        // The resource's own items are enabled by position; what the page
        // adds after them keeps its state.
        const int ownItems = popup->GetMenuItemCount();
        FilterContextMenu(popup);
        AppendPanePrefMenuItem(popup);
        EnablePaneMenu(popup, ownItems);
        TrimMenuForSimpleMode(popup);
    }
    if (!popup) return;
    HWND self = m_hWnd;
    m_bMenuOpen = true;
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this);
    if (!::IsWindow(self)) return;
    m_bMenuOpen = false;
    m_menuDisabled.clear();
    RunMenuCommand(chosen);
    if (::IsWindow(self)) m_nHeaderCol = -1;
}

// ---- view commands ----------------------------------------------------------------------

void CQuotePaneWnd::FinishViewCommand(BOOL layout) {
    if (layout && m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    SetPageModified(2, 0, 0);
    for (CQuoteGridWnd* grid : m_grids) grid->Invalidate(FALSE);
    Invalidate(FALSE);
}

void CQuotePaneWnd::OnGridColumns(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    const int columns = static_cast<int>(id) - 8001;
    if (!data || columns == data->GetColumn()) return;
    data->SetColumn(columns);
    CreateGrids();
    // The new grids start at their first scrolling column, left-aligned.
    data->SetGridAlign(1);
    PassSettingsToGrids(TRUE);
    if (CQuoteGridWnd* first = GetGrid(0)) data->SetFirstCol(first->GetScrollColumn());
    FinishViewCommand(TRUE);
    // The selected row stays on screen.
    if (m_nCurRow >= 0) SelectDisplayRow(m_nCurRow);
    EnableColumnButtons();
}

void CQuotePaneWnd::OnUpdateGridColumns(CCmdUI* pCmdUI) {
    CQuoteModeData* data = GetQuoteModeData();
    pCmdUI->Enable(data != nullptr);
    pCmdUI->SetCheck(data && static_cast<int>(pCmdUI->m_nID) == data->GetColumn() + 8001);
}

void CQuotePaneWnd::ReorderRows() {
    if (m_nSortState != 0 && m_nSortField >= 0) {
        RequestSort(m_nSortField, m_nSortState);
        return;
    }
    RestoreListOrder();
    PassRowsToGrids();
}

void CQuotePaneWnd::OnToggleSubTitle() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    data->SetShowSubTitle(data->GetShowSubTitle() ? 0 : 1);
    m_bShowSubTitle = data->GetShowSubTitle() != 0;
    RebuildRows();
    ReorderRows();
    FinishViewCommand(TRUE);
}

void CQuotePaneWnd::OnPartialSort(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    const bool partial = id == 8033;
    if (!data || data->GetPartialSort() == partial) return;
    data->SetPartialSort(partial);
    ApplyButtons();
    ReorderRows();
    FinishViewCommand(FALSE);
}

void CQuotePaneWnd::OnToggleFlag(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    switch (id) {
    case 7503:
        data->SetShowHeader(data->GetShowHeader() ? 0 : 1);
        for (CQuoteGridWnd* grid : m_grids) {
            grid->SetHeaderShown(data->GetShowHeader());
            grid->RefreshLayout();
        }
        FinishViewCommand(TRUE);
        return;
    case 7505: data->SetShowUpDownSymbol(data->GetShowUpDownSymbol() ? 0 : 1); break;
    case 7506: data->SetShowSuttle(data->GetShowSuttle() ? 0 : 1); break;
    case 8057:
        SetAutoPaging(data->GetCycleMode() ? FALSE : TRUE);
        FinishViewCommand(FALSE);
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    default: return;
    }
    FinishViewCommand(FALSE);
}

void CQuotePaneWnd::SetAutoPaging(BOOL on) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    data->SetCycleMode(on ? 1 : 0);
    // The first page turns one period after paging starts.
    KillTimer(kCycleTimer);
    m_nCycleSeconds = data->GetCycleTime();
    if (on && m_nCycleSeconds > 0) SetTimer(kCycleTimer, static_cast<UINT>(m_nCycleSeconds) * 1000, nullptr);
    ApplyButtons();
    SetPageModified(2, 0, 0);
}

void CQuotePaneWnd::OnUpdateViewCmd(CCmdUI* pCmdUI) {
    CQuoteModeData* data = GetQuoteModeData();
    pCmdUI->Enable(data != nullptr);
    if (!data) return;
    switch (pCmdUI->m_nID) {
    case 8031: pCmdUI->SetCheck(data->GetShowSubTitle() != 0); break;
    case 8032: pCmdUI->SetCheck(!data->GetPartialSort()); break;
    case 8033: pCmdUI->SetCheck(data->GetPartialSort()); break;
    case 7503: pCmdUI->SetCheck(data->GetShowHeader() != 0); break;
    case 7505: pCmdUI->SetCheck(data->GetShowUpDownSymbol() != 0); break;
    case 7506: pCmdUI->SetCheck(data->GetShowSuttle() != 0); break;
    case 8057: pCmdUI->SetCheck(data->GetCycleMode() != 0); break;
    case 8008: {
        CListID* list = GetListID(data, 1);
        pCmdUI->Enable(list && list->GetType() == LISTTYPE_USER && m_pStockList);
        break;
    }
    case 8035: pCmdUI->Enable(!SymbolOfRow(m_nCurRow).IsEmpty()); break;
    default: break;
    }
}

void CQuotePaneWnd::OnScrollColumns(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    // Forward shows the next cut column at the right end, back the column
    // before the first one at the left.
    const bool forward = id == 8069;
    const int command = forward ? GRID_SCROLL_NEXT : GRID_SCROLL_PREV;
    data->SetGridAlign(forward ? 2 : 1);
    BOOL moved = FALSE;
    for (CQuoteGridWnd* grid : m_grids) {
        grid->SetLayoutMode(forward ? GRID_LAYOUT_RIGHT : GRID_LAYOUT_LEFT);
        moved = grid->ScrollColumn(command) || moved;
        grid->RefreshLayout();
    }
    if (!moved) return;
    // Scrolling forward ends the automatic fitting of the widths.
    if (forward) data->SetAutoFit(0);
    if (CQuoteGridWnd* first = GetGrid(0)) data->SetFirstCol(first->GetScrollColumn());
    EnableColumnButtons();
    FinishViewCommand(FALSE);
}

BOOL CQuotePaneWnd::ColumnButtonsWanted(int gridWidth) {
    CQuoteGridWnd* first = GetGrid(0);
    if (!first || !m_pColButtons[0] || !m_pColButtons[1]) return FALSE;
    CUIntArray widths;
    first->GetColumnWidths(widths);
    int total = 0;
    for (INT_PTR i = 0; i < widths.GetSize(); ++i) total += static_cast<int>(widths[i]);
    const int header = first->IsHeaderShown() ? first->GetHeaderHeight() : 0;
    return total > gridWidth && header >= 4;
}

BOOL CQuotePaneWnd::LayoutColumnButtons(const CRect& gridArea, int gridWidth, int left) {
    CQuoteGridWnd* first = GetGrid(0);
    if (!first || !m_pColButtons[0] || !m_pColButtons[1]) return FALSE;
    const int header = first->IsHeaderShown() ? first->GetHeaderHeight() : 0;
    const BOOL wanted = ColumnButtonsWanted(gridWidth);
    for (int i = 0; i < 2; ++i) {
        CQuoteColButton* button = m_pColButtons[i].get();
        if (!wanted) {
            button->ShowWindow(SW_HIDE);
            continue;
        }
        const int half = header / 2;
        button->SetWindowPos(&CWnd::wndTop, left, gridArea.top + i * half,
                             kScrollWidth, half, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        button->Invalidate(FALSE);
    }
    return wanted;
}

void CQuotePaneWnd::EnableColumnButtons() {
    CQuoteGridWnd* first = GetGrid(0);
    if (!first || !m_pColButtons[0] || !m_pColButtons[1]) return;
    RECT header{};
    first->GetHeaderRect(&header);
    auto whole = [&](int c) {
        CGridBaseWnd::Column column;
        return first->GetColumnInfo(c, &column) && column.visible && column.rect.right <= header.right + 1 &&
               column.rect.right - column.rect.left >= column.width;
    };
    const int count = first->GetColumnCount();
    const int fixed = first->GetFixedColumnCount();
    const BOOL cut = count > fixed && !whole(count - 1);
    const BOOL scrolled = count > fixed && (first->GetScrollColumn() > fixed || !whole(fixed));
    m_pColButtons[1]->EnableWindow(cut);
    m_pColButtons[0]->EnableWindow(scrolled);
    for (auto& button : m_pColButtons) button->Invalidate(FALSE);
}

void CQuotePaneWnd::OnFontSize(UINT id) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !IsReady()) return;
    const BOOL changed = id == 6105 ? data->IncreaseFontSize() : id == 6106 ? data->DecreaseFontSize()
                                                                             : data->ResetFontSize();
    if (!changed) return;
    // The settings' fonts follow their size (the record's font cache is made
    // again for it); the list and the column set stay.
    LoadFonts();
    // The title strip and its combo boxes take the new text font, the grids
    // measure their rows again.
    ApplyTitleColours();
    ApplyWarrantFonts();
    PassSettingsToGrids(TRUE);
    FitColumns(TRUE);
    FinishViewCommand(TRUE);
    EnableColumnButtons();
}

// ---- column fitting ---------------------------------------------------------------------

int CQuotePaneWnd::GetHeaderWidth(int column, CDC* dc) {
    if (!m_pTitle || !dc || !m_pTextFont) return 0;
    const bool message = column >= m_pTitle->GetFieldCount();
    const int field = message ? kQuoteMessageField : m_pTitle->GetFieldID(0, column);
    CFontRef* textFont = m_pTextFont;
    const int u = textFont->CalcTextSize(dc, CString("國")).cx;
    // The field names of the column's rows (the message column's title),
    // plus room for the sort mark.
    int widest = 0;
    if (message) widest = textFont->CalcTextSize(dc, CStrUtil::LoadResourceString(kMessageColumnTitle)).cx + u;
    for (int row = 0; row < std::max(m_pTitle->GetRowCount(), 1) && !message; ++row) {
        char name[260] = {};
        m_pTitle->GetFieldName(row, column, name, sizeof name);
        CString text(name);
        const int rowField = m_pTitle->GetFieldID(row, column);
        if (rowField == 79 || rowField == 270) text += "%";
        // The intrinsic-value title (144) keeps more room beside it than the others.
        const int margin = rowField == 144 ? u * 9 / 8 : u * 4 / 5;
        widest = std::max(widest, textFont->CalcTextSize(dc, text).cx + margin);
    }
    if (column == 0) widest += textFont->CalcTextSize(dc, GetRowMark()).cx;
    // The sort mark: on the sort column (the message column while the sort
    // field is one of its own, 1000 and above).
    if (message ? m_nSortField >= kQuoteMessageField : field == m_nSortField) widest += u;
    return widest;
}

int QuoteCellWidth(int field, const CString& text, const CQuoteModeData* data,
                   const std::function<int(int, const CString&)>& measure) {
    const int w = measure(0, CString("國"));
    const int d = measure(1, CString("8"));
    const auto cut = [](double v) { return static_cast<int>(v); };
    const bool upDown = data && data->GetShowUpDownSymbol();
    const bool suttle = data && data->GetShowSuttle();
    const auto t = [&] { return measure(2, text); };
    switch (field) {
    case 1: case 2: case 208: return measure(0, text) + 4;
    case 80: return 4 * w;
    case 126: return 12 * d;
    case 159: return measure(1, CString("000.0000"));
    case 253: return cut(1.8 * d) + w;
    case 78: case 269: return t() + d + (upDown ? 2 * d : cut(0.5 * d));
    case 79: case 270: return t() + cut(0.8 * d);
    case 103: case 104: return t() + cut(2.5 * d);
    case 158: return t() + cut(1.5 * d);
    case 38: case 66: return (std::atof(text) > 0 && text[0] != '+' ? measure(2, "+" + text) : t()) + d;
    case 47: return measure(1, CString("00:00:000")) + d / 2;
    case 3: return measure(1, CString("1970/01/010"));
    case 48: case 268: return t() + d / 2 + (suttle ? cut(1.5 * d) : 0);
    default: break;
    }
    static const int plusD[][2] = {{13, 16}, {22, 26}, {32, 37}, {40, 43}, {51, 52}, {54, 62}, {65, 65},
                                   {72, 72}, {74, 74}, {81, 81}, {97, 102}, {117, 119}, {129, 130}, {132, 132},
                                   {134, 135}, {153, 157}, {162, 163}};
    for (const auto& range : plusD)
        if (field >= range[0] && field <= range[1]) return t() + d;
    return t() + d / 2;
}

int CQuotePaneWnd::CellTextWidth(int column, int field, const CString& text, CDC* dc) {
    CFontRef* textFont = m_pTextFont;
    CFontRef* cellFont = IsTextColumnField(field) ? m_pTextFont : m_pDigitFont;
    if (!dc || !textFont || !cellFont || !m_pDigitFont || text.IsEmpty()) return 0;
    const int width = QuoteCellWidth(field, text, GetQuoteModeData(), [&](int font, const CString& t) {
        return (font == 0 ? textFont : font == 1 ? m_pDigitFont : cellFont)->CalcTextSize(dc, t).cx;
    });
    // The first column also holds the selection mark.
    return column == 0 ? width + textFont->CalcTextSize(dc, GetRowMark()).cx : width;
}

int CQuotePaneWnd::MessageColumnWidth(int field, const CString& text, BOOL useDefaultFont) {
    CFontRef* textFont = m_pTextFont;
    CFontRef* digitFont = m_pDigitFont;
    if (useDefaultFont) {
        CFontRef* font = nullptr;
        if (!g_pFontMgr || !g_pFontMgr->GetTextFont(0, &font)) font = nullptr;
        textFont = digitFont = font;
    }
    if (!GetQuoteModeData() || !textFont || !digitFont) return 0;
    if (field != kQuoteMessageField) return 4;
    CClientDC dc(m_hWnd ? this : nullptr);
    return digitFont->CalcTextSize(&dc, CString("8")).cx + textFont->CalcTextSize(&dc, text).cx + 4;
}

int CQuotePaneWnd::MeasureColumn(int column, CDC* dc) {
    if (!m_pTitle || !dc || !m_pTextFont) return 0;
    const bool message = column >= m_pTitle->GetFieldCount();
    int widest = GetHeaderWidth(column, dc);
    // G grids of R rows show V rows together.
    const int grids = std::max(GetGridCount(), 1);
    const int shown = std::max(GetRowsPerGrid(), 0) * grids;
    const int rowCount = static_cast<int>(m_rows.size());
    if (message) {
        // The message column: the messages of the rows in view.
        for (int r = m_nTopRow; r < m_nTopRow + shown && r < rowCount; ++r) {
            const auto it = m_alertTexts.find(SymbolOfRow(r));
            if (it != m_alertTexts.end() && !it->second.text.IsEmpty())
                widest = std::max(widest, MessageColumnWidth(kQuoteMessageField, it->second.text, FALSE));
        }
        // (each message's width holds its own margin)
        return widest;
    }
    if (!m_pTableModel) return widest + 4;
    // Each field row whose field differs from the row above: its cells of
    // G x V rows from the first shown (from the top while the list is
    // shorter than that).
    std::vector<int> fields;
    for (int row = 0; row < std::clamp(m_pTitle->GetRowCount(), 1, 3); ++row) {
        const int field = m_pTitle->GetFieldID(row, column);
        if (field <= 0 || (row > 0 && field == m_pTitle->GetFieldID(row - 1, column))) continue;
        if (!(IsTextColumnField(field) ? m_pTextFont : m_pDigitFont)) continue;
        fields.push_back(field);
    }
    const int measured = grids * shown;
    const int start = GetSymbolRowCount() < measured ? 0 : m_nTopRow;
    for (int r = start; r < start + measured && r < rowCount; ++r) {
        const int index = m_rows[static_cast<size_t>(r)].listIndex;
        if (index < 0 || index >= kQuoteCaptionRowBase) continue;
        for (int field : fields) {
            CString text;
            if (!m_pTableModel->GetCellText(static_cast<UINT>(index), field, text) || text.IsEmpty()) continue;
            widest = std::max(widest, CellTextWidth(column, field, text, dc));
        }
    }
    // A message's width holds its margin already.
    return message ? widest : widest + 4;
}

void CQuotePaneWnd::ApplyColumnWidths() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle) return;
    const int count = m_pTitle->GetFieldCount() + (data->GetShowMessageField() ? 1 : 0);
    if (data->GetColumnWidths().GetSize() != count) data->ResetColumnWidths(count);
    PassSettingsToGrids(TRUE);
    FitColumns(TRUE);
    EnableColumnButtons();
}

void CQuotePaneWnd::FitColumnWidths(const std::map<int, CString>& texts) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!m_pStockList || !data || !m_pTitle || !m_hWnd) return;
    // Columns sized by hand keep their widths until they are fitted again.
    if (m_bHandSized) return;
    CUIntArray& widths = data->GetColumnWidths();
    const int fieldCount = m_pTitle->GetFieldCount();
    // Widths not laid out yet are the grids' to fit.
    if (fieldCount <= 0 || widths.GetSize() < fieldCount || widths[0] == 0 || widths[fieldCount - 1] == 0) return;
    CClientDC dc(this);
    const int columns = fieldCount + (data->GetShowMessageField() ? 1 : 0);
    BOOL changed = FALSE;
    for (int c = 0; c < columns; ++c) {
        int width = 0;
        const int first = c < fieldCount ? m_pTitle->GetFieldID(0, c) : 0;
        const bool codeOrName = first == 1 || first == 2;
        // Without quote texts only the codes and names are measured.
        if (texts.empty() && !codeOrName) continue;
        if (c < fieldCount) {
            width = GetHeaderWidth(c, &dc);
            for (int row = 0; row < std::max(m_pTitle->GetRowCount(), 1); ++row) {
                const int field = m_pTitle->GetFieldID(row, c);
                const auto it = texts.find(field);
                if (it != texts.end()) width = std::max(width, CellTextWidth(c, field, it->second, &dc));
            }
            width += 4;
            // Codes and names come with the rows, not with the quotes: the
            // rows in view give them (an option's strike and side are at the
            // end of its code and name).
            if (codeOrName) width = std::max(width, MeasureColumn(c, &dc));
        } else {
            width = MeasureColumn(c, &dc);
        }
        if (width <= 0) continue;
        if (widths.GetSize() <= c) {
            widths.Add(static_cast<UINT>(width));
            changed = TRUE;
        } else if (static_cast<int>(widths[c]) < width) {
            widths[c] = static_cast<UINT>(width);
            changed = TRUE;
        }
    }
    if (changed) PassSettingsToGrids(TRUE);
}

BOOL CQuotePaneWnd::FitColumns(BOOL force) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle || !m_hWnd) return FALSE;
    if (force) m_bHandSized = false;
    // The fitted columns are laid out from the left.
    data->SetGridAlign(1);
    for (CQuoteGridWnd* grid : m_grids) grid->SetLayoutMode(GRID_LAYOUT_LEFT);
    CClientDC dc(this);
    CUIntArray& widths = data->GetColumnWidths();
    BOOL changed = FALSE;
    // Settings without a width for every column of the set get one for each
    // (the message column's too while it is shown).
    const INT_PTR columns = m_pTitle->GetFieldCount() + (data->GetShowMessageField() ? 1 : 0);
    while (widths.GetSize() < columns) {
        widths.Add(0);
        changed = TRUE;
    }
    for (INT_PTR c = 0; c < widths.GetSize(); ++c) {
        const int width = MeasureColumn(static_cast<int>(c), &dc);
        if (width <= 0) continue;
        if (force ? static_cast<int>(widths[c]) != width : static_cast<int>(widths[c]) < width) {
            widths[c] = static_cast<UINT>(width);
            changed = TRUE;
        }
    }
    if (changed) PassSettingsToGrids(TRUE);
    return changed;
}

void CQuotePaneWnd::OnFitColumns() {
    FitColumns(TRUE);
    // The rows held stay subscribed: only the layout follows the widths.
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, FALSE);
    EnableColumnButtons();
    FinishViewCommand(FALSE);
}

// ---- export and lists -------------------------------------------------------------------

BOOL CQuotePaneWnd::ExportToSpreadsheet(BOOL all) {
    CQuoteModeData* data = GetQuoteModeData();
    RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
    CQVTitle* title = data && titles ? titles->GetTitle(data->GetTitleListID(), FALSE) : nullptr;
    if (!title) return FALSE;
    // The fields of the set's columns, without the K bar and the warrant chart.
    CString fields;
    for (int c = 0; c < title->GetCount(); ++c) {
        QVTitleField column;
        if (!title->GetTitleField(c, &column)) continue;
        for (int fid : column.fid) {
            if (fid <= 0 || fid == 253 || fid == 126) continue;
            fields.AppendFormat("%d,", fid);
        }
    }
    if (fields.IsEmpty()) return FALSE;
    CString symbols;
    if (all) {
        for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
            if (const CString s = SymbolOfRow(r); !s.IsEmpty()) symbols += s + ",";
    } else {
        symbols = SymbolOfRow(m_nCurRow);
    }
    if (symbols.IsEmpty()) return FALSE;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return FALSE;
    if (ddeQuoteSeltitle(this, CStrUtil::LoadResourceString(47300), CStrUtil::LoadResourceString(10022), symbols,
                         fields, 1))
        return TRUE;
    CString text;
    text.Format(CStrUtil::LoadResourceString(59306).GetString(), qvexcel::LastError().c_str());
    qvShowMessageStr(m_hWnd, text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CQuotePaneWnd::OnExport(UINT id) { ExportToSpreadsheet(id == 8034); }

void CQuotePaneWnd::OnSymbolContextMenu(CWnd*, CPoint, int row, CPoint screen, int field) {
    CString symbol = SymbolOfRow(row);
    if (symbol.IsEmpty()) return;
    if (field == 208) {
        CString underlying;
        quotetable::GetUnderlyingSymbolID(GetPoolKey(symbol), underlying, false);
        if (underlying.IsEmpty()) return;
        symbol = underlying;
    } else {
        SelectDisplayRow(row);
        NotifySelection(TRUE, FALSE);
    }
    // The page shows the pane's tab while its menu is open.
    ActivateInPage();
    // The menu's row and list position: its 6118 offers the symbol there
    // (the underlying one from a column of field 208).
    m_nMenuRow = row;
    m_nMenuListIndex = m_rows[static_cast<size_t>(row)].listIndex;
    m_nMenuField = field;
    ShowSymbolMenu(symbol, screen, FALSE);
    m_nMenuListIndex = -1;
    m_nMenuRow = -1;
    m_nMenuField = -1;
}

void CQuotePaneWnd::ShowSymbolMenu(const CString& symbol, CPoint screen, BOOL waiting) {
    if (symbol.IsEmpty()) return;
    // The main frame's menu of the symbol (its pages, buy and sell), the
    // pane's items after it; without the frame the pane's items alone.
    // (an underlying of a row from the underlyings' pool)
    CStockKey* key = GetPoolKey(symbol);
    if (!key && m_underlyingPool) key = m_underlyingPool->GetPoolStockKey(symbol.GetString());
    std::unique_ptr<CMenu> frameMenu(key ? BuildSymbolMenu(key) : nullptr);
    CMenu own;
    CMenu* menu = frameMenu.get();
    if (!menu) {
        if (!own.CreatePopupMenu()) return;
        menu = &own;
    } else {
        // The symbol the frame's items act on (another window's only when
        // it is one of the pane's).
        CQuoteModeData* data = GetQuoteModeData();
        if (!waiting || GetPoolKey(symbol)) SetCurrentSymbol(key, data ? GetListID(data, 1) : nullptr, symbol);
        ActivateInPage();
    }
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu->AppendMenu(MF_STRING, 6118, CStrUtil::LoadResourceString(40031));
    // Another window's symbol (0x64a7) is only offered to a list; a row's
    // menu also edits the user list and sends the symbol.
    if (!waiting) {
        if (IsUserList()) menu->AppendMenu(MF_STRING, 8008, CStrUtil::LoadResourceString(40035));
        AppendSymbolCmdMenuItem(menu);
        // The companion program's items for a symbol seen at end of day here.
        if (key && WantsCompanionItems(key)) AppendCompanionMenuItems(menu);
    }
    // Buy and sell of the row's symbol when the current trading service
    // trades it (the frame's menu has them already).
    ITradeOrderEntry* trade = frameMenu ? nullptr : ITradeOrderEntry::OfWnd(this);
    if (trade && key) trade->AppendOrderItems(key->GetSymbolType(), key->GetSubType(), symbol, menu);
    // Another window's symbol waits for 6118; a row's is found by its list
    // position.
    if (waiting) SetMenuSymbol(symbol);
    HWND self = m_hWnd;
    m_bMenuOpen = true;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    if (!::IsWindow(self)) return;
    m_bMenuOpen = false;
    if (chosen == 6118 || chosen == 8008) {
        SendMessage(WM_COMMAND, chosen, 0);
    } else if (chosen != 0) {
        CStockKey chosenKey;
        chosenKey.Setup(symbol.GetString());
        DispatchSymbolCommand(chosen, &chosenKey);
    }
    // A menu closed without buy or sell leaves no context for a later order.
    ITradeOrderEntry::DropMenuContexts();
    m_strMenuSymbol.Empty();
}

LRESULT CQuotePaneWnd::OnOpenSymbol(WPARAM wParam, LPARAM) {
    const char* text = reinterpret_cast<const char*>(wParam);
    if (CStockKey* key = text && *text ? GetPoolKey(CString(text)) : nullptr) OnLinkOpen(key, nullptr);
    return 0;
}

LRESULT CQuotePaneWnd::OnSymbolMenuAt(WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!text || !*text) return 0;
    const CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (const int row = FindSymbolRow(CString(text)); row >= 0) {
        SelectDisplayRow(row);
        NotifySelection(TRUE, FALSE);
    } else {
        // Not a row of the pane (an alert list's symbol): the current symbol
        // when the pane holds its key.
        SelectMenuSymbol(CString(text));
    }
    ShowSymbolMenu(CString(text), screen, TRUE);
    return 0;
}

void CQuotePaneWnd::SelectMenuSymbol(const CString& text) {
    if (text.IsEmpty()) return;
    CStockKey* key = m_pool->GetPoolStockKey(text.GetString());
    if (!key) return;
    CListID list;
    if (m_pStockList) list = m_pStockList->GetActualID();
    SetCurrentSymbol(key, m_pStockList ? &list : nullptr, CString());
}

BOOL CQuotePaneWnd::OfferAddMenuSymbol() {
    if (m_strMenuSymbol.IsEmpty()) return FALSE;
    const CString waiting = m_strMenuSymbol;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CWnd* top = GetTopLevelParent();
    if (lists)
        CQVSymbolListMgr::DoSymbolAddUI(lists, g_pStockMgr->GetSymbolTableMgr(), top ? top->m_hWnd : m_hWnd, waiting,
                                        nullptr);
    m_strMenuSymbol.Empty();
    return TRUE;
}

void CQuotePaneWnd::OnAddToList() { AddSymbolCommand(FALSE); }

void CQuotePaneWnd::OnAddFrameSymbol() { AddSymbolCommand(TRUE); }

BOOL CQuotePaneWnd::SelectedColumnShowsField(int field) {
    CQuoteGridWnd* grid = GetGrid(m_nCurGrid);
    const int column = grid ? grid->GetSelectedColumn() : -1;
    if (!m_pTitle || column < 0 || column >= m_pTitle->GetFieldCount()) return FALSE;
    for (int row = 0; row < 3; ++row)
        if (m_pTitle->GetFieldID(row, column) == field) return TRUE;
    return FALSE;
}

BOOL CQuotePaneWnd::HasSelectedColumn() {
    CQuoteGridWnd* grid = GetGrid(m_nCurGrid);
    const int column = grid ? grid->GetSelectedColumn() : -1;
    return m_pTitle && column >= 0 && column < m_pTitle->GetFieldCount();
}

CString CQuotePaneWnd::SymbolToOffer() {
    const int size = m_pStockList ? m_pStockList->GetCount() : 0;
    // The open symbol menu's list position names the row; else the
    // selected row. A position past the list is kept and not used.
    const bool fromMenu = m_nMenuListIndex >= 0 && m_nMenuListIndex < size;
    CString symbol = SymbolOfRow(m_nCurRow);
    if (fromMenu) m_pStockList->GetSymbolIdString(m_nMenuListIndex, symbol, FALSE);
    if (m_nMenuListIndex < size) m_nMenuListIndex = -1;
    CStockKey* check = GetPoolKey(symbol);
    CString underlying;
    bool underlyingColumn = false;
    if (fromMenu || HasSelectedColumn()) {
        // A row without a quote key is offered as it stands.
        if (!check) return symbol;
        underlyingColumn = fromMenu ? m_nMenuField == 208 : SelectedColumnShowsField(208) != FALSE;
        if (underlyingColumn) {
            check = GetUnderlyingKeyOf(symbol);
            quotetable::GetUnderlyingSymbolID(GetPoolKey(symbol), underlying, false);
        }
    }
    // A symbol whose quote has not come is not offered.
    if (check && !check->IsQuoteValid()) return CString();
    // The menu of an underlying's link offers the underlying.
    return fromMenu && underlyingColumn ? underlying : symbol;
}

void CQuotePaneWnd::AddSymbolCommand(BOOL frameSymbol) {
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    // A symbol of the last symbol menu waits to be added.
    if (OfferAddMenuSymbol()) return;
    if (frameSymbol && IsUserList()) {
        // The main frame's typed symbol goes straight into this list.
        auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
        const CString text = frame ? frame->GetSymbolBoxText() : CString();
        if (!text.IsEmpty()) {
            CString symbol;
            if (frame->ResolveSymbolText(text, symbol) && !symbol.Trim().IsEmpty()) InsertSymbol(symbol, TRUE);
            SaveEditedList();
            return;
        }
    }
    if (m_rows.empty() || !m_pStockList || m_pStockList->GetCount() == 0) {
        SaveEditedList();
        return;
    }
    if (SymbolOfRow(m_nCurRow).IsEmpty()) return;
    const CString symbol = SymbolToOffer();
    SaveEditedList();
    if (!lists || symbol.IsEmpty()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    CQVSymbolListMgr::DoSymbolAddUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, symbol, nullptr);
}

void CQuotePaneWnd::OnRestorePages() { PostPageCommand(); }

BOOL CQuotePaneWnd::CanOpenSettings(BOOL proposed) { return proposed && GetQuoteModeData() && m_pTitle; }

void CQuotePaneWnd::OnSettings() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    CQuoteModeSheet sheet(this);
    sheet.GetRecord().CopyFrom(*data);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK || !::IsWindow(m_hWnd))
        return;
    sheet.GetRecord().SyncAlertLists();
    if (!ApplyModeDataChange(data, &sheet.GetRecord()))
        return;
    QVSCall("", -1, 4, "ListCntChange");
    // The widths are fitted again on the automatic-width timer (while the
    // automatic widths are on; widths set by hand stay).
    m_bAutoWidthDue = true;
    LoadGroupNames();
    FillGroupCombo();
    FillListCombo();
    Invalidate(FALSE);
}

// ---- editing the user's list ------------------------------------------------------------

BOOL CQuotePaneWnd::IsUserList() {
    CQuoteModeData* data = GetQuoteModeData();
    CListID* list = data ? GetListID(data, 1) : nullptr;
    return list && list->GetType() == LISTTYPE_USER && m_pStockList;
}

void CQuotePaneWnd::GetMoveLimits(BOOL& atTop, BOOL& atBottom) const {
    int first = -1, last = -1;
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        if (!SymbolOfRow(r).IsEmpty()) {
            if (first < 0) first = r;
            last = r;
        }
    atTop = m_nCurRow <= first;
    atBottom = m_nCurRow >= last;
}

void CQuotePaneWnd::ReportCurrent(CString& current, BOOL& atTop, BOOL& atBottom) {
    current = SymbolOfRow(m_nCurRow);
    GetMoveLimits(atTop, atBottom);
}

void CQuotePaneWnd::AfterListEdit(const CString& select) {
    // A sorted list stays sorted.
    RebuildRows(FALSE);
    m_nRowCount = static_cast<int>(m_rows.size());
    int row = FindSymbolRow(select);
    if (row < 0) row = std::min(m_nCurRow, GetLastRow());
    while (row >= 0 && row <= GetLastRow() && SymbolOfRow(row).IsEmpty()) ++row;
    if (row > GetLastRow()) row = -1;
    m_nCurRow = -1;
    m_nTopRow = ClampScreenStart(m_nTopRow);
    if (row >= 0) SelectDisplayRow(row);
    else UpdateGrids();
    RequestWindow(m_nTopRow, FALSE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, FALSE);
    NotifySelection(TRUE, TRUE);
}

void CQuotePaneWnd::SelectPrevRow(CString& current, BOOL& atTop, BOOL& atBottom) {
    SendMessage(WM_KEYDOWN, VK_UP, 1);
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::SelectNextRow(CString& current, BOOL& atTop, BOOL& atBottom) {
    SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::DeleteCurrentSymbol(CString& current, BOOL& atTop, BOOL& atBottom) {
    const CString symbol = SymbolOfRow(m_nCurRow);
    if (IsUserList() && !symbol.IsEmpty()) {
        const QuoteRowEntry row = m_rows[static_cast<size_t>(m_nCurRow)];
        CListID* list = GetListID(GetQuoteModeData(), 1);
        if (m_pStockList->DeleteSymbol(list->GetID(), row.rowId, row.listIndex)) {
            // The row after it takes the selection (the one before at the end).
            CString next = SymbolOfRow(m_nCurRow + 1);
            if (next.IsEmpty())
                for (int r = m_nCurRow - 1; r >= 0 && next.IsEmpty(); --r) next = SymbolOfRow(r);
            AfterListEdit(next);
        }
    }
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::MoveSymbol(int step, CString& current, BOOL& atTop, BOOL& atBottom) {
    // The nearest symbol row at the selection or beyond it in the direction
    // of the move (the selection may rest on a heading row).
    int from = m_nCurRow;
    while (from >= 0 && from <= GetLastRow() && SymbolOfRow(from).IsEmpty()) from += step;
    const CString symbol = from >= 0 && from <= GetLastRow() ? SymbolOfRow(from) : CString();
    if (IsUserList() && !symbol.IsEmpty() && m_rows.size() >= 2) {
        int other = from + step;
        while (other >= 0 && other <= GetLastRow() && SymbolOfRow(other).IsEmpty()) other += step;
        if (other >= 0 && other <= GetLastRow()) {
            const QuoteRowEntry a = m_rows[static_cast<size_t>(from)];
            const QuoteRowEntry b = m_rows[static_cast<size_t>(other)];
            CListID* list = GetListID(GetQuoteModeData(), 1);
            if (m_pStockList->SwapSymbols(list->GetID(), a.rowId, b.rowId, a.listIndex, b.listIndex))
                AfterListEdit(symbol);
        }
    }
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::MoveCurrentSymbolUp(CString& current, BOOL& atTop, BOOL& atBottom) {
    MoveSymbol(-1, current, atTop, atBottom);
}

void CQuotePaneWnd::MoveCurrentSymbolDown(CString& current, BOOL& atTop, BOOL& atBottom) {
    MoveSymbol(1, current, atTop, atBottom);
}

BOOL CQuotePaneWnd::RefuseListedSymbol(const CString& symbol) {
    const int row = FindSymbolRow(symbol);
    if (row < 0) return FALSE;
    SelectDisplayRow(row);
    NotifySelection(TRUE, TRUE);
    qvShowMessageStr(m_hWnd, CStrUtil::LoadResourceString(35074), MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CQuotePaneWnd::InsertSymbol(const CString& symbol, BOOL before) {
    if (!IsUserList() || symbol.IsEmpty() || RefuseListedSymbol(symbol)) return;
    CListID* list = GetListID(GetQuoteModeData(), 1);
    BOOL done = FALSE;
    const int held = m_pStockList->GetCount();
    const CString current = SymbolOfRow(m_nCurRow);
    if (held == 0 || current.IsEmpty()) {
        done = m_pStockList->InsertSymbol(list->GetID(), 0, 0, symbol, TRUE);
    } else {
        const QuoteRowEntry row = m_rows[static_cast<size_t>(m_nCurRow)];
        done = m_pStockList->InsertSymbol(list->GetID(), row.rowId, row.listIndex, symbol, before);
    }
    // A symbol put after the only one of a list leaves the selection where it was.
    if (done) AfterListEdit(!before && held < 2 && !current.IsEmpty() ? current : symbol);
}

void CQuotePaneWnd::InsertSymbolAtCurrent(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) {
    InsertSymbol(symbol, TRUE);
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::InsertSymbolAfterCurrent(const CString& symbol, CString& current, BOOL& atTop,
                                             BOOL& atBottom) {
    InsertSymbol(symbol, FALSE);
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::ReplaceCurrentSymbol(const CString& symbol, CString& current, BOOL& atTop, BOOL& atBottom) {
    const CString old = SymbolOfRow(m_nCurRow);
    if (IsUserList() && !old.IsEmpty() && !symbol.IsEmpty() && !RefuseListedSymbol(symbol)) {
        const QuoteRowEntry row = m_rows[static_cast<size_t>(m_nCurRow)];
        CListID* list = GetListID(GetQuoteModeData(), 1);
        if (m_pStockList->ReplaceSymbol(list->GetID(), row.rowId, row.listIndex, symbol)) {
            RenameSortRank(old, symbol);
            StopAutoSort();
            AfterListEdit(symbol);
        }
    }
    ReportCurrent(current, atTop, atBottom);
}

void CQuotePaneWnd::SaveEditedList() {
    if (m_pStockList) m_pStockList->SaveSymbolList();
    TellListsChanged();
}

void CQuotePaneWnd::OnEditList() {
    HWND self = m_hWnd;
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !IsUserList()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    if (data->GetCycleMode()) {
        // No page turns while the user is asked.
        KillTimer(kCycleTimer);
        const int answer =
            qvShowMessageStr(m_hWnd, CStrUtil::LoadResourceString(40042), MB_YESNO | MB_ICONQUESTION);
        if (!::IsWindow(self)) return;
        if (answer != IDYES) {
            // Paging goes on.
            if (m_nCycleSeconds > 0) SetTimer(kCycleTimer, static_cast<UINT>(m_nCycleSeconds) * 1000, nullptr);
            return;
        }
        // Paging ends as by its command.
        SetAutoPaging(FALSE);
    }
    if (m_nCurRow < 0 || SymbolOfRow(m_nCurRow).IsEmpty()) {
        for (int r = m_nTopRow; r <= GetLastRow(); ++r)
            if (!SymbolOfRow(r).IsEmpty()) {
                m_nCurRow = r;
                break;
            }
    }
    if (m_nCurRow >= 0) SelectDisplayRow(m_nCurRow);
    CString current;
    BOOL atTop = TRUE, atBottom = TRUE;
    ReportCurrent(current, atTop, atBottom);
    CSymbolOrderDlg dialog(current, atTop, atBottom, this);
    qvDoModal(&dialog, 0, 1, 0);
    SaveEditedList();
}

void CQuotePaneWnd::OnDeleteKey() {
    if (!IsUserList() || SymbolOfRow(m_nCurRow).IsEmpty()) return;
    // A selection scrolled out of view is brought back first: the user sees
    // which symbol goes.
    if (m_nCurGrid < 0) SelectDisplayRow(m_nCurRow);
    CString current;
    BOOL atTop = FALSE, atBottom = FALSE;
    DeleteCurrentSymbol(current, atTop, atBottom);
    SaveEditedList();
}
