// The quote-list pane's shared sorts and automatic-sort replies: a "sort:"
// text of another quote list of the page applied here, the text of a server
// sort request, the reading of a sort reply, the exchange part of symbol
// codes between numbers and names, the rank table and the rows rebuilt in a
// replied order.
#include "panes/quotelist/quotepanewnd.h"

#include "common/managers/quotemanager.h"
#include "common/base/appservices.h"
#include "common/managers/managerregistry.h"

#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "dizi/qvcombos.h"
#include "pages/records/pagerecord.h"
#include "pages/view/pageviewwnd.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "resources/strings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kSortRequestFormatId = 63710;
// A user list longer than this is not sorted automatically.
constexpr int kAutoSortMaxUserList = 300;

// Empty pieces are dropped, so "3,,1," gives "3" and "1", and an empty text gives an empty vector.
// A caller can't tell from the result where a gap was.
std::vector<CString> SplitNonEmpty(const CString& text, char sep) {
    std::vector<CString> parts;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(sep, start);
        if (end < 0) end = text.GetLength();
        CString part = text.Mid(start, end - start);
        if (!part.IsEmpty()) parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// The integer before the next `sep`, removed with it (the whole rest when
// there is none).
int TakeInt(CString& text, char sep) {
    // Parses and consumes from the left: "20,78,1" with ',' returns 20 and leaves "78,1". Text
    // that is no number counts as 0, because atoi reports no error.
    const int at = text.Find(sep);
    const CString head = at < 0 ? text : text.Left(at);
    text = at < 0 ? CString() : text.Mid(at + 1);
    return std::atoi(head);
}

// The fields for which a pane with a live first grid may sort automatically; IsAutoSortActive and
// IsServerSortable both rest on this test.
bool IsServerSortField(int field) { return field == 78 || field == 79 || field == 51 || field == 52; }

} // namespace

// ------------------------------------------------------------------ 0x602

LRESULT CQuotePaneWnd::OnSetSymbolList(WPARAM wParam, LPARAM lParam) {
    // The message comes in two forms. A non-empty text in lParam is a sort command and wins;
    // otherwise wParam is a list to show. The text form answers 1 even when ApplySortCommand finds
    // nothing to change.
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text && *text) {
        ApplySortCommand(CString(text));
        return 1;
    }
    auto* list = reinterpret_cast<CListID*>(wParam);
    CQuoteModeData* data = GetQuoteModeData();
    if (!list || !data || data->IsSymbolLocked()) return 0;
    CListID* own = GetListID(data, 0);
    if (!own) return 0;
    // With chosen groups only a list of one of them is taken.
    if (data->GetSelectedGroups().GetSize() > 0) {
        CString group, sub;
        SplitGroupText(list->GetID(), group, sub);
        int position = -1;
        // A list outside the chosen groups is refused with 0, but just when the group combo has
        // entries; with an empty or absent combo the list goes on to the tests below.
        if (!FindSelectedGroup(list->GetType(), group, position) && m_pGroupCombo && m_pGroupCombo->GetCount() > 0)
            return 0;
    }
    if (list->GetType() != LISTTYPE_ADHOC) {
        // A locked group keeps the pane in its group; the user's lists and
        // the trade service's lists are each one group.
        const bool family = list->GetType() == LISTTYPE_USER || list->GetType() == LISTTYPE_TS;
        // Answers 1 without taking the list. User and trade service lists pass on an equal type
        // alone, while other types must also be of the same group.
        if (data->GetLockGroup() &&
            (own->GetType() != list->GetType() || (!family && !own->IsEqualGroup(*list))))
            return 1;
        // For lists other than ad hoc ones, type and ID decide whether the list is already shown;
        // an ad hoc list is compared as a whole. Either way the reload is spared.
        if (own->GetType() == list->GetType() && own->GetID() == list->GetID()) return 1;
    } else if (*own == *list) {
        return 1;
    }
    data->SetListID(*list);
    // The saved order belongs to the list just replaced. RestoreSavedOrder checks it by length
    // alone, so an old order left here could be laid over a new list with the same number of rows.
    data->GetSortIdxInList().RemoveAll();
    data->GetSortIdx().RemoveAll();
    FillGroupCombo();
    ReloadList(TRUE, TRUE, TRUE);
    SetPageModified(1, 0, 0);
    return 1;
}

// ------------------------------------------------------------------ shared sorts

