// The sector pane: children, group and subscriptions, order, layout,
// painting and printing.
#include "panes/sector/sectorpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "panes/sector/sectormodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a sector group into ids, subscribes them in a quote pool, keeps a stock list of those the
// pool knows, and shows them as a member list, bar chart, index windows and scatter chart. Rows
// pass through m_order, which maps a display row to a list index, so a sort leaves m_list and
// m_sectorNames as they are. InitialUpdate loads the data, then the order, then the views, as each
// is sized by the one before. SetSubscribed pauses and resumes the data. Settings are fetched
// through GetSettings at the time of use and may be null.
CQVLog g_log("CSectorPaneWnd");

constexpr int kBack = 20;
constexpr int kTitleText = 21;

// Black stands in when the window has no colour set, so painting can go on without one.
COLORREF Colour(CWnd* wnd, int entry)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

} // namespace

// ---- the value-type tab strip ----

CSectorModeData* CSectorTabCtrl::GetSettings() const
{
    // The strip keeps no settings itself. A parent of another class, or mode data of another type,
    // gives null, which SelectTypeTab tests for.
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    return pane ? dynamic_cast<CSectorModeData*>(pane->GetModeData(9)) : nullptr;
}

void CSectorTabCtrl::ApplyScheme() { ApplyTabStripScheme(*this, GetParent()); }

// A non-zero national index leaves a single tab and hides the rotate button; zero gives three
// tabs, labelled from the string ids 40311 to 40313.
void CSectorTabCtrl::FillTabs(int nationalIndex)
{
    RemoveAllTabs();
    const int count = nationalIndex ? 1 : 3;
    for (int i = 0; i < count; ++i)
        InsertTab(i, CStrUtil::LoadResourceString(40311 + static_cast<UINT>(i)), 1);
    ShowRotateButton(nationalIndex ? FALSE : TRUE);
    // The old tabs and their selection are gone, so the current one is set again from the
    // settings.
    SelectTypeTab();
}

void CSectorTabCtrl::SelectTypeTab()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Types count from 1 and tabs from 0, so type 3 selects tab 2. With a single tab, types 2 and
    // 3 fall outside the range and the selection stays as it is.
    const int tab = settings->GetType() - 1;
    if (tab >= 0 && tab < GetTabCount())
        SetCurSel(tab, FALSE);
}

// ---- the pane ----

IMPLEMENT_DYNCREATE(CSectorPaneWnd, CPaneWnd)

CSectorPaneWnd::CSectorPaneWnd() = default;

// Gives back the reference to the list that CreateStockList handed out in LoadSectorGroup.
CSectorPaneWnd::~CSectorPaneWnd()
{
    if (m_list)
        m_list->Release();
    m_list = nullptr;
}

BOOL CSectorPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // DrawBackground fills the whole client area; clipping the children keeps that fill off them.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

CSectorModeData* CSectorPaneWnd::GetSettings() const { return dynamic_cast<CSectorModeData*>(GetModeData(9)); }

// The children start with empty rectangles, as RecalcLayout places them later. Returning -1 makes
// Windows give up creating the pane.
int CSectorPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    const CRect none(0, 0, 0, 0);
    if (!m_barChart.Create(this, none, kChartId))
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, none, this, kTabId))
        return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!m_idxInfoFI.Create(nullptr, nullptr, style, none, this, kIdxInfoFIId))
        return -1;
    if (!m_idxInfo.Create(nullptr, nullptr, style, none, this, kIdxInfoId))
        return -1;
    if (!m_scatter.Create(nullptr, nullptr, style, none, this, kScatterId))
        return -1;
    // Failure is -1 here, whereas the other children's Create calls return zero.
    if (m_memberList.Create(this, none, kListId) == -1)
        return -1;
    return 0;
}

// Timer and subscriptions are dropped before the base class handles the destruction. The zeroed
// handle tells LoadSectorGroup to add a quote list rather than update one that was removed.
void CSectorPaneWnd::OnDestroy()
{
    KillTimer(kRotationTimer);
    if (m_sectorHandle)
        m_sectorPool.RemoveQuoteListWithData(m_sectorHandle);
    m_sectorHandle = 0;
    m_benchmarkPool.ClearPoolStockKey();
    // These pointers came from the pool just cleared, so they go with its keys.
    m_benchmarks[0] = m_benchmarks[1] = nullptr;
    CPaneWnd::OnDestroy();
}

