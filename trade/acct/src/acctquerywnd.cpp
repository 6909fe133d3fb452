// The margin and inventory report windows.
#include "trade/acct/acctquerywnd.h"

#include "common/managers/msgsymbol.h"
#include "qvreport/customheader.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "trade/acct/acctpaint.h"
#include "trade/acct/acctqueryviews.h"
#include "trade/acct/acctschema.h"
#include "win32/afxwin.h"

#include <cstring>

namespace {

// The entries are positional and have to follow the member order of Colors. 163 and 164 are also
// the row backgrounds in CFinanceQueryPreRec, as 142 and 143 are in CStoreQueryBaseRec, so those
// numbers stand in two places.
const CMatchArrangerBase::Colors kFinanceColors{161, 159, 160, 162, 163, 164, 151, 152, 153, 154, 155, 156, 157, 158};
const CMatchArrangerBase::Colors kStoreColors{140, 138, 139, 141, 142, 143, 130, 131, 132, 133, 134, 135, 136, 137};

// Overwrites the characters before letting go of them, since Empty alone would leave them in
// memory. SecureZeroMemory is used because the compiler may drop a plain memset on a buffer that
// is not read again.
void Wipe(CString& text) {
    if (!text.IsEmpty())
        SecureZeroMemory(text.GetBuffer(text.GetLength()), static_cast<size_t>(text.GetLength()));
    text.Empty();
}

// Copies at most size - 1 characters and ends the field.
void PutField(char* field, std::size_t size, const CString& text) {
    // Zeroing first supplies the terminator, which strncpy does not write when the text fills its
    // limit: with a size of 8, a ten-character text leaves 7 characters and a zero.
    std::memset(field, 0, size);
    std::strncpy(field, text.GetString(), size - 1);
}

// Gives the control a new paint manager that uses the report's first font for captions and text.
// Without that font the manager keeps its own. The control holds the manager from here on; nothing
// in this file frees it.
CSorvikReportPaintManager* InstallPaintManager(CAuthMatchReportCtrl& control, CReportFontSet& fonts) {
    auto* paint = new CSorvikReportPaintManager;
    if (CFontRef* font = fonts.GetFont(0)) {
        LOGFONT lf = font->GetLogFont();
        paint->SetCaptionFont(lf);
        paint->SetTextFont(lf);
    }
    control.SetPaintManager(paint);
    return paint;
}

// Calls fn for each record of type Row, or of a type derived from it, and returns whether any call
// returned true. Records of other types are skipped. fn stands before the || on purpose: the other
// way round, the first changed row would stop all later rows from being updated.
template <typename Row, typename Fn>
bool ForEachRow(CAuthMatchReportCtrl& control, Fn fn) {
    CXTPReportRecords* records = control.GetRecords();
    if (!records)
        return false;
    bool any = false;
    for (int i = 0; i < records->GetCount(); ++i)
        if (auto* row = dynamic_cast<Row*>(records->GetAt(i)))
            any = fn(*row) || any;
    return any;
}

} // namespace

// ---- margin positions --------------------------------------------------------------

CFinanceQueryPreArranger::CFinanceQueryPreArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::FinanceQueryPre, "CFinanceQueryPreData",
                         IDS_FINANCE_QUERY_TITLE, kFinanceColors, false) {}

bool CFinanceQueryPreArranger::IsHostView(CReportViewBase& view) const {
    return dynamic_cast<CReportFinanceQueryView*>(&view) != nullptr;
}

bool CFinanceQueryPreArranger::InitPaintManager() {
    if (!m_control.GetSafeHwnd())
        return false;
    InstallPaintManager(m_control, m_fonts);
    return true;
}

// Adds one row per margin detail, in the model's sorted order. Empty entries and those whose
// symbol PoolSymbol refuses are left out, and the result is still true: false only means that
// there is no window to fill.
bool CFinanceQueryPreArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool,
                                        const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    const FinanceDetailList& details = model.GetSortedFinanceDetails();
    for (const auto& detail : details) {
        CString id;
        CStockKey* key = nullptr;
        if (!detail || !PoolSymbol(pool, detail->Symbol, id, key))
            continue;
        m_control.AddRecord(new CFinanceQueryPreRec(*detail, key, colors));
    }
    return true;
}