BOOL CQuotePaneWnd::SortCommandChanged(int state, int field, const CUIntArray& indexes) {
    // TRUE means the command differs from what the pane has: another order, field or state.
    // Without mode data nothing can be compared, and the answer is TRUE as well.
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return TRUE;
    const CUIntArray& saved = data->GetSortIdxInList();
    if (saved.GetSize() != indexes.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < saved.GetSize(); ++i)
        if (saved[i] != indexes[i]) return TRUE;
    return m_nSortState != state || m_nSortField != field;
}

// Reads symbol, first row, field and state up to the ';', then the row indexes after the next ':'.
// For example "sort:ABC.N,20,78,1;Idxs:2,0,1" gives symbol ABC.N, first row 20, field 78, state 1
// and the order 2, 0, 1. Without a ';' just the indexes are read and the other values keep their
// defaults.
void CQuotePaneWnd::ApplySortCommand(const CString& command) {
    CQuoteModeData* data = GetQuoteModeData();
    if (command.IsEmpty() || !data) return;
    int state = 0, field = -1, firstRow = -1;
    CString symbol;
    CString text = command;
    text.Replace("sort:", "");
    if (text.Find(';') >= 0) {
        const int comma = text.Find(',');
        symbol = comma < 0 ? text : text.Left(comma);
        text = comma < 0 ? CString() : text.Mid(comma + 1);
        firstRow = TakeInt(text, ',');
        field = TakeInt(text, ',');
        if (!text.IsEmpty()) state = TakeInt(text, ';');
    }
    CUIntArray indexes;
    CString indexText;
    if (const int colon = text.Find(':'); colon >= 0) {
        indexText = text.Mid(colon + 1);
        indexText.Trim();
        for (const CString& part : SplitNonEmpty(indexText, ','))
            indexes.Add(static_cast<UINT>(std::strtoul(part, nullptr, 10)));
    }
    // A command without indexes is ignored, and so is one that repeats the present sort, so the
    // same text arriving twice causes no second rebuild or layout.
    if (indexes.GetSize() == 0 || !SortCommandChanged(state, field, indexes)) return;

    m_nSortState = state;
    m_nSortField = field;
    // The sort must be stored before SetSortIndexes runs, because RestoreSavedOrder takes the
    // column and state back out of the mode data and gives up if the column is not shown.
    data->SetSort(field, state);
    // firstRow is still -1 when the command carried no row, hence the lower bound of 0.
    data->SetScreenStart(std::max(firstRow, 0));
    m_nPrevRow = m_nCurRow;
    SetSortIndexes(indexText);
    if (data->GetActiveSymbolID().CompareNoCase(symbol) != 0) data->SetSymbol(symbol, TRUE, FALSE);
    m_nPrevRow = m_nCurRow;
    // Looked up after the rows are in their new order; a row number found earlier would point at
    // another symbol.
    m_nCurRow = FindActiveSymbolRow();
    // The sender may have had more rows than this pane. With no rows here the upper bound is 0,
    // which keeps the clamp range valid.
    m_nTopRow = std::clamp(data->GetScreenStart(), 0, std::max(GetShownRowCount() - 1, 0));
    m_bQuoteArrived = true;
    PassRowsToGrids();
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    PlaceCursor();
}

// Both saved arrays get the same numbers here, unlike in SaveOrder, where one holds row ids and
// the other list indexes. An empty text leaves the saved arrays alone and just applies them again.
void CQuotePaneWnd::SetSortIndexes(const CString& text) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    const std::vector<CString> parts = SplitNonEmpty(text, ',');
    if (!parts.empty()) {
        CUIntArray& inList = data->GetSortIdxInList();
        CUIntArray& index = data->GetSortIdx();
        inList.RemoveAll();
        index.RemoveAll();
        for (const CString& part : parts) {
            const UINT value = static_cast<UINT>(std::atoi(part));
            inList.Add(value);
            index.Add(value);
        }
    }
    RestoreSavedOrder();
}