// The block under IsReady sets up data and order for a pane that is not ready yet; the rest
// applies the display settings on each call.
void CSectorPaneWnd::InitialUpdate()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Read before the views are reset and applied by SetTopRow once the rows exist.
    const int start = static_cast<int>(settings->GetScreenStart(0));
    if (!IsReady()) {
        // The tables are needed to resolve the group, the pools must be initialised before
        // anything is subscribed, and the order takes its size from the loaded list.
        BuildGroupTables();
        m_benchmarkPool.Init("SectorPane");
        m_sectorPool.Init("SectorPane");
        StartSectorData();
        ResetSectorOrder();
        ResetViews();
        m_barChart.Refresh();
    }
    m_tabs.FillTabs(settings->GetNationalIndex());
    m_tabs.ApplyScheme();
    m_memberList.SetFixedColumns();
    m_memberList.UpdateTextHeight();
    m_memberList.LoadCycleSettings();
    m_scatter.Init();
    m_showScatter = settings->GetShowScatter() ? 1 : 0;
    m_scatter.Reload(m_showScatter ? TRUE : FALSE);
    m_showIdxInfo = settings->GetShowIdxInfo() ? 1 : 0;
    m_memberList.SetTopRow(start);
    if (CFontRef* font = settings->GetFont(0))
        m_tabs.SetTabFont(font->GetFont(), FALSE);
    // Direction 0 means unsorted; it changes below only if both a sort type and a column of 0 or
    // more are stored.
    m_order.SetDirection(0);
    if (settings->GetSortType() != 0 && settings->GetSortColumn() >= 0) {
        m_order.SetDirection(settings->GetSortType());
        m_order.SetColumn(settings->GetSortColumn());
        m_memberList.SetSortColumn(settings->GetSortColumn());
        SortSectors(settings->GetSortColumn());
        m_memberList.RefreshAll(TRUE);
    }
    // Comes after the sort, which may have moved the active sector to another row.
    m_memberList.SelectSymbol(settings->GetActiveSymbolID(0));
    ApplyIdxInfoSettings();
    // The ratios must be loaded before RecalcLayout turns them into pixels.
    LoadSplitRatios();
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    m_memberList.LayoutScrollBar();
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
    Invalidate();
    m_tabs.SetTabRotate(settings->GetChartRotate());
    CPaneWnd::InitialUpdate();
}

// ---- the group ----

void CSectorPaneWnd::BuildGroupTables()
{
    const CArray<CStringArray>* records = CStockKey::GetInfoArray(INFO_SECTORS);
    if (records)
        m_tables.Build(*records);
    else
        m_tables.Build(CArray<CStringArray>());
}

// Separates ids without a trailing comma: A and B give "A,B", and an empty vector gives an empty
// string.
CString CSectorPaneWnd::JoinIds(const std::vector<CString>& ids) const
{
    CString text;
    for (const CString& id : ids) {
        if (!text.IsEmpty())
            text += ",";
        text += id;
    }
    return text;
}

// FALSE means no settings, an unresolved group or no stock list. An empty group, or one whose
// sectors are all unknown, returns TRUE with m_list null, which GetSectorCount reports as 0.
BOOL CSectorPaneWnd::LoadSectorGroup()
{
    CSectorModeData* settings = GetSettings();
    // The previous group's ids, list and names go first, so an early return leaves no old rows
    // behind.
    m_sectorIds.clear();
    if (m_list)
        m_list->Release();
    m_list = nullptr;
    m_market.Empty();
    m_sectorNames.clear();
    if (!settings)
        return FALSE;
    std::vector<CString> sectors;
    if (!sector::ResolveGroup(m_tables, *settings, sectors, m_title))
        return FALSE;
    if (sectors.empty())
        return TRUE;
    m_sectorIds = sectors;
    const CString text = JoinIds(m_sectorIds);
    // One handle serves all groups: the first load adds the quote list and later ones replace its
    // ids, also after StopSectorData has emptied it.
    if (m_sectorHandle)
        m_sectorPool.UpdateQuoteListWithData(m_sectorHandle, text, true, false);
    else
        m_sectorHandle = m_sectorPool.AddQuoteListWithData(text, true, false, true);
    // Sectors the quote service does not know are left out.
    std::erase_if(m_sectorIds, [&](const CString& id) { return m_sectorPool.GetPoolStockKey(id.GetString()) == nullptr; });
    if (m_sectorIds.empty())
        return TRUE;
    // Joined again because unknown ids may have been erased since; the stock list must hold just
    // those with a pool key.
    CListID listId(LISTTYPE_ADHOC, JoinIds(m_sectorIds));
    if (!g_pStockMgr || !g_pStockMgr->CreateStockList(&listId, &m_list, FALSE) || !m_list) {
        g_log.Write(QVLOG_WARN, "CSectorPaneWnd::LoadSectorGroup: no stock list for group %s",
                    settings->GetGroupSubIdx().GetString());
        m_list = nullptr;
        return FALSE;
    }
    m_list->BuildIdTable();
    // The first sector's market stands for the whole group.
    if (CStockKey* first = m_sectorPool.GetPoolStockKey(m_sectorIds.front().GetString()))
        m_market = first->GetSubExchange();
    LoadSectorNames();
    return TRUE;
}

