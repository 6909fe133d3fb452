// The sector pane's index information windows: members of an index as a
// live quote table with column-set tabs, scroll bar, keys, selection and
// sort kept in the pane's settings, derived constituent ratios, and the
// upper window that drives the lower one.
#include "panes/sector/sectoridxinfo.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/splitstring.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "common/paint/quotetablemodel.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorscatterwnd.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `fields` and `titles` run in parallel: entry i of one belongs to entry i of the other, so both
// must have the same length.
struct ColumnSet {
    std::vector<int> fields;
    std::vector<UINT> titles;
};

// Indexed by m_tabType. Set 0 has no tab of its own; tab i of the strip shows set i + 1.
const ColumnSet kSets[4] = {
    {{2, 79, 199, 200}, {62679, 62681, 62683, 62684}},
    {{2, 49, 50, 48, 78, 79, 52, 13}, {62679, 62686, 62687, 62688, 62680, 62681, 62690, 62691}},
    {{2, 49, 50, 48, 101, 102, 51, 52}, {62679, 62686, 62687, 62688, 62692, 62693, 62689, 62690}},
    {{2, 79, 225, 199, 200, 201}, {62679, 62681, 62682, 62683, 62684, 62685}},
};

// Here the tab index is the set index. Fields 159 and -1034 are not read from the quote table but
// computed by GetDerivedText.
const ColumnSet kFISets[2] = {
    {{2, 79, 199, 200}, {62679, 62681, 62683, 62684}},
    {{2, 158, 159, -1034}, {62679, 40307, 40308, 40310}},
};

bool IsMissing(int v) { return v == QV_MISSING; }

} // namespace

BEGIN_MESSAGE_MAP(CSectorIdxInfo, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SESSION_NOTIFY, OnServiceNotify)
    ON_CONTROL(CQVTabCtrl::kTabChosen, CSectorIdxInfo::kTabId, OnTabCommand)
END_MESSAGE_MAP()

CSectorIdxInfo::CSectorIdxInfo() : m_pool(0) {}

// The model's rows were built on m_pool, so they go before the quote list is taken out of the
// pool. A m_quoteList of 0 means that nothing was subscribed.
CSectorIdxInfo::~CSectorIdxInfo()
{
    delete m_constituents;
    m_constituents = nullptr;
    if (m_model)
        m_model->RemoveAllRows();
    m_model.reset();
    m_cache.reset();
    if (m_quoteList)
        m_pool.RemoveQuoteListWithData(m_quoteList);
    m_quoteList = 0;
    m_memberTexts.clear();
}

CSectorIdxInfoFI::CSectorIdxInfoFI() { m_tabType = 0; }

// The settings owner, when there is one, takes precedence over the parent window. The result is
// null when that window is not a sector pane, so callers have to test it.
CSectorPaneWnd* CSectorIdxInfo::Pane() const
{
    CWnd* owner = m_settingsOwner ? dynamic_cast<CWnd*>(m_settingsOwner) : GetParent();
    return dynamic_cast<CSectorPaneWnd*>(owner);
}

CSectorModeData* CSectorIdxInfo::GetModeData() const
{
    CSectorPaneWnd* pane = Pane();
    return pane ? pane->GetSettings() : nullptr;
}

void CSectorIdxInfo::MarkPageModified(int level)
{
    if (CSectorPaneWnd* pane = Pane())
        pane->SetPageModified(level, 1, 0);
}

// ---- creation ----

int CSectorIdxInfo::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme)
        return -1;
    // This Create reports success with 0, while the two below report it with a nonzero value.
    if (m_list.Create(this, CRect(0, 0, 0, 0), kListId, 8) != 0)
        return -1;
    if (!m_scroll.Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr, scheme->GetStyle()))
        return -1;
    if (!m_tabs.Create(0x50000000, CRect(0, 0, 0, 0), this, kTabId))
        return -1;
    m_list.SetOwnerWnd(GetParent());
    try {
        m_cache = std::make_unique<CDerivedValueCache>();
    } catch (...) {
        m_cache.reset();   // the window works on without the width cache
    }
    // OnTimer counts up before it tests for a multiple of 3. Starting at 2 makes the first tick,
    // after 3 seconds, check the widths; from then on it is each third tick, 9 seconds apart.
    m_ticks = 2;
    m_widthCheck = TRUE;
    SetTimer(kTimer, 3000, nullptr);
    return 0;
}

void CSectorIdxInfo::OnDestroy()
{
    m_list.DestroyWindow();
    m_scroll.DestroyWindow();
    m_tabs.DestroyWindow();
    KillTimer(kTimer);
    CWnd::OnDestroy();
}

void CSectorIdxInfo::OnPaint()
{
    // The paint DC is made before the early return because it validates the update region. Without
    // it Windows would keep sending WM_PAINT while the splitter is dragged.
    CPaintDC dc(this);
    CSectorPaneWnd* pane = Pane();
    if (pane && pane->IsSplitterDragging())
        return;
    PaintBackground(&dc);
    PaintContent(&dc);
    PaintOverlay(&dc);
}

void CSectorIdxInfo::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty window keeps its last layout, so no column is squeezed to nothing.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0)
        return;
    m_list.MoveWindow(0, 0, cx, cy, TRUE);
    m_list.EnableWindow(TRUE);
    LayoutColumns();
    LayoutWindows(cx, cy);
}

void CSectorIdxInfo::Print(CDC* dc, int scale)
{
    if (!dc)
        return;
    // Moves the origin to the child's place, scaled in percent, draws, and puts the origin back. A
    // child at x = 40 printed with scale 200 is drawn 80 units to the right.
    auto at = [&](CWnd& child, auto draw) {
        CRect r;
        child.GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = dc->GetViewportOrg();
        dc->SetViewportOrg(origin.x + r.left * scale / 100, origin.y + r.top * scale / 100);
        draw();
        dc->SetViewportOrg(origin);
    };
    at(m_list, [&] { m_list.OnDraw(dc); });
    CRect client;
    GetClientRect(&client);
    // The scroll bar and the tabs are printed under the same conditions under which they are
    // shown.
    if (NeedsScrollBar(client.Height()))
        at(m_scroll, [&] { m_scroll.Printing(dc); });
    if (m_showTabs)
        at(m_tabs, [&] { m_tabs.PrintTabs(dc); });
}

// ---- the settings slot ----

void CSectorIdxInfo::SaveTopRow(int row)
{
    // The settings hold the row unsigned, so a negative row is saved as 0.
    if (CSectorModeData* settings = GetModeData())
        settings->SetScreenStart(SettingsSlot(), static_cast<UINT>(std::max(row, 0)));
}

int CSectorIdxInfo::GetSavedTopRow() const
{
    CSectorModeData* settings = GetModeData();
    return settings ? static_cast<int>(settings->GetScreenStart(SettingsSlot())) : 0;
}