// Refreshes the key once and then updates all rows that carry the symbol, since one symbol can
// appear in several rows. The key has to be refreshed first because the rows read their price from
// the stock key. The control is redrawn once at the end, and only if a cell changed.
bool CFinanceQueryPreArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                           const CMatchColorSetPtr&) {
    if (!HasWindow() || symbolId.IsEmpty() || !m_control.GetRecords())
        return false;
    CStockKey* key = pool.GetPoolStockKey(symbolId.GetString());
    if (!key)
        return false;
    key->UpdateQuote();
    const bool changed = ForEachRow<CFinanceQueryPreRec>(m_control, [&](CFinanceQueryPreRec& row) {
        return key->IsMyID(row.GetSymbolID().GetString()) && row.UpdateQuote();
    });
    if (changed)
        m_control.RedrawControl();
    return changed;
}

// Here each row looks up its own key, so a row whose symbol is not in the pool is passed over
// without stopping the others.
bool CFinanceQueryPreArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool,
                                               const CMatchColorSetPtr&) {
    if (!HasWindow())
        return false;
    const bool changed = ForEachRow<CFinanceQueryPreRec>(m_control, [&](CFinanceQueryPreRec& row) {
        CStockKey* key = pool.GetPoolStockKey(row.GetSymbolID().GetString());
        if (!key)
            return false;
        key->UpdateQuote();
        return row.UpdateQuote();
    });
    if (changed)
        m_control.RedrawControl();
    return changed;
}

// Looks only at the rows on display; the model and the pool are not consulted.
bool CFinanceQueryPreArranger::HasSymbol(CReportRecordModel&, CStockkeyPoolMgr&, const CString& symbolId) {
    return ForEachRow<CFinanceQueryPreRec>(
        m_control, [&](CFinanceQueryPreRec& row) { return row.GetSymbolID() == symbolId; });
}

// ---- inventory -------------------------------------------------------------------------

CStoreQueryArranger::CStoreQueryArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts)
    : CMatchArrangerBase(control, fonts, AcctReportKind::StoreQuery, "CStoreQueryData", IDS_STORE_QUERY_TITLE,
                         kStoreColors, false) {}

bool CStoreQueryArranger::IsHostView(CReportViewBase& view) const {
    return dynamic_cast<CReportStoreQueryView*>(&view) != nullptr;
}

bool CStoreQueryArranger::InitPaintManager() {
    if (!m_control.GetSafeHwnd())
        return false;
    InstallPaintManager(m_control, m_fonts);
    return true;
}

// The two-level header is installed with the columns (InitColumns): its
// height is the paint manager's, which comes first.
bool CStoreQueryArranger::InitHeader() { return HasWindow(); }

// All columns start visible. A saved layout is used only if the host view has one and it contains
// a record for this arranger's layout name; otherwise the default stands. The column table and the
// tree of group headings are then installed together, so both have to describe the same columns.
bool CStoreQueryArranger::InitColumns() {
    const ReportKeyList keys = GetAcctSchema(m_kind).GetColumnKeys();
    std::vector<bool> visible(keys.size(), true);
    if (CReportViewBase* view = GetHostView()) {
        CString layout, record;
        if (view->LoadFieldLayout(layout) && FindLayoutRecord(layout, m_layoutName, m_closeTag, record) >= 0)
            visible = ReadLayoutVisibility(record, keys);
    }
    std::vector<SorvikFieldReport> table = MakeAcctColumnTable(m_kind, visible);
    int treeCount = 0;
    const TreeReportHeaderField* tree = GetStoreQueryTreeHeader(&treeCount);
    return CTreeReportHeader::InitTreeReportHeader(&m_control, tree, treeCount, table.data(),
                                                   static_cast<int>(table.size())) != FALSE;
}

// Returns false and adds nothing when PoolSymbol refuses the symbol. The row type derives from
// CStoreQueryBaseRec, which is how the ForEachRow calls below find it.
bool CStoreQueryArranger::AddRow(const StoreItemData& line, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    CString id;
    CStockKey* key = nullptr;
    if (!PoolSymbol(pool, line.Symbol, id, key))
        return false;
    m_control.AddRecord(new CStoreQueryOtherRec(line, key, colors));
    return true;
}