// Walks m_list rather than m_sectorIds, so that names share the list index GetSectorName looks
// them up by. A sector without a name shows its id.
void CSectorPaneWnd::LoadSectorNames()
{
    m_sectorNames.clear();
    if (!m_list)
        return;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        CString id;
        m_list->GetSymbolIdString(i, id, FALSE);
        const CString name = m_tables.GetSectorName(id);
        m_sectorNames.push_back(name.IsEmpty() ? id : name);
    }
}

// Group 1 takes one index chosen by market, group 2 takes two, group 3 one, and group 4 none but
// sets m_noBenchmark. Other groups leave both slots null and the flag 0.
void CSectorPaneWnd::SubscribeBenchmarks()
{
    CSectorModeData* settings = GetSettings();
    m_benchmarkPool.ClearPoolStockKey();
    m_benchmarks[0] = m_benchmarks[1] = nullptr;
    m_noBenchmark = 0;
    if (!settings)
        return;
    const CString group = settings->GetGroupIdx();
    // A group may name two ids at most, since m_benchmarks is cleared and read through slots 0 and
    // 1.
    std::vector<const char*> ids;
    if (group.CompareNoCase("1") == 0) {
        // The market code of the group's first sector: listed or over the counter.
        const char first = m_market.IsEmpty() ? 0 : static_cast<char>(std::toupper(m_market[0]));
        if (first == 'T')
            ids = {"TSE.TW"};
        else if (first == 'O')
            ids = {"OTC.TW"};
    } else if (group.CompareNoCase("2") == 0) {
        ids = {"000001.SH", "399106.SZ"};
    } else if (group.CompareNoCase("3") == 0) {
        ids = {"HSI.HK"};
    } else if (group.CompareNoCase("4") == 0) {
        m_noBenchmark = 1;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // A pair is taken whole or not at all: if the second id fails, the first slot is cleared
        // too.
        if (!m_benchmarkPool.AddPoolStockKey(ids[i], false, true, true)) {
            m_benchmarks[0] = m_benchmarks[1] = nullptr;
            return;
        }
        m_benchmarks[i] = m_benchmarkPool.GetPoolStockKey(ids[i]);
    }
    for (CStockKey* key : m_benchmarks)
        if (key) {
            key->UpdateQuote();
            key->UpdateTick(1, 0, 0);
        }
}

void CSectorPaneWnd::StartSectorData()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // The setting counts seconds. Anything below 1 is raised to 1, so 0 gives a timer of 1000 ms
    // instead of one firing as fast as it can.
    SetTimer(kRotationTimer, static_cast<UINT>(std::max(settings->GetChartCycleTime(), 1)) * 1000, nullptr);
    // Must precede SubscribeBenchmarks, which reads the m_market set here.
    LoadSectorGroup();
    SubscribeBenchmarks();
}

// Pauses without tearing down: the quote list is emptied but keeps its handle, and m_list, the
// names and the order stay, so the pane still has its rows.
void CSectorPaneWnd::StopSectorData()
{
    KillTimer(kRotationTimer);
    m_benchmarkPool.ClearPoolStockKey();
    m_benchmarks[0] = m_benchmarks[1] = nullptr;
    if (m_sectorHandle)
        m_sectorPool.UpdateQuoteListWithData(m_sectorHandle, "", true, false);
}

void CSectorPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    // A pane that is not ready has no data to stop, and InitialUpdate starts it by itself.
    if (!IsReady())
        return;
    if (!subscribed) {
        StopSectorData();
        if (m_showIdxInfo) {
            m_idxInfoFI.SetLive(FALSE);
            m_idxInfo.SetLive(FALSE);
        }
        return;
    }
    // Reloads the group, which releases m_list and creates a new one even if the group is the
    // same; no pointer to the old list may be kept across this call.
    StartSectorData();
    if (m_showIdxInfo) {
        m_idxInfoFI.SetLive(TRUE);
        m_idxInfo.SetLive(TRUE);
    }
    // The group may have changed meanwhile: its order and rows start over.
    if (static_cast<int>(m_order.GetItems().size()) != GetSectorCount()) {
        // With a different count, the old order would have rows without a sector or sectors
        // without a row.
        ResetSectorOrder();
        ResetViews();
        UpdateActiveSector();
    }
    m_memberList.RefreshAll(TRUE);
    m_barChart.Refresh();
    RepaintViews();
}

// ---- what the children ask ----

int CSectorPaneWnd::GetSectorCount() const { return m_list ? m_list->GetCount() : 0; }

// Display row to list index. A row outside the list gives -1, and so does any row while m_list is
// null, as the count is then 0.
int CSectorPaneWnd::GetListIndex(int display) const
{
    if (display < 0 || display >= GetSectorCount())
        return -1;
    return m_order.GetListIndex(display);
}