// Puts m_rows into the order kept in the mode data. Nothing changes unless the sort column is one
// of the title's fields, or the page is a warrant page, and both arrays are as long as the present
// row count.
void CQuotePaneWnd::RestoreSavedOrder() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pStockList) return;
    CPageRecord* page = GetPageRecord();
    bool inSet = false;
    if (m_pTitle && data->GetSortColumn() >= 0)
        for (int c = 0; c < m_pTitle->GetFieldCount() && !inSet; ++c) inSet = m_pTitle->GetFieldID(0, c) == data->GetSortColumn();
    if (!(page && page->IsWarrantPage()) && !inSet) return;
    const CUIntArray& inList = data->GetSortIdxInList();
    const CUIntArray& index = data->GetSortIdx();
    if (inList.GetSize() == 0 || inList.GetSize() != index.GetSize() || inList.GetSize() != m_nRowCount) return;
    std::map<int, QuoteRowEntry> entries;
    // Keyed by list index so that the saved order can pick rows in any sequence: index 2, 0, 1
    // puts the row with list index 2 first. An index that matches no row yields an entry with just
    // its numbers set.
    for (const QuoteRowEntry& row : m_rows) entries[row.listIndex] = row;
    std::vector<QuoteRowEntry> ordered;
    ordered.reserve(m_rows.size());
    for (INT_PTR k = 0; k < index.GetSize(); ++k) {
        const int listIndex = static_cast<int>(index[k]);
        QuoteRowEntry row;
        if (auto it = entries.find(listIndex); it != entries.end()) row = it->second;
        row.listIndex = listIndex;
        row.rowId = static_cast<int>(inList[k]);
        ordered.push_back(row);
    }
    m_rows = std::move(ordered);
    m_nSortField = data->GetSortColumn();
    // Despite the getter's name, this value is the sort state: 1 sorts from high to low, as
    // BuildSortRanks and ApplyAutoSortOrder read it, and 0 switches automatic sorting off. It has
    // to be set before TakeOrderCodes, which derives the ranks from it.
    m_nSortState = data->GetAscending();
    TakeOrderCodes();
    if (IsAutoSortActive()) {
        // Rebuilt explicitly, since ApplyAutoSortOrder makes this map just when it is empty and
        // would otherwise go on using the present one. Passing FALSE leaves the cursor and top row
        // as they are.
        BuildCodeToRow();
        const CString codes = m_strOrderCodes;
        ApplyAutoSortOrder(FALSE);
        m_strOrderCodes = codes;
    }
    PassRowsToGrids();
}

// Writes the two arrays RestoreSavedOrder reads, with equal lengths as it demands. m_nRowCount
// must already match m_rows when this is called.
void CQuotePaneWnd::SaveOrder() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    CUIntArray& inList = data->GetSortIdxInList();
    CUIntArray& index = data->GetSortIdx();
    inList.SetSize(m_nRowCount);
    index.SetSize(m_nRowCount);
    for (int k = 0; k < m_nRowCount && k < static_cast<int>(m_rows.size()); ++k) {
        inList[k] = static_cast<UINT>(m_rows[static_cast<size_t>(k)].rowId);
        index[k] = static_cast<UINT>(m_rows[static_cast<size_t>(k)].listIndex);
    }
}

// The count limits the rows looked at, not the codes returned: captions, rows without a list index
// and rows without text are passed over, so fewer codes may come back.
CString CQuotePaneWnd::RowCodes(int count) const {
    CString codes;
    for (int k = 0; k < count && k < static_cast<int>(m_rows.size()); ++k) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(k)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!codes.IsEmpty()) codes += ",";
        codes += row.text;
    }
    return codes;
}

// The ranks are derived from the codes, so the two are renewed together.
void CQuotePaneWnd::TakeOrderCodes() {
    m_strOrderCodes = RowCodes(static_cast<int>(m_rows.size()));
    BuildSortRanks();
}

// Passes the order on for an ad hoc list on a warrant page. It sends what SaveOrder stored, not
// m_rows, for the indexes, so the order must be saved first.
void CQuotePaneWnd::SendSortToPage() {
    CQuoteModeData* data = GetQuoteModeData();
    CPageRecord* page = GetPageRecord();
    CPageViewWnd* view = GetPageView();
    if (!data || !page || !view) return;
    CListID* list = GetListID(data, 0);
    if (!list || list->GetType() != LISTTYPE_ADHOC) return;
    if (page->GetName().Find("Warrant") < 0) return;   // "Warrant" and "Warrant_HK"
    const CUIntArray& inList = data->GetSortIdxInList();
    if (inList.GetSize() == 0) return;
    CString indexes;
    for (INT_PTR i = 0; i < inList.GetSize(); ++i) {
        if (i) indexes += ",";
        indexes.AppendFormat("%u", inList[i]);
    }
    CString text;
    // After "sort:" the values stand in the sequence ApplySortCommand takes them, for example
    // "ABC.N,20,78,1;Idxs:2,0,1", followed by the codes of as many rows as there are indexes.
    text.Format("%s:sort:%s,%d,%d,%d;Idxs:%s-IDs:%s", "SortColumn", data->GetActiveSymbolID().GetString(),
                data->GetScreenStart(), data->GetSortColumn(), data->GetAscending(), indexes.GetString(),
                RowCodes(static_cast<int>(inList.GetSize())).GetString());
    view->ApplySortText(text);
}