bool CStoreQueryArranger::FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) {
    if (!HasWindow())
        return false;
    for (const auto& line : model.BuildStoreList(false))
        if (line)
            AddRow(*line, pool, colors);
    return true;
}

// Expects a key that the caller has already refreshed, and checks that it belongs to the row.
// RefreshRowChange is the counterpart that looks the key up and refreshes it itself.
bool CStoreQueryArranger::UpdateRowChange(CStoreQueryBaseRec& row, CStockKey* key) {
    if (!key || !key->IsMyID(row.GetSymbolID().GetString()))
        return false;
    return row.SetQuoteCell(SQC_PRICECHANGERATIO, GetChangeRatioText(key));
}

bool CStoreQueryArranger::RefreshRowChange(CStoreQueryBaseRec& row, CStockkeyPoolMgr& pool) {
    CStockKey* key = pool.GetPoolStockKey(row.GetSymbolID().GetString());
    if (!key)
        return false;
    key->UpdateQuote();
    return row.SetQuoteCell(SQC_PRICECHANGERATIO, GetChangeRatioText(key));
}

bool CStoreQueryArranger::UpdateQuote(CReportRecordModel&, CStockkeyPoolMgr& pool, const CString& symbolId,
                                      const CMatchColorSetPtr&) {
    if (!HasWindow() || symbolId.IsEmpty() || !m_control.GetRecords() || m_control.GetRecords()->GetCount() == 0)
        return false;
    CStockKey* key = pool.GetPoolStockKey(symbolId.GetString());
    if (!key)
        return false;
    key->UpdateQuote();
    const bool changed = ForEachRow<CStoreQueryBaseRec>(m_control, [&](CStoreQueryBaseRec& row) {
        if (!key->IsMyID(row.GetSymbolID().GetString()))
            return false;
        // The price result is kept in a variable and joined after the change cell has been
        // written, so that a changed price does not skip the second cell.
        const bool price = row.SetQuoteCell(SQC_PRICERT, GetLastPriceText(key));
        return UpdateRowChange(row, key) || price;
    });
    if (changed)
        m_control.RedrawControl();
    return changed;
}

bool CStoreQueryArranger::UpdateAllQuotes(CReportRecordModel&, CStockkeyPoolMgr& pool, const CMatchColorSetPtr&) {
    if (!HasWindow())
        return false;
    const bool changed = ForEachRow<CStoreQueryBaseRec>(m_control, [&](CStoreQueryBaseRec& row) {
        CStockKey* key = pool.GetPoolStockKey(row.GetSymbolID().GetString());
        if (!key)
            return false;
        key->UpdateQuote();
        const bool price = row.SetQuoteCell(SQC_PRICERT, GetLastPriceText(key));
        return RefreshRowChange(row, pool) || price;
    });
    if (changed)
        m_control.RedrawControl();
    return changed;
}

// Margin details count as well as visible rows. OnAccountQuote uses the answer to decide whether
// to recompute the maintenance ratio, so a symbol held only in those details still triggers it.
bool CStoreQueryArranger::HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr&, const CString& symbolId) {
    if (ForEachRow<CStoreQueryBaseRec>(m_control,
                                       [&](CStoreQueryBaseRec& row) { return row.GetSymbolID() == symbolId; }))
        return true;
    for (const auto& detail : model.GetSortedFinanceDetails())
        if (detail && detail->Symbol == symbolId)
            return true;
    return false;
}

// ---- the shared window ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReportAccountQueryWnd, CReportWindowFrame)

BEGIN_MESSAGE_MAP(CReportAccountQueryWnd, CReportWindowFrame)
    ON_WM_DESTROY()
    AFX_WM_ENTRY(WM_KEYDOWN, p_->OnAccountKeyDown(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return TRUE;)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnNoticeAnswer)
    ON_MESSAGE(WM_REPORT_REQUERY, OnRequery)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnAccountQuote)
END_MESSAGE_MAP()