// The inverse of GetListIndex, by linear search: if the rows hold list indices 2, 0 and 1, list
// index 0 gives row 1. A result of -1 may be passed on to GetSectorKey, which answers null.
int CSectorPaneWnd::FindDisplayIndex(int listIndex) const
{
    if (listIndex < 0 || listIndex >= GetSectorCount())
        return -1;
    const auto& items = m_order.GetItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].listIndex == listIndex)
            return static_cast<int>(i);
    return -1;
}

CStockKey* CSectorPaneWnd::GetSectorKey(int display) const
{
    const int index = GetListIndex(display);
    if (index < 0 || !m_list)
        return nullptr;
    CString id;
    m_list->GetSymbolIdString(index, id, FALSE);
    return m_sectorPool.GetPoolStockKey(id.GetString());
}

// TRUE says only that a list exists; a row outside it, such as -1, gives TRUE with an empty id.
BOOL CSectorPaneWnd::GetSectorID(int display, CString& id) const
{
    id.Empty();
    if (!m_list)
        return FALSE;
    const int index = GetListIndex(display);
    if (index >= 0)
        m_list->GetSymbolIdString(index, id, FALSE);
    return TRUE;
}

CString CSectorPaneWnd::GetSectorName(int display) const
{
    const int index = GetListIndex(display);
    if (index < 0 || index >= static_cast<int>(m_sectorNames.size()))
        return CString();
    return m_sectorNames[static_cast<size_t>(index)];
}

CStockKey* CSectorPaneWnd::GetBenchmarkKey(int i) const { return i == 0 || i == 1 ? m_benchmarks[i] : nullptr; }

// Kind 1 is the sector selected in the member list, kind 2 the key selected in the upper index
// window, or null before that window exists.
CStockKey* CSectorPaneWnd::GetIndexKeyFor(int kind) const
{
    if (kind == 1)
        return GetSectorKey(m_memberList.GetSelectedRow());
    if (kind == 2)
        return m_idxInfoFI.GetSafeHwnd() ? m_idxInfoFI.GetSelectedKey() : nullptr;
    return nullptr;
}

// Ids are compared without case. An already active sector is not announced again, but the list's
// selection is synchronised either way.
void CSectorPaneWnd::SelectSector(const CString& id)
{
    CSectorModeData* settings = GetSettings();
    if (settings && id.CompareNoCase(settings->GetActiveSymbolID(0)) != 0) {
        settings->SetActiveSymbolID(0, id);
        UpdateActiveSector();
    }
    m_memberList.SyncSelection();
}

// A row outside the list stores an empty id, which clears the active sector.
void CSectorPaneWnd::SetActiveSectorIndex(int display)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    CString id;
    GetSectorID(display, id);
    settings->SetActiveSymbolID(0, id);
    NotifyActiveSectorChanged();
    SetPageModified(2, 0, 0);
}

void CSectorPaneWnd::UpdateActiveSector()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    m_memberList.SelectSymbol(settings->GetActiveSymbolID(0));
    // The selection may have told the column already.
    if (settings->GetActiveSymbolID(0).CompareNoCase(m_notifiedSector) != 0)
        NotifyActiveSectorChanged();
}

void CSectorPaneWnd::NotifyActiveSectorChanged()
{
    CSectorModeData* settings = GetSettings();
    // Noted before the windows reload, so an UpdateActiveSector call for the same sector meanwhile
    // does not notify a second time.
    m_notifiedSector = settings ? settings->GetActiveSymbolID(0) : CString();
    if (m_showIdxInfo) {
        m_idxInfoFI.Reload();
        m_idxInfo.Reload();
    }
    if (m_showScatter)
        m_scatter.RebuildMembers();
}

// ---- order ----

void CSectorPaneWnd::ResetSectorOrder()
{
    // Saved and set again around Reset, so a new group keeps the sort column.
    const int column = m_order.GetColumn();
    m_order.Reset(GetSectorCount());
    m_order.SetColumn(column);
}