void CSectorIdxInfo::SaveActiveSymbol(const CString& id)
{
    CSectorModeData* settings = GetModeData();
    if (!settings)
        return;
    // The id saved until now is kept in m_activeSymbol before it is overwritten.
    // OnActiveSymbolChanged compares the new id with it, so this method has to run first.
    m_activeSymbol = settings->GetActiveSymbolID(SettingsSlot());
    settings->SetActiveSymbolID(SettingsSlot(), id);
}

void CSectorIdxInfo::SaveSort(int field, int state)
{
    if (CSectorModeData* settings = GetModeData()) {
        settings->SetSortFieldId(SettingsSlot(), static_cast<UINT>(field));
        settings->SetSortState(SettingsSlot(), static_cast<UINT>(state));
    }
}

CStockKey* CSectorIdxInfo::GetSelectedKey() const
{
    CSectorModeData* settings = GetModeData();
    if (!settings)
        return nullptr;
    const CString id = settings->GetActiveSymbolID(SettingsSlot());
    // A saved id that is no longer a member is not looked up; the list is asked with an empty id
    // instead.
    if (!id.IsEmpty() && m_rowMap.count(id))
        return m_list.GetStockKeyOf(id);
    return m_list.GetStockKeyOf(CString());
}

void CSectorIdxInfo::OnActiveSymbolChanged(const CString& id)
{
    CSectorPaneWnd* pane = Pane();
    // m_activeSymbol holds the id from before the last save, so choosing the same symbol again, in
    // whatever case, does nothing.
    if (!pane || !GetModeData() || id.CompareNoCase(m_activeSymbol) == 0)
        return;
    // With column set 0 the chosen symbol decides what the pane's other index information shows,
    // so the pane reloads it. With the other sets the page is just marked as modified.
    if (m_tabType == 0) {
        pane->ReloadIndexInfo();
        MarkPageModified(2);
    } else {
        MarkPageModified(1);
    }
}

void CSectorIdxInfoFI::OnActiveSymbolChanged(const CString& id)
{
    CSectorPaneWnd* pane = Pane();
    if (!pane || !GetModeData() || id.CompareNoCase(m_activeSymbol) == 0)
        return;
    // This variant reloads the pane's index information whatever tab is chosen.
    pane->ReloadIndexInfo();
    MarkPageModified(2);
}

void CSectorIdxInfo::RestoreSelection()
{
    CSectorModeData* settings = GetModeData();
    if (!settings)
        return;
    const CString id = settings->GetActiveSymbolID(SettingsSlot());
    auto it = id.IsEmpty() ? m_rowMap.end() : m_rowMap.find(id);
    // m_rowMap gives the row in the model, and the sort may show that row elsewhere, so the list
    // translates it into a display row.
    if (it != m_rowMap.end()) {
        m_activeSymbol = id;
        m_selectedRow = m_list.FindDisplayRow(it->second);
    } else if (!m_members.empty()) {
        // Without a usable saved id the first member is taken. The save has just put the former id
        // into m_activeSymbol, so the next line sets it to the new one, the base for later
        // comparisons.
        SaveActiveSymbol(m_members.front());
        m_activeSymbol = m_members.front();
    }
}

void CSectorIdxInfo::RestoreSort()
{
    CSectorModeData* settings = GetModeData();
    if (!settings)
        return;
    m_sortField = static_cast<int>(settings->GetSortFieldId(SettingsSlot()));
    const int state = static_cast<int>(settings->GetSortState(SettingsSlot()));
    // A saved field that the present column set lacks gives a negative column, and m_selectedRow
    // is then left as it is.
    const int column = m_list.FindColumnOfField(m_sortField);
    m_list.SetSortState(column, state);
    m_list.ApplySort();
    if (column >= 0)
        m_selectedRow = m_list.GetSelectedAbsRow();
}

// ---- columns ----

int CSectorIdxInfo::BuildColumns()
{
    m_fields.clear();
    // A type outside the table leaves no columns at all. m_widths is resized together with
    // m_fields because both are indexed by column.
    if (m_tabType >= 0 && m_tabType < 4)
        m_fields = kSets[m_tabType].fields;
    m_widths.SetSize(static_cast<INT_PTR>(m_fields.size()));
    return static_cast<int>(m_fields.size());
}

int CSectorIdxInfoFI::BuildColumns()
{
    m_fields.clear();
    if (m_tabType >= 0 && m_tabType < 2)
        m_fields = kFISets[m_tabType].fields;
    m_widths.SetSize(static_cast<INT_PTR>(m_fields.size()));
    return static_cast<int>(m_fields.size());
}

void CSectorIdxInfo::GetColumnTitles(CStringArray& titles, int tabType) const
{
    titles.RemoveAll();
    if (tabType < 0 || tabType >= 4)
        return;
    for (UINT id : kSets[tabType].titles)
        titles.Add(CStrUtil::LoadResourceString(id));
}

void CSectorIdxInfoFI::GetColumnTitles(CStringArray& titles, int tabType) const
{
    titles.RemoveAll();
    if (tabType < 0 || tabType >= 2)
        return;
    for (UINT id : kFISets[tabType].titles)
        titles.Add(CStrUtil::LoadResourceString(id));
}

BOOL CSectorIdxInfo::HasDerivedColumn() const
{
    // These are the same two fields that BuildModel leaves out of the model; the three places must
    // agree.
    return std::any_of(m_fields.begin(), m_fields.end(), [](int f) { return f == 159 || f == -1034; });
}

// ---- tabs ----

void CSectorIdxInfo::SetupTabs(BOOL showTabs)
{
    if (!GetColorSetOfWnd(this))
        return;
    m_showTabs = showTabs;
    m_tabs.Fill(TRUE);
    // Set 0 has no tab, so the selection is left alone; set 3 selects tab 2.
    if (m_tabType != 0)
        m_tabs.SetCurSel(m_tabType - 1, FALSE);
    ApplyTabStripScheme(m_tabs, GetParent());
    if (CSectorModeData* settings = GetModeData())
        if (CFontRef* font = settings->GetFont(0))
            m_tabs.SetTabFont(font->GetFont(), FALSE);
    m_tabs.SetTabRotate(FALSE);
}

void CSectorIdxInfoFI::SetupTabs(BOOL showTabs)
{
    if (!GetColorSetOfWnd(this))
        return;
    m_showTabs = showTabs;
    m_tabs.Fill(FALSE);
    // No shift by one here, since this window's tabs start at type 0.
    m_tabs.SetCurSel(m_tabType, FALSE);
    ApplyTabStripScheme(m_tabs, GetParent());
    if (CSectorModeData* settings = GetModeData())
        if (CFontRef* font = settings->GetFont(0))
            m_tabs.SetTabFont(font->GetFont(), FALSE);
    m_tabs.SetTabRotate(FALSE);
}

void CSectorIdxInfo::OnTabCommand()
{
    OnTabChanged();
    MarkPageModified(1);
}

void CSectorIdxInfo::OnTabChanged()
{
    const int current = m_tabs.GetCurSel();
    // Hidden tabs or an index outside the strip change neither the settings nor the columns.
    if (!m_showTabs || current < 0 || current >= m_tabs.GetTabCount())
        return;
    // The settings keep the set number, not the tab index: tab 0 is saved as 1.
    if (CSectorModeData* settings = GetModeData())
        settings->SetCSTabType(current + 1);
    SelectTab(current + 1);
    m_list.Invalidate(FALSE);
}