CReportAccountQueryWnd::CReportAccountQueryWnd(UINT controlId, std::vector<CString> codes, const char* listCode,
                                               int accountColor)
    : CReportWindowFrame(controlId, kAccountBandLines), m_codes(std::move(codes)), m_listCode(listCode), m_accountColor(accountColor) {}

// A query that is still running is cancelled as well as released, because its answer would have no
// window to go to.
CReportAccountQueryWnd::~CReportAccountQueryWnd() { ReleaseQuery(true); }

// Gives the handle back and sets it to 0, which makes OnQueryNotify ignore notifications that
// arrive late. Pass true to abandon a running query and false when only the handle has to be
// returned. Calling it without a handle does nothing.
void CReportAccountQueryWnd::ReleaseQuery(bool cancel) {
    if (m_queryHandle) {
        if (cancel)
            TORCancel(m_queryHandle);
        TORRelease(m_queryHandle);
    }
    m_queryHandle = 0;
}

// Builds the query from the view's login and opens the notice stream for the same account. Returns
// false without a view, an identity, an account or a query id, or if the stream refuses them. In
// those first cases m_query is left as it was.
bool CReportAccountQueryWnd::FillQueryParams() {
    CReportViewBase* view = GetReportView();
    if (!view)
        return false;
    CString userId, account, queryId, password;
    const bool ok = view->GetAccountIdentity(userId, account, queryId, password, kAccountKind);
    // The password comes with the identity but is not needed for the query, so it is wiped before
    // the result is even checked.
    Wipe(password);
    if (!ok || queryId.IsEmpty() || account.IsEmpty())
        return false;
    // The requery mark has to outlive the memset. ClearReport is what sets it back to 0.
    const std::int32_t requery = m_query.requery;
    std::memset(&m_query, 0, sizeof m_query);
    PutField(m_query.userId, sizeof m_query.userId, userId);
    PutField(m_query.branch, sizeof m_query.branch, account);
    PutField(m_query.queryId, sizeof m_query.queryId, queryId);
    CString codes;
    // Joins the codes with commas and no leading one; the margin window gets "F031,F040,F023".
    for (const CString& code : m_codes)
        codes += (codes.IsEmpty() ? "" : ",") + code;
    PutField(m_query.codes, sizeof m_query.codes, codes);
    m_query.requery = requery;
    // the reader refuses an empty or over-long id (8) or key (16)
    m_streamOpen = m_notice.SetStream(account.GetString(), queryId.GetString());
    return m_streamOpen;
}

// The arranger is installed last, after the parameters are known to be complete. On failure the
// rows are already gone, and the caller must not send a query.
bool CReportAccountQueryWnd::SetupView() {
    if (!m_control.GetSafeHwnd())
        return false;
    m_control.Clear();
    if (!FillQueryParams())
        return false;
    InstallArranger(MakeArranger());
    return true;
}

bool CReportAccountQueryWnd::SendQuery() {
    ReleaseQuery(false);
    return TORQueryTDF(&m_query, &m_queryHandle) != FALSE;
}

// The order matters: pool and fonts come first because rows and arranger use them, then the
// parameters, then the notice key. The query is sent only if the key could be registered, and
// m_registered remembers this for Unregister.
void CReportAccountQueryWnd::StartQuery() {
    m_pool.Init(QuotePoolName());
    RebuildFontSet();
    if (!SetupView())
        return;
    CReportViewBase* view = GetReportView();
    m_registered = view && view->RegisterNoticeKey(kAccountKind);
    if (m_registered)
        SendQuery();
}

// Pairs with the registration in StartQuery. The flag makes repeated calls harmless, so both
// ClearReport and OnDestroy may call it.
void CReportAccountQueryWnd::Unregister() {
    if (!m_registered)
        return;
    if (CReportViewBase* view = GetReportView())
        view->UnregisterNoticeKey(kAccountKind);
    m_registered = false;
}