// Fills each order item with a name or number, then has m_order sort them. Column 0 goes by name,
// 1 to 5 by a quote field, 6 by share, and 7 and 8 by arrays the member list holds; column 9
// follows the value type.
void CSectorPaneWnd::SortSectors(int column)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Values are read at each sector's current display row, before the sort.
    std::vector<double> byList(static_cast<size_t>(GetSectorCount()), 0.0);
    // A missing quote value keeps its own (most negative) value: it sorts
    // after every real one in the descending direction.
    auto field = [&](int listIndex, int fid) -> double {
        // Goes from list index to display row and back through m_order, so the items must stay in
        // place until Sort.
        const int display = FindDisplayIndex(listIndex);
        CStockKey* key = GetSectorKey(display);
        // A sector without a key is treated like one whose field is missing.
        return key ? static_cast<double>(key->GetField(fid)) : static_cast<double>(QV_MISSING);
    };
    // Each sector's percentage of the total: 30, 60 and a missing value add up to 90 and give
    // 33.3, 66.7 and 0.
    auto share = [&]() {
        double sum = 0;
        std::vector<double> values(byList.size(), 0.0);
        for (size_t i = 0; i < values.size(); ++i) {
            CStockKey* key = GetSectorKey(FindDisplayIndex(static_cast<int>(i)));
            const int v = key ? key->GetField(52) : QV_MISSING;
            // Counted as 0 so that a missing value's large negative number cannot swamp the sum.
            values[i] = v == QV_MISSING || v < -10000 ? 0.0 : v;
            sum += values[i];
        }
        // With a sum of 0 the values stay undivided, which avoids dividing by zero.
        if (sum != 0)
            for (double& v : values)
                v = v / sum * 100;
        return values;
    };
    // The list is asked by display row, while the result is stored by list index, the way the
    // items are filled.
    auto listValue = [&](int array) {
        std::vector<double> values(byList.size(), 0.0);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = m_memberList.GetColumnValue(array, FindDisplayIndex(static_cast<int>(i)));
        return values;
    };
    // Indexed by column, so column 3 reads field 78. Entry 0 is a filler, as column 0 sorts by
    // name.
    static const int kFields[] = {0, 47, 48, 78, 79, 52};
    int effective = column;
    // Type 2, for example, makes column 9 sort as column 6, the share. An unknown type gives -1,
    // for which no values are filled.
    if (column == 9)
        effective = settings->GetType() == 1 ? 4 : settings->GetType() == 2 ? 6 : settings->GetType() == 3 ? 8 : -1;
    if (effective == 0) {
        m_order.Fill([&](CSectorOrder::Item& item) {
            CStockKey* key = GetSectorKey(FindDisplayIndex(item.listIndex));
            item.name = key ? key->GetName() : CString();
        });
    } else if (effective >= 1 && effective <= 5) {
        m_order.Fill([&](CSectorOrder::Item& item) { item.value = field(item.listIndex, kFields[effective]); });
    } else if (effective == 6 || effective == 7 || effective == 8) {
        // Worked out once before Fill, since a share needs the total over all sectors.
        const std::vector<double> values = effective == 6 ? share() : listValue(effective == 7 ? 1 : 2);
        m_order.Fill([&](CSectorOrder::Item& item) {
            item.value = values[static_cast<size_t>(item.listIndex)];
        });
    }
    // The argument matches the member just filled: 0 for names, 1 for values.
    m_order.Sort(effective == 0 ? 0 : 1);
}

void CSectorPaneWnd::SortByColumn(int column)
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    if (column != m_order.GetColumn()) {
        // A new column starts from list order.
        m_order.Reset(GetSectorCount());
        // The rows have moved, and for columns 7 and 8 SortSectors reads values back from the list
        // by display row, so the list is refreshed before the sort.
        m_memberList.FillField177Column();
        m_memberList.RefreshAll(TRUE);
        m_barChart.Refresh();
    }
    // A zero result skips the sort, but the views are still refreshed below, as the column or
    // direction may have changed.
    const BOOL sorted = m_order.OnHeaderClick(column, *settings);
    m_memberList.SetSortColumn(m_order.GetColumn());
    if (sorted)
        SortSectors(column);
    // Filled once more because the sort has moved the rows.
    m_memberList.FillField177Column();
    m_memberList.RefreshAll(TRUE);
    m_barChart.Refresh();
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
}

// ---- views ----

void CSectorPaneWnd::ResetViews()
{
    // The row count goes first, as the refreshes and the column fill work on those rows.
    m_memberList.SetRowCount(GetSectorCount());
    m_memberList.RefreshAll(TRUE);
    m_memberList.FillField177Column();
    m_memberList.RefreshAll(FALSE);
    // Passes -1 while the direction is 0, even if m_order still remembers a column.
    m_memberList.SetSortColumn(m_order.GetDirection() ? m_order.GetColumn() : -1);
    m_memberList.UpdateScrollInfo();
    m_memberList.LayoutScrollBar();
    m_barChart.Reset();
}

// While the page split is busy the repaint is only noted as pending, and HoldRepaint makes up for
// it on release.
void CSectorPaneWnd::RepaintViews()
{
    if (IsPageSplitBusy()) {
        SetRepaintPending(TRUE);
        return;
    }
    m_memberList.Invalidate(FALSE);
    m_barChart.Invalidate(FALSE);
}

void CSectorPaneWnd::HoldRepaint(BOOL hold)
{
    // Read before the base class call, which may change the flag.
    const BOOL pending = IsRepaintPending();
    CPaneWnd::HoldRepaint(hold);
    if (!hold && pending) {
        m_memberList.Invalidate(FALSE);
        m_barChart.Invalidate(FALSE);
        Invalidate();
    }
}

// ---- layout ----