// Gives -1 when there is no active symbol or no row shows it. Caption rows are left out by their
// list index, and case is ignored.
int CQuotePaneWnd::FindActiveSymbolRow() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || data->GetActiveSymbolID().IsEmpty()) return -1;
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].listIndex >= 0 && m_rows[r].listIndex < kQuoteCaptionRowBase &&
            m_rows[r].text.CompareNoCase(data->GetActiveSymbolID()) == 0)
            return static_cast<int>(r);
    return -1;
}

void CQuotePaneWnd::PlaceCursor() { UpdateGrids(); }

// ------------------------------------------------------------------ automatic sorting

void CQuotePaneWnd::CheckAutoSortAllowed() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pStockList) return;
    CListID* list = GetListID(data, 1);
    // A user list of 300 symbols still qualifies, one of 301 does not; lists of other types have
    // no limit here. If data or the stock list is absent, the flag keeps its former value.
    m_bAutoSortAllowed = !(list && list->GetType() == LISTTYPE_USER && m_pStockList->GetCount() > kAutoSortMaxUserList);
}

void CQuotePaneWnd::UpdateLocalAutoSort() {
    const int perScreen = GetRowsPerScreen();
    // Rows that fit on one screen, say 20 where 25 fit, are sorted by the pane's own timer. Before
    // a layout gives a row count per screen the flag is false.
    m_bLocalAutoSort = perScreen > 0 && GetShownRowCount() <= perScreen;
}

BOOL CQuotePaneWnd::IsAutoSortActive() {
    // Needs the user's right and the setting, an allowed list and a sort state other than 0. The
    // field test applies just while the first grid has a window.
    if (!g_pSysParam || !g_pSysParam->GetRTSortRight() || !g_pSysParam->GetFieldAutoSort()) return FALSE;
    if (!m_bAutoSortAllowed || m_nSortState == 0) return FALSE;
    CQuoteGridWnd* first = GetGrid(0);
    if (first && first->GetSafeHwnd() && !IsServerSortField(m_nSortField)) return FALSE;
    return TRUE;
}

BOOL CQuotePaneWnd::GetSessionUserInfo(std::map<CString, CString>& pairs) {
    pairs.clear();
    const IAppServices* app = GetAppServices();
    if (!app) return FALSE;
    for (const char* key : {"USERIDFULL", "EXCHAUTH", "RTEXCHAUTH", "REALTIMEEXCHAUTH", "FEATURES", "DATASET"})
        pairs[key] = app->GetUserInfoValue(key);
    return TRUE;
}