// Returns the window to its state before a login: rows, pool, model, query parameters, stream and
// arranger all go. StartQuery is needed to fill it again.
void CReportAccountQueryWnd::ClearReport() {
    // Only the cancel happens here; the handle itself is given back by a later ReleaseQuery.
    if (m_queryHandle)
        TORCancel(m_queryHandle);
    m_notice.Clear();
    m_control.Clear();
    m_pool.ClearPoolStockKey();
    m_model.ClearStock();
    m_model.ResetSummary();
    ClearLists();
    m_model.ResetMark(0);
    std::memset(&m_query, 0, sizeof m_query);
    ResetScrollState();
    Unregister();
    // Both are reset before the repaint below: DrawAccountLine draws nothing while the stream is
    // closed, and DrawTotals nothing without an arranger.
    m_streamOpen = false;
    m_arranger.reset();
    if (GetSafeHwnd()) {
        m_control.RedrawControl();
        InvalidateBands(true, true, true);
        UpdateWindow();
    }
}

void CReportAccountQueryWnd::OnDestroy() {
    m_notice.Clear();
    if (m_control.GetSafeHwnd())
        m_control.Clear();
    // The notice key is given back before the base handler runs, as Unregister needs to reach the
    // view.
    Unregister();
    CReportWindowBase::OnDestroy();
}

// ---- answers ---------------------------------------------------------------------

void CReportAccountQueryWnd::ReadAnswer(ITORTDF* answer) {
    // Old values go first, so that an item absent from this answer ends up empty and does not keep
    // figures from the previous one.
    m_model.ResetSummary();
    ClearLists();
    const int items = answer->GetItemCount();
    // The loop stops at the shorter of the two counts: with three codes and two items only the
    // first two codes are asked for. Items are fetched by code, and one that cannot be fetched is
    // skipped.
    for (int i = 0; i < static_cast<int>(m_codes.size()) && i < items; ++i) {
        ITORTDFItem* item = nullptr;
        if (!answer->GetItem(m_codes[static_cast<std::size_t>(i)].GetString(), &item) || !item)
            continue;
        const bool listItem = m_listCode == item->GetCode();
        // Where only the list may set the balance date, the dates of the other items are ignored.
        // Otherwise each item overwrites it and the last one read stays.
        if (listItem || !BalanceDateFromListOnly())
            m_model.SetBalanceDate(item->GetBalanceDate());
        const int length = item->GetRecordLength();
        const int count = item->GetRecordCount();
        // 20 records of 64 bytes need 1280 bytes. A negative count or length is taken as 0, so it
        // cannot turn into a huge unsigned size and simply means that there is nothing to read.
        const std::size_t bytes = static_cast<std::size_t>(std::max(length, 0)) * static_cast<std::size_t>(std::max(count, 0));
        if (listItem) {
            if (bytes > 0) {
                std::vector<unsigned char> records(bytes, 0);
                if (item->ReadRecords(records.data()))
                    LoadList(records.data(), count, length);
            }
            // The list goes to the subclass through LoadList, and its header is not read; the code
            // below serves the summary items.
            continue;
        }
        const SummaryType type = GetSummaryType(item->GetCode());
        if (const int header = item->GetHeaderLength(); header > 0) {
            std::vector<unsigned char> buffer(static_cast<std::size_t>(header), 0);
            if (item->ReadHeader(buffer.data(), header) && type != SUMMARY_NONE)
                m_model.SetSummaryValues(buffer.data(), type, header);
        }
        // The buffer holds all records, but the model is given the length of a single one. An item
        // of unknown summary type is read and then dropped.
        if (bytes > 0) {
            std::vector<unsigned char> records(bytes, 0);
            if (item->ReadRecords(records.data()) && type != SUMMARY_NONE)
                m_model.SetSummaryValues(records.data(), type, length);
        }
    }
}

// Takes the answer of the current query. lParam carries the query handle, so a notification for a
// query since replaced or released does not match and is ignored.
LRESULT CReportAccountQueryWnd::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    if (m_queryHandle == 0 || static_cast<DWORD>(lParam) != m_queryHandle)
        return 0;
    ITORTDF* answer = nullptr;
    if (wParam != 0 || !TORGetInterfaceQueryTDF(m_queryHandle, &answer) || !answer ||
        answer->GetStatus() != TOR_STATUS_OK) {
        // the report keeps what it showed; the view tells what went wrong
        if (CReportViewBase* view = GetReportView())
            view->ShowQueryError(static_cast<int>(wParam), answer ? answer->GetStatus() : 0);
        // A failed query is finished too; without this the handle would stay open until the next
        // query.
        ReleaseQuery(false);
        return 0;
    }
    ReadAnswer(answer);
    // Released only after ReadAnswer, because the answer was obtained through this handle. The
    // ratio then follows LoadModel, as it is computed from the model and the pool.
    ReleaseQuery(false);
    LoadModel(true);
    m_bands.ComputeMaintenanceRatio(m_model, m_pool);
    InvalidateBands(true, true, false);
    return 1;
}