int CSectorPaneWnd::GetTitleHeight() const
{
    // One and a half text heights in whole pixels: 15 gives 7 + 15 = 22. A hidden title gives 0,
    // so the layout can subtract the result without asking.
    CSectorModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle())
        return 0;
    CFontRef* larger = settings->GetLargerFont(0);
    if (!larger || !GetSafeHwnd())
        return 0;
    CClientDC dc(const_cast<CSectorPaneWnd*>(this));
    const int height = larger->CalcTextSize(&dc, CString("國")).cy;
    return height / 2 + height;
}

// Runs at the end of RecalcLayout, when the list has its new size, and sets the columns up from
// nothing.
void CSectorPaneWnd::RebuildListColumns()
{
    m_memberList.RemoveAllColumns();
    m_memberList.SetupColumns();
    m_memberList.SetFixedColumns();
    m_memberList.LayoutScrollBar();
    m_memberList.RefreshLayout();
}

// Also empty for a splitter that is not in use, as RecalcLayout clears all the rectangles first.
CRect CSectorPaneWnd::GetSplitterRect(int i) const
{
    return i >= 0 && i < kSplitterCount ? m_splitRect[i] : CRect();
}

void CSectorPaneWnd::LoadSplitRatios()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Pairs (position + 1, extent + 2 or the client width): the left
    // column's width of the client width, the upper index window's height of
    // both windows', both windows' height of the column's.
    const CUIntArray& stored = settings->GetSeparateRate();
    // A missing pair, or a position not strictly inside its extent, leaves the ratio as it was.
    // For pair 1, a stored 201 and 402 become 200 / 400 = 0.5.
    auto ratio = [&](int pair, int posBias, int extentBias, double& out) {
        const int at = pair * 2;
        if (stored.GetSize() < at + 2)
            return;
        // Converted to double before the bias is taken off: a stored 0 becomes -1 and is rejected,
        // whereas unsigned arithmetic would wrap to a huge number.
        const double pos = static_cast<double>(stored[at]) - posBias;
        const double extent = static_cast<double>(stored[at + 1]) - extentBias;
        if (extent > 0 && pos > 0 && pos < extent)
            out = pos / extent;
    };
    ratio(0, 1, 0, m_ratio[0]);
    ratio(1, 1, 2, m_ratio[1]);
    ratio(2, 1, 2, m_ratio[2]);
}

void CSectorPaneWnd::SaveSplitRatios()
{
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    CUIntArray stored;
    // Starts from the stored array, so entries after the first six survive.
    stored.Copy(settings->GetSeparateRate());
    if (stored.GetSize() < 6)
        stored.SetSize(6);
    // The same biases as in LoadSplitRatios; the two must change together.
    const int bias[kSplitterCount][2] = {{1, 0}, {1, 2}, {1, 2}};
    for (int i = 0; i < kSplitterCount; ++i) {
        // A splitter not laid out so far has no extent, so its ratio is written against 1000: for
        // pair 0, 0.3 is stored as 301 and 1000.
        const int extent = m_splitExtent[i] > 0 ? m_splitExtent[i] : 1000;
        const int pos = static_cast<int>(m_ratio[i] * extent + 0.5);
        stored[i * 2] = static_cast<UINT>(pos + bias[i][0]);
        stored[i * 2 + 1] = static_cast<UINT>(extent + bias[i][1]);
    }
    settings->SetSeparateRate(stored);
}

void CSectorPaneWnd::RelayoutClient()
{
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
}