void CSectorIdxInfoFI::OnTabChanged()
{
    const int current = m_tabs.GetCurSel();
    if (!m_showTabs || current < 0 || current >= m_tabs.GetTabCount())
        return;
    if (CSectorModeData* settings = GetModeData())
        settings->SetFITabType(current);
    SelectTab(current);
    m_list.Invalidate(FALSE);
}

// Changes the column set but keeps members, subscription, selection and, where possible, the sort.
// Before the first load it just notes the type, and Load builds the columns from it.
void CSectorIdxInfo::SelectTab(int type)
{
    if (!m_ready) {
        m_tabType = type;
        return;
    }
    // The selected symbol and the sort order are read first, while the list still shows the old
    // model and columns.
    const CString selected = m_list.GetRowSymbol(m_list.GetSelectedAbsRow());
    const int state = m_list.GetSortOrder();
    m_tabType = type;
    BuildColumns();
    BuildModel();
    m_list.ClearColumnFields();
    for (size_t c = 0; c < m_fields.size(); ++c)
        m_list.SetColumnFieldId(static_cast<int>(c), m_fields[c]);
    // BuildModel has freed the former model, so the list must be given the new one.
    m_list.SetModel(m_model.get(), 19, FALSE);
    m_list.ResetDerivedTexts(HasDerivedColumn());
    ApplyColumns(FALSE);
    // the sort stays when its field is in the new set
    const int column = m_list.FindColumnOfField(m_sortField);
    m_list.ResetSortStates();
    // With the sort field missing, the list gets column 0 and state 0. m_sortField itself is not
    // changed here.
    m_list.SetSortState(column < 0 ? 0 : column, column < 0 ? 0 : state);
    m_list.ApplySort();
    m_list.SetSortState(column < 0 ? 0 : column, column < 0 ? 0 : state);
    // The selection follows the symbol rather than the row number, because sorting may have moved
    // it.
    auto it = m_rowMap.find(selected);
    if (it != m_rowMap.end())
        m_selectedRow = m_list.FindDisplayRow(it->second);
    LayoutColumns();
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    // Together with the tick count of 2 this has the widths checked at the next timer tick.
    m_widthCheck = TRUE;
    m_ticks = 2;
}

// ---- index and members ----

CStockKey* CSectorIdxInfo::GetIndexKey() const
{
    CSectorPaneWnd* pane = Pane();
    // Column set 0 shows the members of the pane's index 1, the tabbed sets those of index 2.
    return pane ? pane->GetIndexKeyFor(m_tabType != 0 ? 2 : 1) : nullptr;
}

CStockKey* CSectorIdxInfoFI::GetIndexKey() const
{
    CSectorPaneWnd* pane = Pane();
    return pane ? pane->GetIndexKeyFor(1) : nullptr;
}

// Fills m_members in the order of the index and m_rowMap with each id's place in it, which is also
// the model row. The member text is fetched once per index and then taken from m_memberTexts. It
// returns FALSE just for a null index; an index without members gives TRUE and empty lists.
BOOL CSectorIdxInfo::LoadMembers(CStockKey* index)
{
    m_members.clear();
    m_rowMap.clear();
    if (!index)
        return FALSE;
    const CString id = index->GetID();
    CString text;
    auto cached = m_memberTexts.find(id);
    if (cached != m_memberTexts.end()) {
        text = cached->second;
    } else {
        const int item = MembersItem();
        index->UpdateDBData(item, "");
        // An empty answer is not cached, so the next load asks for it again.
        const CStringArray* array = index->GetDBItemStringArrayAt(item, 0, "");
        if (!array || array->GetSize() == 0)
            return TRUE;
        text = array->GetAt(0);
        m_memberTexts[id] = text;
    }
    CStringArray ids;
    ReadBaseAttrIds(text, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // When an id occurs twice both rows stay, and the map points to the later one.
        m_rowMap[ids[i]] = static_cast<int>(m_members.size());
        m_members.push_back(ids[i]);
    }
    return TRUE;
}

CString CSectorIdxInfo::JoinedMembers() const
{
    CString text;
    for (size_t i = 0; i < m_members.size(); ++i)
        text += (i ? "," : "") + m_members[i];
    return text;
}

void CSectorIdxInfo::Subscribe()
{
    const CString text = JoinedMembers();
    // The first call adds the quote list; later ones replace the ids of the same list, so the
    // window holds one list in the pool.
    if (m_quoteList)
        m_pool.UpdateQuoteListWithData(m_quoteList, text.GetString(), true, false);
    else
        m_quoteList = m_pool.AddQuoteListWithData(text.GetString(), true, false, true);
    // Each row can also be found by the key's read id, so a notification under either id reaches
    // it. emplace leaves entries from LoadMembers untouched. The map can therefore hold more
    // entries than there are members; count rows with m_members.
    for (size_t i = 0; i < m_members.size(); ++i)
        if (CStockKey* key = m_pool.GetPoolStockKey(m_members[i].GetString()))
            m_rowMap.emplace(key->GetReadID(), static_cast<int>(i));
    m_list.SetPool(&m_pool);
}

// Collects the constituents named in the members' "V1" attribute into one list. The keys come from
// the pool, which is why Rebuild calls Subscribe first. Members without the attribute, and parts
// that are empty or "--", add nothing.
void CSectorIdxInfo::BuildConstituentList()
{
    delete m_constituents;
    m_constituents = nullptr;
    CString text;
    for (const CString& id : m_members) {
        CStockKey* key = m_pool.GetPoolStockKey(id.GetString());
        CString value;
        if (!key || !key->GetExtAttrField(12, "V1", value))
            continue;
        CStringArray parts;
        SplitString(value, parts, ',', TRUE);
        for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
            const CString part = parts[i].Trim();
            if (part.IsEmpty() || part == "--" || text.Find(part) >= 0)
                continue;
            text += part + ",";
        }
    }
    // With no constituents the pointer stays null, and ComputeRatio then answers "--".
    if (text.IsEmpty() || !g_pStockMgr)
        return;
    CListID id;
    id.SetData(LISTTYPE_ADHOC, text.GetString(), TRUE);
    CStockList* list = nullptr;
    if (g_pStockMgr->CreateStockList(&id, &list, TRUE) && list)
        m_constituents = list;
}

void CSectorIdxInfo::IndexConstituents()
{
    // The old table is left in place here, but ComputeRatio returns on a null list before it reads
    // the table.
    if (!m_constituents)
        return;
    // The extra reference holds the list during the calls below and is given back at the end.
    m_constituents->AddRef();
    m_constituentTable.clear();
    CString ids;
    for (int i = 0; i < m_constituents->GetCount(); ++i) {
        CString id;
        m_constituents->GetSymbolIdString(i, id, FALSE);
        if (id.IsEmpty())
            continue;
        // Stores the position in the list, not a running count: an item with an empty id is
        // skipped, yet those after it keep their own positions for GetStockKey.
        m_constituentTable[id] = i;
        ids += (ids.IsEmpty() ? "" : ",") + id;
    }
    // the list's own id table answers which notifications concern its items
    m_constituents->BuildIdTable();
    m_constituents->SubscribeQuotes(ids.GetString(), TRUE);
    m_constituents->FetchQuotes(nullptr, 0, TRUE);
    m_constituents->Release();
}