// Joins the pairs as "key:value" with ';' between them, leaving out empty ones. The map is ordered
// by key, so equal pairs give equal text.
CString CQuotePaneWnd::BuildSortParamText(const std::map<CString, CString>& pairs) {
    CString text;
    for (const auto& [key, value] : pairs) {
        if (value.IsEmpty() || key.IsEmpty()) continue;
        CString encoded;
        for (int i = 0; i < value.GetLength(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(value[i]);
            // The separators of this format, control characters and '%' itself become a percent
            // sign and two hex digits, so "A;B" turns into "A%3BB". Unescaped, a ';' inside a
            // value would read as the start of the next pair.
            if (ch < 0x20 || ch == 0x7f || ch == ';' || ch == ':' || ch == '|' || ch == '=' || ch == '%') encoded.AppendFormat("%%%02X", ch);
            else encoded += static_cast<char>(ch);
        }
        if (!text.IsEmpty()) text += ";";
        text += key + ":" + encoded;
    }
    return text;
}

void CQuotePaneWnd::BuildSortParam() {
    if (!g_pSysParam || !g_pSysParam->GetRTSortRight() || !g_pSysParam->GetFieldAutoSort()) return;
    // The text is built once and then reused. The due flag is cleared even if no user info could
    // be had, so another attempt needs the flag to be set again.
    if (!m_bSortParamDue || !m_strSortParam.IsEmpty()) return;
    std::map<CString, CString> pairs;
    if (GetSessionUserInfo(pairs)) m_strSortParam = BuildSortParamText(pairs);
    m_bSortParamDue = false;
}

CString CQuotePaneWnd::BuildSortRequestText(int field, int notDescending) {
    BuildSortParam();
    CQuoteModeData* data = GetQuoteModeData();
    CListID* list = data ? GetListID(data, 1) : nullptr;
    if (!list) return CString();
    CString listText = list->ToString();
    if (listText.IsEmpty()) return CString();
    CString group, subGroup;
    // A group is named by its ID, split at the first comma into group and subgroup, and its list
    // text is emptied. For field 78 from high to low the parameter is then ";78;0", while another
    // list puts its own text before the first ';'.
    if (list->GetType() == LISTTYPE_GROUP) {
        const CString& id = list->GetID();
        const int comma = id.Find(',');
        group = comma < 0 ? id : id.Left(comma);
        subGroup = comma < 0 ? CString() : id.Mid(comma + 1);
        listText.Empty();
    }
    CString param;
    param.Format("%s;%d;%d", listText.GetString(), field, notDescending);
    CString text;
    // The format comes from the resources and is filled by position: it has to take four strings
    // in this order, and the compiler can't check it.
    text.Format(CStrUtil::LoadResourceString(kSortRequestFormatId).GetString(), group.GetString(), subGroup.GetString(), param.GetString(),
                m_strSortParam.GetString());
    return text;
}

namespace {
BOOL QuotesConnected() {
    IQuoteManager* quotes = GetQuoteMgr();
    const int state = quotes ? quotes->GetConnState() : 0;
    return state == 2 || state == 3;
}
} // namespace

void CQuotePaneWnd::StartAutoSort(BOOL restart) {
    if (m_cxClient <= 0 || m_cyClient <= 0) return;
    // Without restart a running server request is left alone. Local sorting has no request id, so
    // there a call begins the timer anew.
    if (!restart && m_nSortRequestId != 0) return;
    // Ends the former mode first, because the pane may have changed between timer and server
    // sorting since the last start.
    StopAutoSort();
    if (!IsAutoSortActive() || !QuotesConnected() || !g_pSysParam) return;
    // Local mode sorts at once and then on a timer, with at least one second between runs even if
    // the setting is 0.
    if (m_bLocalAutoSort) {
        RequestSort(m_nSortField, m_nSortState);
        const int seconds = std::max(g_pSysParam->GetFieldAutoSortSecs(), 1);
        SetTimer(kAutoSortTimer, static_cast<UINT>(seconds) * 1000, nullptr);
        m_bSortTimer = true;
        return;
    }
    if (!m_pSortMgr) return;
    m_nSortRequestId = m_pSortMgr->CreateRequest(0);
    if (m_nSortRequestId == 0) return;
    // The new request gets its sort text before it is resumed. SendAutoSortCommand reads
    // m_nSortRequestId, so the id must be stored by then.
    SendAutoSortCommand();
    m_pSortMgr->ResumeRequest(m_nSortRequestId);
}

void CQuotePaneWnd::StopAutoSort() {
    if (m_bSortTimer) KillTimer(kAutoSortTimer);
    m_bSortTimer = false;
    if (m_pSortMgr && m_nSortRequestId != 0) {
        m_pSortMgr->StopRequest(m_nSortRequestId);
        m_pSortMgr->RemoveRequest(m_nSortRequestId);
    }
    // With the id at 0, notices that still arrive for the old request fail the comparison in
    // OnRequestData and OnRequestEnd.
    m_nSortRequestId = 0;
}

void CQuotePaneWnd::ScheduleAutoSort() {
    // Setting a timer that is already running restarts its three seconds, so several calls in a
    // row lead to one start after the last of them.
    if (m_hWnd) SetTimer(kAutoSortStartTimer, 3000, nullptr);
}

void CQuotePaneWnd::OnPaneActivate(BOOL active) {
    CPaneWnd::OnPaneActivate(active);
    // Both directions stop the running sort. Activation starts it again after the delay;
    // deactivation also cancels a start still waiting, which would otherwise set off sorting in an
    // inactive pane.
    StopAutoSort();
    if (active) ScheduleAutoSort();
    else if (m_hWnd) KillTimer(kAutoSortStartTimer);
}

void CQuotePaneWnd::SendAutoSortCommand() {
    if (!m_pSortMgr || m_nSortRequestId == 0 || !g_pSysParam) return;
    // The request text wants the opposite flag to the state: state 1, from high to low, is sent as
    // 0 and other states as 1. The interval is passed in milliseconds.
    const CString text = BuildSortRequestText(m_nSortField, m_nSortState != 1 ? 1 : 0);
    m_pSortMgr->SendSortCommand(m_nSortRequestId, 0, text, 1, g_pSysParam->GetFieldAutoSortSecs() * 1000);
}

// ------------------------------------------------------------------ exchange codes

BOOL CQuotePaneWnd::LoadExchangeNames() {
    void* records = nullptr;
    int count = 0;
    const BOOL answer = VDGetExch(&records, &count, 1);
    const auto* exchanges = static_cast<const QVExchRecord*>(records);
    for (int i = 0; answer && exchanges && i < count; ++i) {
        // One byte longer than the record's field and zeroed, so the name is terminated even when
        // the code fills the field completely.
        char name[sizeof(exchanges[i].code) + 1] = {};
        std::memcpy(name, exchanges[i].code, sizeof(exchanges[i].code));
        m_exchangeNames[exchanges[i].exchId] = name;
        m_exchangeIds[name] = exchanges[i].exchId;
    }
    // The records are released here whatever the answer was; the maps hold their own copies of the
    // names.
    if (records) VDFree(records);
    return answer;
}

// Splits at the last dot, so "AB.C.11" is symbol "AB.C" on exchange 11. A code with no dot, or
// nothing before it, gives an empty result. An unknown exchange becomes an empty name in one
// direction and 0 in the other.
CString CQuotePaneWnd::ConvertCode(const CString& code, BOOL toNames) const {
    const int dot = code.ReverseFind('.');
    if (dot <= 0) return CString();
    const CString symbol = code.Left(dot);
    const CString exchange = code.Mid(dot + 1);
    CString converted;
    if (toNames) {
        auto it = m_exchangeNames.find(std::atoi(exchange));
        if (it != m_exchangeNames.end()) converted = it->second;
    } else {
        auto it = m_exchangeIds.find(exchange);
        converted.Format("%d", it != m_exchangeIds.end() ? it->second : 0);
    }
    return symbol + "." + converted;
}

CString CQuotePaneWnd::ConvertCodeList(const CString& text, BOOL toNames) const {
    CString joined;
    for (const CString& part : SplitNonEmpty(text, ',')) {
        const CString code = ConvertCode(part, toNames);
        // Codes that can't be split are left out, so the result may be shorter than the input, but
        // the order of the rest stays.
        if (code.IsEmpty()) continue;
        if (!joined.IsEmpty()) joined += ",";
        joined += code;
    }
    return joined;
}

// ------------------------------------------------------------------ replies

CString CQuotePaneWnd::ParseSortReply(const CString& reply) {
    if (reply.IsEmpty()) return CString();
    CString text = reply;
    text.TrimRight();
    text += "\n";
    pugi::xml_document doc;
    // Malformed XML ends as an empty string, as does a reply without a Result root;
    // OnAutoSortReply then leaves the rows as they are.
    if (!doc.load_buffer(text.GetString(), static_cast<size_t>(text.GetLength()))) return CString();
    pugi::xpath_node_set nodes = doc.select_nodes("/Result");
    if (nodes.empty()) return CString();
    const pugi::xml_node node = nodes.first().node();
    // The ID attribute takes precedence; a child element named ID is read just when the attribute
    // is absent.
    if (pugi::xml_attribute id = node.attribute("ID")) return CString(id.value());
    return CString(node.child_value("ID"));
}

void CQuotePaneWnd::BuildSortRanks() {
    m_sortRanks.clear();
    if (m_strOrderCodes.IsEmpty() || !m_pStockList) return;
    // Ranks are numbered so that sorting by them in the current direction gives back the order of
    // the codes. With three symbols and codes A,B,C, state 1 gives A=2, B=1, C=0, and other states
    // give A=0, B=1, C=2.
    int r = m_nSortState == 1 ? m_pStockList->GetCount() : -1;
    for (const CString& id : SplitNonEmpty(m_strOrderCodes, ',')) {
        r += m_nSortState == 1 ? -1 : 1;
        m_sortRanks[id] = r;
    }
}

void CQuotePaneWnd::BuildCodeToRow() {
    m_codeToRow.clear();
    if (!m_pStockList) return;
    const auto& headings = m_pStockList->GetGroupEntries();
    std::vector<int> positions;
    int k = 0;
    for (const CStockListGroupEntry& heading : headings) {
        ++k;
        // The map holds list index and row position. Headings get multiples of
        // kQuoteCaptionRowBase as their index, which is how the rest of the code tells captions
        // from symbols.
        m_codeToRow[heading.second] = {k * kQuoteCaptionRowBase, heading.first};
        positions.push_back(heading.first);
    }
    // The walk below compares just the next heading position, so the positions must rise.
    std::sort(positions.begin(), positions.end());
    int position = 0;
    size_t next = 0;
    for (int item = 0; item < m_pStockList->GetCount(); ++item) {
        // Symbols skip the positions taken by headings. With headings at 0 and 3, items 0, 1 and 2
        // land at positions 1, 2 and 4.
        while (next < positions.size() && positions[next] == position) {
            ++position;
            ++next;
        }
        CString id;
        m_pStockList->GetSymbolIdString(item, id, FALSE);
        m_codeToRow[id] = {item, position};
        ++position;
    }
}

void CQuotePaneWnd::InsertSortRank(const CString& id, int rank) {
    // Makes room by moving equal and higher ranks up by one: with A=0 and B=1, inserting X at 1
    // leaves A=0, X=1, B=2.
    for (auto& [key, value] : m_sortRanks)
        if (value >= rank) ++value;
    m_sortRanks[id] = rank;
}

void CQuotePaneWnd::RenameSortRank(const CString& oldId, const CString& newId) {
    auto it = m_sortRanks.find(oldId);
    // An unknown old id changes nothing; otherwise the new id takes over the rank, and with it the
    // place in the order.
    if (it == m_sortRanks.end()) return;
    const int rank = it->second;
    m_sortRanks.erase(it);
    m_sortRanks[newId] = rank;
}

// Rebuilds m_rows from the order codes, then saves, draws and announces the new order.
// BuildSortRanks must have run for the same codes and state, since the sort within groups goes by
// the ranks.
void CQuotePaneWnd::ApplyAutoSortOrder(BOOL keepSelection) {
    CQuoteModeData* data = GetQuoteModeData();
    if (m_strOrderCodes.IsEmpty() || !data || !m_pStockList) return;
    if (m_codeToRow.empty()) BuildCodeToRow();
    const auto& headings = m_pStockList->GetGroupEntries();
    auto entryOf = [this](const CString& text) {
        QuoteRowEntry row;
        row.text = text;
        if (auto it = m_codeToRow.find(text); it != m_codeToRow.end()) {
            row.listIndex = it->second.first;
            row.rowId = it->second.second;
        }
        if (row.listIndex >= kQuoteCaptionRowBase) {
            // A caption keeps its words in sortText and has no text, so RowCodes and the symbol
            // search pass it by.
            row.sortText = text;
            row.text.Empty();
        }
        return row;
    };
    std::vector<QuoteRowEntry> rows;
    // With subtitles shown and partial sorting on, captions stay where they are and symbols move
    // just within their own section.
    if (data->GetShowSubTitle() && data->GetPartialSort()) {
        const int total = m_pStockList->GetCount() + static_cast<int>(headings.size());
        std::map<int, CString> captions;
        for (const CStockListGroupEntry& heading : headings) captions[heading.first] = heading.second;
        int before = 0;
        for (int p = 0; p < total; ++p) {
            if (auto it = captions.find(p); it != captions.end()) {
                rows.push_back(entryOf(it->second));
                ++before;
                continue;
            }
            CString id;
            // Taking off the captions passed so far turns a row position into a stock list index:
            // with headings at 0 and 3, position 4 is item 2.
            m_pStockList->GetSymbolIdString(p - before, id, FALSE);
            QuoteRowEntry row = entryOf(id);
            auto rank = m_sortRanks.find(id);
            // A symbol without a rank gets the lowest value, so it goes to the end of its section
            // from high to low and to the start otherwise.
            row.sortValue = rank == m_sortRanks.end() ? -2147483648.0 : rank->second;
            rows.push_back(row);
        }
        const bool descending = m_nSortState == 1;
        auto begin = rows.begin();
        while (begin != rows.end()) {
            auto end = std::find_if(begin, rows.end(), [](const QuoteRowEntry& r) { return r.listIndex >= kQuoteCaptionRowBase; });
            // Sorts one run between captions. The stable sort leaves symbols with equal values,
            // such as several without a rank, in list order.
            std::stable_sort(begin, end, [descending](const QuoteRowEntry& a, const QuoteRowEntry& b) {
                return descending ? a.sortValue > b.sortValue : a.sortValue < b.sortValue;
            });
            if (end == rows.end()) break;
            begin = end + 1;
        }
    } else {
        // Otherwise the codes alone set the order across groups, and the captions follow after the
        // last symbol.
        for (const CString& id : SplitNonEmpty(m_strOrderCodes, ',')) rows.push_back(entryOf(id));
        for (const CStockListGroupEntry& heading : headings) rows.push_back(entryOf(heading.second));
    }
    m_rows = std::move(rows);
    // Must be set before SaveOrder, which sizes the saved arrays by this count.
    m_nRowCount = static_cast<int>(m_rows.size());
    if (keepSelection) {
        m_nPrevRow = m_nCurRow;
        if (const int found = FindActiveSymbolRow(); found >= 0) m_nCurRow = found;
        const int perScreen = GetRowsPerScreen();
        if (!(g_pSysParam && g_pSysParam->GetFixCursorCommodity()) && perScreen > 0 && m_nCurRow >= 0) {
            const int shown = GetShownRowCount();
            const int lastPage = std::max(shown - perScreen, 0);
            // Moves the view to the page holding the cursor without running past the end. With 10
            // rows a screen, cursor row 27 and 28 rows, the page would start at 20, but the last
            // full screen starts at 18, so 18 is used.
            m_nTopRow = std::min(m_nCurRow / perScreen * perScreen, lastPage);
            data->SetScreenStart(m_nTopRow);
        }
    }
    // Comes before SendSortToPage, which reads these saved arrays.
    SaveOrder();
    // The K bars of field 253 follow the rows in their new order.
    TakeSnapshots(FALSE);
    PassRowsToGrids();
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    PlaceCursor();
    SetPageModified(2, TRUE, FALSE);
    SendSortToPage();
}

// ------------------------------------------------------------------ the sort manager's notices

void CQuotePaneWnd::OnRequestData(int requestId, int value, int, int) {
    if (!m_pSortMgr || requestId == 0 || requestId != m_nSortRequestId) return;
    // The order shown so far is kept so that OnAutoSortReply can tell whether the reply brings a
    // different one.
    m_strPrevOrderCodes = m_strOrderCodes;
    m_strAutoSortReply.Empty();
    // Posted rather than handled here, so the rows are rebuilt when the window takes the message
    // and not inside the manager's call.
    if (m_pSortMgr->GetRequestResult(requestId, value, m_strAutoSortReply) && GetSafeHwnd())
        PostMessage(kMsgAutoSortReply, 0, 0);
}

void CQuotePaneWnd::OnRequestEnd(int requestId, int, int) {
    if (m_pSortMgr && requestId != 0 && requestId == m_nSortRequestId && m_pSortMgr->HasRequest(requestId) &&
        GetSafeHwnd())
        PostMessage(kMsgAutoSortEnded, 0, 0);
}

LRESULT CQuotePaneWnd::OnAutoSortReply(WPARAM, LPARAM) {
    const CString ids = ParseSortReply(m_strAutoSortReply);
    if (ids.IsEmpty()) return FALSE;
    const CString codes = ConvertCodeList(ids, TRUE);
    // A reply that repeats the previous order is dropped, which spares the rebuild and the notice
    // to the page. With no previous order the reply is applied.
    if (codes.IsEmpty() || (!m_strPrevOrderCodes.IsEmpty() && codes == m_strPrevOrderCodes)) return FALSE;
    m_strOrderCodes = codes;
    // The ranks must come from the new codes before the rows are rebuilt, or a partial sort would
    // still follow the old order.
    BuildSortRanks();
    ApplyAutoSortOrder(TRUE);
    return TRUE;
}

LRESULT CQuotePaneWnd::OnAutoSortEnded(WPARAM, LPARAM) { return 1; }

BOOL CQuotePaneWnd::IsQuoteServiceUp() { return QuotesConnected(); }

BOOL CQuotePaneWnd::IsServerSortable(int field) { return IsServerSortField(field) ? TRUE : FALSE; }