// Works from the outside in: the right-hand column narrows w, the tabs shorten cy, and the list
// and bar chart share what is left. Changing that order changes the space each part sees.
void CSectorPaneWnd::RecalcLayout(int cx, int cy)
{
    CSectorModeData* settings = GetSettings();
    if (!settings || !GetSafeHwnd())
        return;
    const int t = GetTitleHeight();
    CFontRef* font = settings->GetFont(0);
    // The font height is the unit for the minimum sizes below.
    const int h = font ? font->GetHeight() : 12;
    const BOOL table = settings->GetShowTable();
    const BOOL chart = settings->GetShowChart();
    const int layout = settings->GetLayout();
    auto hide = [](CWnd& wnd) {
        wnd.MoveWindow(0, 0, 0, 0, TRUE);
        wnd.ShowWindow(SW_HIDE);
    };
    auto place = [](CWnd& wnd, int x, int y, int width, int height) {
        // A small pane can give negative sizes here, so they stop at 0.
        wnd.MoveWindow(x, y, std::max(width, 0), std::max(height, 0), TRUE);
        wnd.ShowWindow(SW_SHOW);
    };
    // The right-hand column: the index windows over the scatter chart,
    // splitter bars between them and between the columns.
    for (CRect& r : m_splitRect)
        r.SetRectEmpty();
    int w = cx;
    if (HasRightColumn() && cx > 4 * kSplitterWidth) {
        // Each column keeps a quarter of the width or 8 font heights, whichever is less. With cx
        // 1000, h 12 and ratio 0.95 the minimum is 96, and w is cut from 950 to 904 less the
        // splitter width. The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp requires.
        const int minimum = std::min(cx / 4, 8 * h);
        w = std::clamp(static_cast<int>(cx * m_ratio[0] + 0.5), minimum, std::max(minimum, cx - kSplitterWidth - minimum));
        m_splitRect[0].SetRect(w, 0, w + kSplitterWidth, cy);
        // Each extent is the length its ratio was applied to, so SaveSplitRatios writes the
        // position against the same base.
        m_splitExtent[0] = cx;
        const int x = w + kSplitterWidth;
        const int width = cx - x;
        int infoHeight = 0;
        if (m_showIdxInfo && m_showScatter) {
            const int room = cy - kSplitterWidth;
            // Both parts keep 6 font heights or a quarter of the room, whichever is less: room 400
            // and h 12 give limits of 72 and 328.
            infoHeight = std::clamp(static_cast<int>(cy * m_ratio[2] + 0.5), std::min(room / 4, 6 * h),
                                    std::max(0, room - std::min(room / 4, 6 * h)));
            m_splitRect[2].SetRect(x, infoHeight, cx, infoHeight + kSplitterWidth);
            m_splitExtent[2] = cy;
            place(m_scatter, x, infoHeight + kSplitterWidth, width, cy - infoHeight - kSplitterWidth);
        } else if (m_showIdxInfo) {
            infoHeight = cy;
            hide(m_scatter);
        } else {
            place(m_scatter, x, 0, width, cy);
        }
        if (m_showIdxInfo) {
            // The two index windows divide infoHeight, which is the full height when there is no
            // scatter chart.
            const int room = infoHeight - kSplitterWidth;
            const int least = std::min(room / 4, 4 * h);
            const int upper = std::clamp(static_cast<int>(room * m_ratio[1] + 0.5), least, std::max(least, room - least));
            place(m_idxInfoFI, x, 0, width, upper);
            m_splitRect[1].SetRect(x, upper, cx, upper + kSplitterWidth);
            m_splitExtent[1] = room;
            place(m_idxInfo, x, upper + kSplitterWidth, width, room - upper);
        } else {
            hide(m_idxInfoFI);
            hide(m_idxInfo);
        }
    } else {
        m_idxInfoFI.ShowWindow(SW_HIDE);
        m_idxInfo.ShowWindow(SW_HIDE);
        m_scatter.ShowWindow(SW_HIDE);
    }
    // The tabs go with the chart. Taking their height off cy here keeps the list and chart above
    // them.
    if (chart && settings->GetShowTab() && !IsFullScreenBare(this)) {
        cy -= kTabHeight;
        place(m_tabs, 0, cy, w, kTabHeight);
    } else {
        m_tabs.ShowWindow(SW_HIDE);
    }
    if (table && chart) {
        if (layout == 1) {
            place(m_memberList, 0, t, w, cy - t);
            m_barChart.MoveWindow(0, 0, 0, 0, TRUE);
        } else if (layout == 2) {
            // f is the bottom edge of the list, title included; the chart gets the c pixels below
            // it.
            int f = m_memberList.GetFullHeight() + 2 * t;
            if (f <= 0)
                f = (cy / 6) * 4;
            // The chart is meant to have 12 font heights, and the list gives way down to its
            // minimum. With cy 600, h 12 and f 500, only 100 of 144 pixels remain, so f becomes
            // 456 unless the list's minimum plus the title is more.
            if (cy - f < 12 * h)
                f = std::max(cy - 12 * h, m_memberList.GetMinimumHeight() + t);
            const int c = cy - f;
            // At 6 font heights or less, the chart and tabs are hidden in favour of the list.
            if (c > 6 * h) {
                place(m_memberList, 0, t, w, f - t);
                place(m_barChart, 0, f, w, c);
            } else {
                place(m_memberList, 0, t, w, cy - t);
                hide(m_barChart);
                hide(m_tabs);
            }
        }
    } else if (chart) {
        // In layout 1 the list stands in for the chart, so it is shown even with the table
        // switched off; DrawContent prints by the same rule.
        if (layout == 1) {
            place(m_memberList, 0, t, w, cy - t);
            hide(m_barChart);
        } else if (layout == 2) {
            place(m_barChart, 0, t, w, cy - t);
            hide(m_memberList);
        }
    } else if (table) {
        hide(m_barChart);
        hide(m_tabs);
        place(m_memberList, 0, t, w, cy - t);
    }
    RebuildListColumns();
}

void CSectorPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty window would squeeze the children to nothing, and a pane that is not
    // ready gets its layout from InitialUpdate.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !IsReady())
        return;
    RecalcLayout(cx, cy);
}

// ---- painting ----