void CSectorIdxInfo::BuildModel()
{
    if (m_model)
        m_model->RemoveAllRows();
    m_model = std::make_unique<CQuoteTableModel>();
    CStringArray symbols;
    CUIntArray rows;
    for (size_t i = 0; i < m_members.size(); ++i) {
        symbols.Add(m_members[i]);
        // Row numbers equal the positions in m_members, so the values of m_rowMap can be passed to
        // the model unchanged.
        rows.Add(static_cast<UINT>(i));
    }
    std::vector<int> fields;
    // Derived fields have no quote behind them, so the model has fewer fields than the list has
    // columns. Cells are therefore asked for by field id, not by column number.
    for (int f : m_fields)
        if (f != 159 && f != -1034)
            fields.push_back(f);
    m_model->BuildRows(&m_pool, symbols, fields.data(), static_cast<int>(fields.size()), rows);
}

// Loads everything that depends on the index, in an order that matters: members, subscription,
// constituents, their table, then the model over the pool. m_fields must be set beforehand by
// BuildColumns. Sorting and column widths are left to the caller.
void CSectorIdxInfo::Rebuild()
{
    m_members.clear();
    m_rowMap.clear();
    LoadMembers(GetIndexKey());
    std::vector<CString> ids(m_members.begin(), m_members.end());
    m_list.SetTopRow(m_topRow);
    m_list.SetSymbols(ids);
    // Without members the list is detached from the model and the remaining steps are skipped.
    if (m_members.empty()) {
        m_list.SetModel(nullptr, 19, TRUE);
        m_list.ResetDerivedTexts(FALSE);
        return;
    }
    Subscribe();
    BuildConstituentList();
    IndexConstituents();
    BuildModel();
    m_list.ClearColumnFields();
    for (size_t c = 0; c < m_fields.size(); ++c)
        m_list.SetColumnFieldId(static_cast<int>(c), m_fields[c]);
    m_list.SetModel(m_model.get(), 19, TRUE);
    m_list.ResetDerivedTexts(HasDerivedColumn());
    m_list.SetTopRow(m_topRow);
}

int CSectorIdxInfo::GetRowHeight()
{
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    if (!font || !GetSafeHwnd())
        return 0;
    CClientDC dc(this);
    // A full-width character sets the row height, so Chinese names fit. Without a window, settings
    // or font the result is 0.
    return static_cast<int>(font->CalcTextSizeCached(&dc, CString("國")).cy);
}

// Gives the list its columns, row count and row height. With `full`, selection and top row go back
// to 0 too; SelectTab passes FALSE to keep them. When the list refuses the columns, m_ready is not
// set.
void CSectorIdxInfo::ApplyColumns(BOOL full)
{
    MeasureTitleWidths();
    m_list.ClearColumnFields();
    for (size_t c = 0; c < m_fields.size(); ++c)
        m_list.SetColumnFieldId(static_cast<int>(c), m_fields[c]);
    CStringArray titles;
    GetColumnTitles(titles, m_tabType);
    if (!m_list.SetColumns(m_widths, titles))
        return;
    m_list.SetRowCount(static_cast<int>(m_members.size()));
    m_list.SetRowTextHeight(GetRowHeight());
    if (full) {
        m_list.SetSelectedRow(0);
        m_list.SetHeaderShown(m_showHeader);
        m_topRow = m_selectedRow = 0;
    }
    m_ready = TRUE;
}

void CSectorIdxInfo::Load(BOOL applyColumns)
{
    m_pool.Init("SectorPane");
    BuildColumns();
    // Read before the rebuild, because ApplyColumns sets m_topRow to 0.
    const int saved = GetSavedTopRow();
    // The timer stands still while members and columns are being replaced, and is started again at
    // the end.
    KillTimer(kTimer);
    m_list.ResetSortStates();
    m_list.SetSortState(-1, 0);
    Rebuild();
    m_widths.SetSize(static_cast<INT_PTR>(m_fields.size()));
    if (applyColumns)
        ApplyColumns(TRUE);
    // The sort comes before the selection, since RestoreSelection looks for the display row, which
    // depends on the sort.
    RestoreSort();
    RestoreSelection();
    // The saved row may lie beyond a list that has become shorter; LayoutWindows clamps it.
    m_topRow = saved;
    SaveTopRow(m_topRow);
    LayoutColumns();
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    m_widthCheck = TRUE;
    m_ticks = 2;
    SetTimer(kTimer, 3000, nullptr);
}

void CSectorIdxInfo::Activate(BOOL on)
{
    if (on) {
        ApplyTabStripScheme(m_tabs, GetParent());
        // A window that is already set up keeps its columns; otherwise the load applies them in
        // full.
        Load(!m_ready);
        return;
    }
    // Switching off clears rows, columns and the saved symbol, so the next activation starts
    // afresh. The quote subscription remains; SetLive(FALSE) is what empties it.
    m_selectedRow = m_topRow = 0;
    m_ready = FALSE;
    SaveActiveSymbol(CString());
    m_list.SetTopRow(0);
    m_list.SetSelectedRow(0);
    m_list.SetRowCount(0);
    m_list.RemoveAllColumns();
    if (m_cache)
        m_cache->Reset();
    KillTimer(kTimer);
}

// Reads the columns and members again but, unlike Load, does not restore sort, selection or top
// row from the settings. With `resubscribe` the pool is first asked for new data and the list is
// redrawn at once, before the rebuild.
void CSectorIdxInfo::Refresh(BOOL resubscribe)
{
    if (m_model)
        m_model->ResetRows();
    if (resubscribe) {
        const CString text = JoinedMembers();
        if (!text.IsEmpty())
            m_pool.UpdateStocksData(1, text.GetString());
        m_list.ResetDerivedTexts(FALSE);
        m_list.Invalidate(FALSE);
        m_list.UpdateWindow();
    }
    BuildColumns();
    Rebuild();
    m_list.SetRowCount(static_cast<int>(m_members.size()));
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    LayoutColumns();
    m_ready = TRUE;
}

CString CSectorIdxInfo::SelectedId() const
{
    // m_selectedRow counts display rows, so it is turned into a model row before m_members is
    // indexed. The id is copied, so trimming leaves the member itself unchanged.
    const int model = m_list.GetRowModelIndex(m_selectedRow);
    if (model < 0 || model >= static_cast<int>(m_members.size()))
        return CString();
    return CString(m_members[static_cast<size_t>(model)]).TrimRight();
}