LRESULT CReportAccountQueryWnd::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    if (!symbol)
        return 0;
    return OnStreamPush(static_cast<int>(wParam), symbol->m_strMsgID.GetString(), symbol->m_strMsgKey.GetString());
}

// Accepts a push only if the stream is open and both the message id and the key are those of this
// account. A reset or a new header makes the whole report outdated and starts a requery; row
// events are passed on to the notice reader, which updates the model.
LRESULT CReportAccountQueryWnd::OnStreamPush(int event, const char* msgId, const char* msgKey) {
    if (!m_streamOpen || !msgId || !msgKey || std::strcmp(msgId, m_notice.GetMsgId()) != 0 ||
        std::strcmp(msgKey, m_notice.GetMsgKey()) != 0)
        return 0;
    switch (event) {
    case MSGN_RESET:
    case MSGN_HEADER:
        if (GetSafeHwnd())
            SendMessage(WM_REPORT_REQUERY, 0, 0);
        return 1;
    case MSGN_ROW:
    case MSGN_ROWS:
        if (!m_notice.IsOutstanding())
            return m_notice.OnNoticePush(event, msgId, msgKey, m_model) ? 1 : 0;
        // a query runs: the key only takes the latest mark
        m_notice.CopyMark(m_model);
        return 1;
    default:
        return 0;
    }
}

// An answer the notice reader does not recognize returns 0. The rows are rebuilt only if data was
// loaded and this window's rows depend on the stream; the band is repainted either way.
LRESULT CReportAccountQueryWnd::OnNoticeAnswer(WPARAM wParam, LPARAM lParam) {
    bool loaded = false;
    if (!m_notice.OnNoticeAnswer(wParam, lParam, m_model, &loaded))
        return 0;
    if (loaded && RowsFollowStream())
        LoadModel(true);
    InvalidateBands(false, false, true);
    return 1;
}

// Empties the data and the rows but, unlike ClearReport, keeps the arranger, the stream and the
// account in m_query, since the same query is about to be sent again.
void CReportAccountQueryWnd::ResetForRequery() {
    m_model.ClearStock();
    m_model.ResetSummary();
    ClearLists();
    m_model.ResetMark(0);
    m_query.requery = 1;
    ClearRows();
    ResetScrollState();
    m_control.RedrawControl();
    InvalidateBands(true, true, true);
    UpdateWindow();
}

// Does nothing before StartQuery has opened the stream, as m_query would hold no account.
LRESULT CReportAccountQueryWnd::OnRequery(WPARAM, LPARAM) {
    if (!m_control.GetSafeHwnd() || !m_streamOpen)
        return 0;
    ResetForRequery();
    // The running query is cancelled, since its answer would describe the state before the
    // requery. With the handle at 0 its notification no longer matches in OnQueryNotify.
    ReleaseQuery(true);
    m_query.requery = 1;
    if (!TORQueryTDF(&m_query, &m_queryHandle))
        return 0;
    // The notice stream is asked again only once the new query is on its way, so that both start
    // over together.
    return m_notice.Requery(m_model) ? 1 : 0;
}

LRESULT CReportAccountQueryWnd::OnAccountQuote(WPARAM wParam, LPARAM lParam) {
    const LRESULT taken = OnQuoteNotify(wParam, lParam);
    if (taken && lParam) {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The length is bounded by the size of the symbol field because a symbol that fills the
        // field has no terminating zero.
        const CString id(text, static_cast<int>(strnlen(text, sizeof(VDSSymbolRecord::symbol))));
        // Recomputes the ratio only if the quoted symbol concerns this report, which spares the
        // work for other symbols. The arranger can be absent after ClearReport.
        if (m_arranger && m_arranger->HasSymbol(m_model, m_pool, id)) {
            m_bands.ComputeMaintenanceRatio(m_model, m_pool);
            InvalidateBands(false, true, false);
        }
    }
    return taken;
}