void CSectorPaneWnd::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Colour(this, kBack));
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // The text font stays selected for the rest of the drawing.
    CFontRef* text = settings->GetFont(0);
    CFont* before = text ? pDC->SelectObject(text->GetFont()) : nullptr;
    // The splitter bars: a grid line down their middle.
    for (const CRect& bar : m_splitRect) {
        if (bar.IsRectEmpty())
            continue;
        // A bar wider than it is high separates stacked windows. A bar from 100 to 104 gets a
        // one-pixel line from 102 to 103.
        const BOOL across = bar.Width() > bar.Height();
        CRect line = bar;
        if (across) {
            line.top = bar.top + bar.Height() / 2;
            line.bottom = line.top + 1;
        } else {
            line.left = bar.left + bar.Width() / 2;
            line.right = line.left + 1;
        }
        pDC->FillSolidRect(&line, RGB(119, 120, 123));
    }
    if (settings->GetShowTitle()) {
        CFontRef* font = settings->GetLargerFont(0);
        CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF colour = pDC->SetTextColor(Colour(this, kTitleText));
        // The title stops at the column splitter, so a long one is cut off instead of running into
        // the right-hand column.
        const int right = m_splitRect[0].IsRectEmpty() ? client.right : m_splitRect[0].left;
        CRect strip(2, 0, right, GetTitleHeight());
        // DT_NOPREFIX draws an ampersand in the title as it is, not as an underline for the next
        // letter.
        pDC->DrawText(m_title, &strip, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SetTextColor(colour);
        pDC->SetBkMode(mode);
        if (old)
            pDC->SelectObject(old);
    }
    // Painting also brings the selected tab into line with the stored value type.
    if (m_tabs.GetSafeHwnd())
        m_tabs.SelectTypeTab();
    if (before)
        pDC->SelectObject(before);
}

void CSectorPaneWnd::DrawContent(CDC* pDC, int scale)
{
    CSectorModeData* settings = GetSettings();
    if (!pDC || !settings)
        return;
    if (settings->GetShowTitle())
        DrawBackground(pDC);
    // A child counts by its own switch: a pane printed from a hidden page
    // still prints what it lays out.
    auto laidOut = [](const CWnd& child) { return child.GetSafeHwnd() && (child.GetStyle() & WS_VISIBLE) != 0; };
    // A child paints from its own origin, so the viewport is moved to the child's place, scaled in
    // percent, and then put back. At scale 200, a child 150 pixels from the left starts 300 units
    // from the origin.
    auto placeAt = [&](CWnd& child, auto&& paint) {
        CRect r;
        child.GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = pDC->GetViewportOrg();
        pDC->SetViewportOrg(origin.x + r.left * scale / 100, origin.y + r.top * scale / 100);
        paint();
        pDC->SetViewportOrg(origin);
    };
    if (settings->GetShowChart() && settings->GetLayout() == 1) {
        placeAt(m_memberList, [&] { m_memberList.PrintTo(pDC, scale); });
    } else {
        if (settings->GetShowTable() && laidOut(m_memberList))
            placeAt(m_memberList, [&] { m_memberList.PrintTo(pDC, scale); });
        if (settings->GetShowChart() && laidOut(m_barChart))
            placeAt(m_barChart, [&] { m_barChart.DrawTo(pDC); });
    }
    if (settings->GetShowTab() && settings->GetShowChart() && laidOut(m_tabs))
        placeAt(m_tabs, [&] { m_tabs.PrintTabs(pDC); });
    // The right-hand column where it is shown.
    if (m_showIdxInfo) {
        // The switch alone is not enough, as RecalcLayout hides these windows when the pane is too
        // narrow for a right-hand column.
        if (laidOut(m_idxInfoFI))
            placeAt(m_idxInfoFI, [&] { m_idxInfoFI.Print(pDC, scale); });
        if (laidOut(m_idxInfo))
            placeAt(m_idxInfo, [&] { m_idxInfo.Print(pDC, scale); });
    }
    if (m_showScatter && laidOut(m_scatter))
        placeAt(m_scatter, [&] { m_scatter.DrawToDC(pDC, FALSE); });
}

// The resource text is the fallback. When the group has a name, the title becomes the group name,
// the subgroup name, a space and that text.
void CSectorPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol)
{
    (void)withSymbol;
    if (!out)
        return;
    *out = CStrUtil::LoadResourceString(36001 + 9);
    CSectorModeData* settings = GetSettings();
    if (!settings)
        return;
    // Built on demand, so a title requested before InitialUpdate can still name its group.
    if (m_tables.IsEmpty())
        BuildGroupTables();
    const CString group = m_tables.GetGroupName(settings->GetGroupIdx());
    if (!group.IsEmpty())
        *out = group + m_tables.GetSubGroupName(settings->GetGroupSubIdx()) + " " + *out;
}