void CSectorIdxInfo::Reload()
{
    m_ready = FALSE;
    m_topRow = m_selectedRow = 0;
    m_list.SetTopRow(0);
    m_list.SetRowCount(0);
    m_list.SetSelectedRow(0);
    // With no saved id, RestoreSelection inside Load falls back to the first member.
    SaveActiveSymbol(CString());
    if (m_cache)
        m_cache->Reset();
    Load(TRUE);
    // In a sorted list the selected row may hold another symbol than the first member, so the id
    // of that row is what is saved in the end.
    SaveActiveSymbol(SelectedId());
    m_list.Invalidate(FALSE);
}

void CSectorIdxInfo::SetLive(BOOL live)
{
    if (live) {
        Subscribe();
        Refresh(TRUE);
        SetTimer(kTimer, 3000, nullptr);
    } else {
        KillTimer(kTimer);
        // The quote list is emptied, not removed, so m_quoteList stays valid and Subscribe can
        // fill it again.
        if (m_quoteList)
            m_pool.UpdateQuoteListWithData(m_quoteList, "", true, false);
    }
}

void CSectorIdxInfo::SelectSymbol(const CString& id)
{
    if (!m_rowMap.count(id))
        return;
    // The order counts: saving keeps the former id, the change is judged against it, and
    // RestoreSelection then reads the new id back from the settings.
    SaveActiveSymbol(id);
    OnActiveSymbolChanged(id);
    RestoreSelection();
    LayoutColumns();
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    ReapplySort();
}

void CSectorIdxInfo::ResetAndRefresh()
{
    m_ready = FALSE;
    Refresh(TRUE);
}

void CSectorIdxInfo::ReapplySort()
{
    const int column = m_list.FindColumnOfField(m_sortField);
    // When no column shows the sort field, the sort runs with column 0 and state 0, and the
    // negative column is set again afterwards.
    if (column < 0)
        m_list.SetSortState(0, 0);
    m_list.ApplySort();
    m_list.SetSortState(column, m_list.GetSortOrder());
}

void CSectorIdxInfo::SetShowHeader(BOOL show)
{
    if (show == m_showHeader)
        return;
    m_showHeader = show;
    m_list.SetHeaderShown(show);
    // Before the first load it is enough to note the flag, as Load does the layout. Afterwards the
    // header changes the room for rows, so scroll bar and top row are worked out anew.
    if (!m_ready)
        return;
    LayoutColumns();
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    m_list.Invalidate(FALSE);
}

void CSectorIdxInfo::SetShowUpDownSymbol(BOOL show)
{
    if (show == m_showUpDown)
        return;
    m_showUpDown = show;
    m_list.SetUpDownSymbol(show);
    if (!m_ready)
        return;
    LayoutColumns();
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    m_list.Invalidate(FALSE);
}

void CSectorIdxInfo::OnColorSetChange()
{
    if (CColorSet* scheme = GetColorSetOfWnd(this))
        m_scroll.ColorSetChange(scheme->GetStyle());
    m_list.Invalidate(FALSE);
    ApplyTabStripScheme(m_tabs, GetParent());
    m_tabs.Invalidate(FALSE);
    Invalidate(FALSE);
}

void CSectorIdxInfo::Relayout()
{
    // The row height comes first because the number of visible rows, and with it the need for a
    // scroll bar, depends on it.
    m_list.SetRowTextHeight(GetRowHeight());
    CRect client;
    GetClientRect(&client);
    LayoutWindows(client.Width(), client.Height());
    LayoutColumns();
    m_list.Invalidate(FALSE);
    Invalidate(FALSE);
}

// ---- layout ----

int CSectorIdxInfo::VisibleRows(int height)
{
    if (!m_list.GetSafeHwnd())
        return 0;
    // `height` is the whole client height; the tab strip is taken off here. Callers must not
    // subtract it themselves.
    return m_list.GetVisibleRowCount(m_showTabs ? height - kTabHeight : height);
}

BOOL CSectorIdxInfo::NeedsScrollBar(int height)
{
    if (m_members.empty())
        return FALSE;
    return VisibleRows(height) < static_cast<int>(m_members.size());
}

void CSectorIdxInfo::ClampTopRow(int height)
{
    const int last = GetModeData() && !m_members.empty() ? static_cast<int>(m_members.size()) - 1 : 0;
    const int v = VisibleRows(height);
    // Keeps the last page full. With 20 members, 8 visible rows and top row 15, 15 + 8 is above
    // 19, so the top becomes 12 and rows 12 to 19 show. A list shorter than the window gives a
    // negative value, which becomes 0.
    if (m_topRow + v > last)
        m_topRow = last + 1 - v;
    m_topRow = std::max(m_topRow, 0);
}

void CSectorIdxInfo::MeasureTitleWidths()
{
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    CStringArray titles;
    GetColumnTitles(titles, m_tabType);
    m_widths.SetSize(static_cast<INT_PTR>(m_fields.size()));
    if (!font || !GetSafeHwnd() || titles.GetSize() > m_widths.GetSize())
        return;
    CClientDC dc(this);
    const double w = font->CalcTextSizeCached(&dc, CString("國")).cx;
    // The padding is 0.8 of a full-width character, cut to whole pixels: a character 16 wide adds
    // 12. This overwrites the widths of the last layout, so measuring starts from the titles
    // again.
    for (INT_PTR i = 0; i < titles.GetSize(); ++i)
        m_widths[i] = static_cast<UINT>(font->CalcTextSize(&dc, titles[i]).cx + static_cast<int>(0.8 * w));
}

// Gives the width of the title or of the widest cell, whichever is larger, over all members and
// not just the visible ones. Field 2 is measured with font 0, the others with font 1.
int CSectorIdxInfo::MeasureColumn(int i)
{
    const int field = m_fields[static_cast<size_t>(i)];
    CSectorModeData* settings = GetModeData();
    CFontRef* font = settings ? settings->GetFont(field == 2 ? 0 : 1) : nullptr;
    int widest = static_cast<int>(m_widths[i]);
    if (!font || !GetSafeHwnd())
        return widest;
    CClientDC dc(this);
    const int minimum = 2 * static_cast<int>(font->CalcTextSizeCached(&dc, CString("0")).cx);
    for (size_t r = 0; r < m_members.size(); ++r) {
        CStockKey* key = m_pool.GetPoolStockKey(m_members[r].GetString());
        // A row without a stock key still reserves room for two digits.
        if (!key && field != 2) {
            widest = std::max(widest, minimum);
            continue;
        }
        CString text;
        if (field == 159 || field == -1034)
            text = CSectorIdxListWnd::GetDerivedFieldText(key, field);
        else if (m_model)
            m_model->GetCellText(static_cast<UINT>(r), field, text);
        widest = std::max(widest, m_list.MeasureColumnWidth(field, text));
    }
    return widest;
}