// As the frame's keys, but only the title line (with its page indicator)
// follows a key: the account band does not change with scrolling.
void CReportAccountQueryWnd::OnAccountKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_control.GetSafeHwnd()) {
        struct Map {
            UINT key;
            UINT message;
            WPARAM code;
        };
        // Translates keys into scroll messages for the control: VK_NEXT becomes WM_VSCROLL with
        // SB_PAGEDOWN, VK_LEFT becomes WM_HSCROLL with SB_LINELEFT. A key outside the table
        // scrolls nothing but still reaches the base handler.
        static const Map keys[] = {
            {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_VSCROLL, SB_BOTTOM},
            {VK_HOME, WM_VSCROLL, SB_TOP},     {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
            {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
        };
        for (const Map& m : keys)
            if (m.key == nChar) {
                m_control.SendMessage(m.message, m.code, 0);
                break;
            }
    }
    InvalidateBands(true, false, false);
    // Calls CReportWindowBase directly and so passes over CReportWindowFrame, whose key handling
    // is replaced by the table above.
    CReportWindowBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CReportAccountQueryWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // a sort by a column header saves no layout here
    if (hdr && hdr->idFrom == m_controlId && static_cast<int>(hdr->code) == static_cast<int>(AUTHMATCH_NM_HEADERCLICK))
        return CReportWindowBase::OnNotify(wParam, lParam, pResult);
    return CReportWindowFrame::OnNotify(wParam, lParam, pResult);
}

// ---- bands ---------------------------------------------------------------------

void CReportAccountQueryWnd::DrawAccountLine(CDC* dc) {
    // The stream is open only after FillQueryParams has succeeded, so m_query holds an account
    // whenever this line is drawn.
    if (!m_streamOpen)
        return;
    m_bands.DrawAccountSummary(dc, m_block, m_model, m_accountRect, m_query, m_colorSet->GetColor(m_accountColor),
                               m_fonts);
}

void CReportAccountQueryWnd::DrawTotals(CDC* dc) {
    if (m_arranger)
        m_bands.DrawStatistics(dc, *m_arranger, m_summaryGrid, m_model, m_totalsRect, m_colorSet, m_fonts);
}

// ---- the two windows ------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReportFinanceQueryWnd, CReportAccountQueryWnd)

CReportFinanceQueryWnd::CReportFinanceQueryWnd()
    : CReportAccountQueryWnd(kControlId, {"F031", "F040", "F023"}, "F023", 150) {
    // Created here because a virtual call in the base constructor would not reach this class's
    // MakeArranger. SetupView later installs a fresh arranger for each start.
    m_arranger = MakeArranger();
}

CReportArrangerPtr CReportFinanceQueryWnd::MakeArranger() {
    return std::make_shared<CFinanceQueryPreArranger>(m_control, m_fonts);
}

// The record length comes from the answer itself and is passed on, so the model does not have to
// assume the size of a record.
void CReportFinanceQueryWnd::LoadList(const void* records, int count, int length) {
    m_model.LoadFinanceDetails(records, count, "F023", length);
}

void CReportFinanceQueryWnd::ClearLists() { m_model.ClearFinanceDetails(); }

IMPLEMENT_DYNCREATE(CReportStoreQueryWnd, CReportAccountQueryWnd)

CReportStoreQueryWnd::CReportStoreQueryWnd() : CReportAccountQueryWnd(kControlId, {"F031", "F040", "F011"}, "F011", 129) {
    m_arranger = MakeArranger();
}

CReportArrangerPtr CReportStoreQueryWnd::MakeArranger() {
    return std::make_shared<CStoreQueryArranger>(m_control, m_fonts);
}

void CReportStoreQueryWnd::LoadList(const void* records, int count, int length) {
    m_model.LoadInventory(records, count, length);
}

// The margin details are cleared along with the inventory because CStoreQueryArranger::HasSymbol
// searches them too; old entries would keep matching quotes.
void CReportStoreQueryWnd::ClearLists() {
    m_model.ClearInventory();
    m_model.ClearFinanceDetails();
}