void CSectorIdxInfo::LayoutColumns()
{
    // Until ApplyColumns has given the list as many columns as m_fields, there is nothing to lay
    // out.
    if (!GetSafeHwnd() || m_list.GetColumnCount() != static_cast<int>(m_fields.size()) || m_fields.empty())
        return;
    CRect client;
    GetClientRect(&client);
    const int available = client.Width() - (NeedsScrollBar(client.Height()) ? kScrollWidth : 0);
    MeasureTitleWidths();
    const int n = static_cast<int>(m_fields.size());
    std::vector<int> w(static_cast<size_t>(n));
    int total = 0;
    for (int i = 0; i < n; ++i) {
        w[static_cast<size_t>(i)] = MeasureColumn(i);
        total += w[static_cast<size_t>(i)];
    }
    // The spare width goes to the first `count` columns that have a width
    // (a column of width 0 is not counted); the last of them takes the rest.
    auto spread = [&](int count) {
        std::vector<size_t> counted;
        int used = 0;
        for (int i = 0; i < count; ++i)
            if (w[static_cast<size_t>(i)] > 0) {
                counted.push_back(static_cast<size_t>(i));
                used += w[static_cast<size_t>(i)];
            }
        if (counted.empty())
            return;
        // Widths 100, 80 and 70 in 401 pixels leave 151, so each gets 50 and the last takes the
        // odd pixel: 150, 130, 121.
        const int spare = (available - used) / static_cast<int>(counted.size());
        int sum = 0;
        for (size_t i : counted) {
            w[i] += spare;
            sum += w[i];
        }
        w[counted.back()] += available - sum;
    };
    if (total <= available) {
        spread(n);
    } else {
        // drop columns from the right, never the first two
        int shown = n;
        // Widths 120, 80, 90 and 70 need 360. In 300 pixels the last one gets width 0, and the
        // other three share the 10 left over: 123, 83, 94. A dropped column keeps its index, so
        // field and column numbers still match.
        while (shown > 2 && total > available) {
            total -= w[static_cast<size_t>(shown - 1)];
            w[static_cast<size_t>(shown - 1)] = 0;
            --shown;
        }
        if (total <= available) {
            spread(shown);
        } else {
            // Two columns are left and still do not fit: the first keeps its width and the second
            // takes the rest. Should that be negative, it is set to 0 below.
            int others = 0;
            for (int i = 0; i + 1 < shown; ++i)
                others += w[static_cast<size_t>(i)];
            w[static_cast<size_t>(shown - 1)] = available - others;
        }
    }
    for (int i = 0; i < n; ++i) {
        m_widths[i] = static_cast<UINT>(std::max(w[static_cast<size_t>(i)], 0));
        m_list.SetColumnWidthValue(i, std::max(w[static_cast<size_t>(i)], 0));
    }
    m_list.RefreshLayout();
}

void CSectorIdxInfo::LayoutWindows(int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || !m_list.GetSafeHwnd())
        return;
    // Cached texts belong to the former layout, so they are dropped before the windows are placed.
    if (m_cache)
        m_cache->Reset();
    int h = cy;
    if (m_showTabs) {
        h = cy - kTabHeight;
        m_tabs.MoveWindow(0, h, cx, kTabHeight, TRUE);
        m_tabs.ShowWindow(SW_SHOW);
    } else {
        m_tabs.ShowWindow(SW_HIDE);
    }
    // Gets the full height, not `h`, because VisibleRows takes off the tab strip itself.
    ClampTopRow(cy);
    if (NeedsScrollBar(cy)) {
        if (!GetModeData())
            return;
        // In bare full screen the list has the whole width and the scroll bar lies just outside
        // the right edge.
        const int x = IsFullScreenBare(this) ? cx : cx - kScrollWidth;
        m_scroll.MoveWindow(x, 0, kScrollWidth, h, TRUE);
        m_scroll.ShowWindow(SW_SHOW);
        m_list.MoveWindow(0, 0, x, h, TRUE);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_DISABLENOSCROLL | SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nMin = 0;
        // With 20 members and a page of 8, the Win32 rule gives 19 - 8 + 1 = 12 as the last
        // position, the same top row that ClampTopRow allows.
        info.nMax = m_members.empty() ? 0 : static_cast<int>(m_members.size()) - 1;
        info.nPos = m_topRow;
        info.nPage = static_cast<UINT>(VisibleRows(cy));
        // A page of 0 rows is not passed on.
        if (info.nPage == 0)
            info.fMask &= ~SIF_PAGE;
        m_scroll.SetScrollInfo(&info, TRUE);
    } else {
        // All rows fit, so an old scroll position must not hide the first ones.
        m_topRow = 0;
        m_list.MoveWindow(0, 0, cx, h, TRUE);
        m_scroll.ShowWindow(SW_HIDE);
    }
    SyncList();
}

// Carries m_topRow and m_selectedRow over to the list. m_selectedRow counts from the first display
// row, while the list wants a screen row: row 14 with top row 12 is passed as 2. The selection is
// first cut to the last member in case the list got shorter.
void CSectorIdxInfo::SyncList()
{
    CRect client;
    GetClientRect(&client);
    const int v = VisibleRows(client.Height());
    if (v == 0 || m_members.empty())
        return;
    if (m_list.GetTopRow() != m_topRow)
        m_list.SetTopRow(m_topRow);
    m_selectedRow = std::min(m_selectedRow, static_cast<int>(m_members.size()) - 1);
    m_list.SetSelectedRow(m_selectedRow - m_topRow);
}

// ---- keys, scrolling, clicks ----

void CSectorIdxInfo::ScrollTo(int top)
{
    // A line up at row 0 arrives here as -1; there is nothing to move.
    if (top < 0) {
        m_topRow = 0;
        return;
    }
    // A top row past the last member is ignored rather than clamped.
    if (top >= static_cast<int>(m_members.size()))
        return;
    m_topRow = top;
    SyncList();
    if (m_scroll.GetSafeHwnd())
        m_scroll.SetScrollPos(m_topRow, TRUE);
}

void CSectorIdxInfo::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    if (m_members.empty())
        return;
    CRect client;
    GetClientRect(&client);
    const int v = VisibleRows(client.Height());
    const int count = static_cast<int>(m_members.size());
    // Stops when the last member reaches the bottom. With 20 members and 8 rows, a page down from
    // 11 asks for 19 and gets 12.
    auto limited = [&](int t) { return t + v - 1 >= count - 1 ? std::min(t, count - v) : t; };
    int top = m_topRow;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top = limited(top + 1); break;
    case SB_PAGEDOWN: top = limited(top + v); break;
    case SB_PAGEUP: top = std::max(top - v, 0); break;
    // The list moves when the thumb is released; other codes, thumb tracking among them, fall to
    // the default and do nothing.
    case SB_THUMBPOSITION: top = static_cast<int>(pos); break;
    default: return;
    }
    ScrollTo(top);
}

BOOL CSectorIdxInfo::OnMouseWheel(UINT, short delta, CPoint)
{
    CRect client;
    GetClientRect(&client);
    // Fine wheels that send less than a full notch are not handled here, and neither is a list
    // that fits without scrolling.
    if (!NeedsScrollBar(client.Height()) || delta == 0 || delta % WHEEL_DELTA != 0)
        return FALSE;
    // One wheel message moves one page, whatever the number of notches in it.
    SendMessage(WM_VSCROLL, delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
    return TRUE;
}

void CSectorIdxInfo::OnKeyDown(UINT ch, UINT, UINT)
{
    if (!GetModeData() || m_members.empty())
        return;
    CRect client;
    GetClientRect(&client);
    const int page = VisibleRows(client.Height());
    const int count = static_cast<int>(m_members.size());
    const int tabs = m_tabs.GetTabCount();
    switch (ch) {
    case VK_BACK:
    case VK_SPACE:
        if (tabs > 0) {
            const int current = std::max(m_tabs.GetCurSel(), 0);
            // Both directions wrap round: with 4 tabs, Backspace on tab 0 gives (4 + 0 - 1) % 4 =
            // 3, and Space on tab 3 gives 0.
            m_tabs.SetCurSel(ch == VK_BACK ? (tabs + current - 1) % tabs : (current + 1) % tabs, FALSE);
            OnTabChanged();
        }
        return;
    case VK_RETURN: m_enter = TRUE; break;
    case VK_PRIOR:
    case VK_NEXT:
        // Selection and top row move together, and the top is clamped afterwards. With 20 members
        // and a page of 8, Page Down from row 10 selects row 18, while the top row stops at 12.
        if (ch == VK_PRIOR && m_selectedRow >= 0)
            m_selectedRow = m_topRow = std::max(m_selectedRow - page, 0);
        if (ch == VK_NEXT && m_selectedRow < count)
            m_selectedRow = m_topRow = std::min(m_selectedRow + page, count - 1);
        ClampTopRow(client.Height());
        SyncList();
        if (m_scroll.GetSafeHwnd())
            m_scroll.SetScrollPos(m_topRow, TRUE);
        break;
    case VK_UP:
        if (m_selectedRow > 0) {
            const BOOL moved = m_list.SelectPrevRow();
            // Changed before any scrolling, because OnVScroll ends in SyncList, which sets the
            // list's selection from m_selectedRow.
            m_selectedRow -= 1;
            if (!moved && m_list.GetTopRow() != 0)
                OnVScroll(SB_LINEUP, 0, nullptr);
        }
        break;
    case VK_DOWN:
        if (m_selectedRow + 1 < count) {
            m_selectedRow += 1;
            if (!m_list.SelectNextRow() && NeedsScrollBar(client.Height()))
                OnVScroll(SB_LINEDOWN, 0, nullptr);
        }
        break;
    default: return;
    }
    // Reached by Enter and the moving keys. The pane is told the symbol and whether Enter was
    // pressed, except in bare full screen.
    const CString id = SelectedId();
    if (!IsFullScreenBare(this))
        if (CSectorPaneWnd* pane = Pane())
            pane->NotifyPageSymbol(id, m_enter, TRUE, CString(), -1);
    m_enter = FALSE;
    // Must come before OnActiveSymbolChanged, which compares with the id that this call sets
    // aside.
    SaveActiveSymbol(id);
    OnActiveSymbolChanged(id);
}

void CSectorIdxInfo::SelectScreenRow(int row)
{
    // `row` counts from the top of the screen, and -1 means no row. A click below the last member
    // is ignored.
    if (m_members.empty() || row == -1 || row + m_topRow >= static_cast<int>(m_members.size()))
        return;
    m_list.SetSelectedRow(row);
    m_list.InvalidateRow(row, TRUE);
    m_selectedRow = row + m_topRow;
}

BOOL CSectorIdxInfo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (GetModeData() && header && header->hwndFrom == m_list.GetSafeHwnd()) {
        // The kind of notification comes in wParam; for a cell click the header's code field
        // carries the screen row.
        switch (wParam) {
        case CSymbolPoolGridWnd::kNotifySelectionScrolled: m_selectedRow = m_list.GetSelectedAbsRow(); break;
        case GN_HEADERCLICK:
            m_list.SortByClickedColumn();
            // Remembered by field rather than by column, so that SelectTab can find it again in
            // another column set.
            m_sortField = m_list.GetSortFieldIdOfColumn();
            // Sorting may have moved the selected symbol, so its row is read back from the list.
            m_selectedRow = m_list.GetSelectedAbsRow();
            break;
        case GN_CELLCLICK: SelectScreenRow(static_cast<int>(header->code)); break;
        default: break;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---- notifications and timer ----

LRESULT CSectorIdxInfo::OnServiceNotify(WPARAM kind, LPARAM data)
{
    if (kind != 3 || !data)
        return 0;
    int code = 0;
    // The code lies 72 bytes into the data and is copied out, which makes no demand on alignment.
    std::memcpy(&code, reinterpret_cast<const char*>(data) + 72, sizeof code);
    if (code == 18) {
        m_widthCheck = TRUE;
        // The updated flag makes the timer lay the columns out anew instead of just checking the
        // cached texts.
        if (m_cache)
            m_cache->SetUpdated(TRUE);
    } else if (code == 28 || code == 29) {
        m_list.Invalidate(FALSE);
    }
    return 0;
}

void CSectorIdxInfo::OnQuoteNotify(UINT kind, LPARAM data)
{
    switch (kind) {
    case 1:
    case 2: Refresh(FALSE); return;
    case 3:
    case 4:
    case 5:
    case 6: {
        if (!data)
            return;
        // Done before the row lookup, so the index is updated even when the notification names a
        // symbol that is not a member.
        if (kind == 3)
            if (CStockKey* index = GetIndexKey())
                index->UpdateDBData(MembersItem(), "");
        // At most 19 bytes are copied, and the last of the 20 stays zero to end the text.
        char id[20] = {};
        std::memcpy(id, reinterpret_cast<const char*>(data), 19);
        auto it = id[0] ? m_rowMap.find(CString(id)) : m_rowMap.end();
        if (it == m_rowMap.end())
            return;
        BOOL changed = FALSE;
        if (kind == 5) {
            int n = 0;
            // Kind 5 carries a count at byte 20 and 16-bit flags from byte 24. No more than 22
            // flags are read, whatever the count says.
            std::memcpy(&n, reinterpret_cast<const char*>(data) + 20, sizeof n);
            const auto* fields = reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(data) + 24);
            for (int i = 0; i < std::min(n, 22); ++i)
                changed = changed || fields[i] == 1;
        }
        CStockKey* key = m_pool.GetPoolStockKey(id);
        if (!key || !m_model)
            return;
        key->UpdateOtherQuote();
        key->UpdateQuote();
        m_model->UpdateRow(key, key->GetRelatedStockKey(), nullptr, CQuoteUpdateContext(),
                           static_cast<UINT>(it->second), m_cache.get(), changed, 0);
        // Widths are not measured for each quote; the check is left to the timer.
        if (m_cache && m_cache->IsEnabled())
            m_widthCheck = TRUE;
        // In the split state the pane is asked to repaint later, otherwise the one row is redrawn
        // now.
        CSectorPaneWnd* pane = Pane();
        if (pane && pane->GetPageSplitState())
            pane->SetRepaintPending(TRUE);
        else
            m_list.RepaintModelRow(it->second);
        return;
    }
    case 8:
        // The data names the index whose members changed. Without this erase LoadMembers would go
        // on using the cached text.
        if (data)
            m_memberTexts.erase(CString(reinterpret_cast<const char*>(data)));
        Refresh(FALSE);
        Relayout();
        return;
    case 13:
    case 14: Refresh(TRUE); return;
    default: return;
    }
}

void CSectorIdxInfoFI::OnQuoteNotify(UINT kind, LPARAM data)
{
    // the base renews item 37 of the sector on kind 3 (this window's members item)
    CSectorIdxInfo::OnQuoteNotify(kind, data);
    // Tested after the base call, which may have rebuilt the constituent list.
    if (!m_constituents)
        return;
    CUIntArray affected;
    if (!m_constituents->MatchNotify(static_cast<int>(kind), data, &affected, nullptr))
        return;
    m_constituents->AddRef();
    // Kinds 3 and 4 pass with data alone; kind 5 needs at least one flag equal to 1, and kind 6
    // needs 1 in its first 16-bit value.
    BOOL go = kind >= 3 && kind <= 6 && data;
    if (go && kind == 5) {
        int n = 0;
        std::memcpy(&n, reinterpret_cast<const char*>(data) + 20, sizeof n);
        const auto* fields = reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(data) + 24);
        go = FALSE;
        for (int i = 0; i < std::min(n, 22); ++i)
            go = go || fields[i] == 1;
    } else if (go && kind == 6) {
        int16_t first = 0;
        std::memcpy(&first, reinterpret_cast<const char*>(data) + 20, sizeof first);
        go = first == 1;
    }
    if (go) {
        // one fetch renews every item the notification named
        if (affected.GetSize() > 0)
            m_constituents->FetchQuotes(nullptr, 0, TRUE);
        const int share = m_list.FindColumnOfField(CSectorIdxListWnd::kDerivedShare);
        const int change = m_list.FindColumnOfField(CSectorIdxListWnd::kDerivedChange);
        if (share >= 0 || change >= 0) {
            m_list.MarkDerivedChanges();
            // every member row's derived cells: a constituent may belong to any row
            const int rows = m_list.GetVisibleRowCount(0) + 1;
            for (int r = 0; r < rows && r + m_list.GetTopRow() < static_cast<int>(m_members.size()); ++r) {
                if (share >= 0)
                    m_list.InvalidateCell(r, share);
                if (change >= 0)
                    m_list.InvalidateCell(r, change);
            }
        }
    }
    m_constituents->Release();
}

// Compares the cached texts with the present widths, without measuring each member as
// LayoutColumns does. The layout fills the available width, so a text that outgrows its column
// lifts the total above it: 150, 130 and 120 fill 400, and a text of 135 in the second column
// makes 405 and brings a new layout.
void CSectorIdxInfo::FitCheck()
{
    if (!m_cache || !m_cache->IsEnabled() || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int available = client.Width() - (NeedsScrollBar(client.Height()) ? kScrollWidth : 0);
    int total = 0;
    for (int i = 0; i < static_cast<int>(m_fields.size()) && i < m_widths.GetSize(); ++i) {
        const int width = static_cast<int>(m_widths[i]);
        // Columns dropped by the layout have width 0 and do not count.
        if (width == 0)
            continue;
        CString text;
        if (!m_cache->Lookup(static_cast<UINT>(m_fields[static_cast<size_t>(i)]), text)) {
            total += width;
            continue;
        }
        const int measured = m_list.MeasureColumnWidth(m_fields[static_cast<size_t>(i)], text);
        if (measured > width)
            m_list.SetColumnWidthValue(i, width);
        total += std::max(measured, width);
    }
    if (total > available) {
        Relayout();
    } else {
        m_list.RefreshLayout();
        m_list.Invalidate(FALSE);
    }
}

void CSectorIdxInfo::OnTimer(UINT_PTR id)
{
    if (id != kTimer)
        return;
    ++m_ticks;
    if (m_ticks % 3 == 0 && m_widthCheck) {
        // Without a cache there is nothing to compare, so the full layout is done as well. The
        // request flag is then cleared, and ticks cost nothing until new data sets it again.
        if (!m_cache || m_cache->IsUpdated()) {
            Relayout();
            if (m_cache)
                m_cache->SetUpdated(FALSE);
        } else {
            FitCheck();
        }
        m_widthCheck = FALSE;
    }
}

// ---- derived values ----

int CSectorIdxInfo::ComputeRatio(CStockList* list, const std::map<CString, int>& table, CStockKey* key, CString& text)
{
    text = "--";
    if (!key || !list)
        return QV_MISSING;
    const double value = key->GetStockValue();
    CString ids;
    if (!(value > 0) || !key->GetExtAttrField(12, "V1", ids))
        return QV_MISSING;
    CStringArray parts;
    SplitString(ids, parts, ',', TRUE);
    double sum = 0;
    CStockKey* last = nullptr;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        auto it = table.find(CString(parts[i]).Trim());
        CStockKey* member = it == table.end() ? nullptr : list->GetStockKey(it->second);
        const int v = member ? member->GetField(52) : QV_MISSING;
        // One constituent that is unknown or has no positive price makes the whole ratio missing,
        // since a partial sum would give a wrong figure.
        if (!member || IsMissing(v) || v <= 0)
            return QV_MISSING;
        sum += v;
        last = member;
    }
    if (!(sum > 0))
        return QV_MISSING;
    // The scale depends on the symbol type: the sum times 10000 by default, the bare sum for types
    // 3 and 4, and for type 16 the sum times field 128 of the last constituent, where 0 counts as
    // 1.
    double divisor = sum * 10000;
    const int type = key->GetSymbolType();
    if (type == 3 || type == 4) {
        divisor = sum;
    } else if (type == 16) {
        const int unit = last ? last->GetField(128) : QV_MISSING;
        if (IsMissing(unit))
            return QV_MISSING;
        divisor = sum * (unit == 0 ? 1 : unit);
    }
    const int result = static_cast<int>(value / divisor * 1000000);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", result * 0.0001);
    text = buf;
    return result;
}

int CSectorIdxInfo::GetDerivedText(CStockKey* key, int field, CString& text) const
{
    text = "--";
    if (!key || (field != 159 && field != -1034))
        return QV_MISSING;
    CString ratio;
    const int r = ComputeRatio(m_constituents, m_constituentTable, key, ratio);
    // Field 159 is the ratio itself; what follows serves the change, field -1034.
    if (field == 159) {
        text = ratio;
        return r;
    }
    CString before;
    key->GetFieldString(177, before, 0);
    before.Trim();
    if (IsMissing(r) || before.IsEmpty() || before == "--")
        return QV_MISSING;
    char buf[48];
    // The ratio text is in percent while field 177 is a plain fraction, hence the factor 100:
    // "25.00" against "0.24" gives "1.00".
    std::snprintf(buf, sizeof buf, "%.2f", std::atof(ratio.GetString()) - std::atof(before.GetString()) * 100);
    text = buf;
    return text.GetLength();
}
