// The strategy tracking view: the tree of tracked strategies, its panes, the
// strategies' commands and the open-interest query of the total window.
#include "trade/strategy/strategytrack.h"

#include "trade/strategy/strategyservices.h"
#include "common/base/appwnd.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "qvtradeview/datviewinterface.h"
#include "quote/vdapi.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategyhistory.h"
#include "trade/strategy/strategykchart.h"
#include "trade/views/tradeviewmsgs.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <string>
#include <tuple>
#include <utility>

IMPLEMENT_DYNCREATE(CViewStrategyTrack, CViewStrategyTitleReport)

// Posted by the view to itself: a row action once the tree's click has ended
// (wParam the action id, lParam a CString* key of the strategy, deleted by the handler).
static constexpr UINT WM_STRATEGYTRACK_ROWACTION = WM_USER + 0x2E3;

BEGIN_MESSAGE_MAP(CViewStrategyTrack, CViewStrategyTitleReport)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY(DAT_NM_ACTIONCLICK, kTitleReportGridId, OnRowAction)
    ON_NOTIFY(XTP_NM_REPORT_CHECKED, kTitleReportGridId, OnItemChecked)
    ON_NOTIFY(NM_CLICK, kTitleReportGridId, OnTreeClick)
    ON_MESSAGE(WM_VT_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_VT_TRADE_NOTIFY, OnTradeNotify)
    ON_MESSAGE(WM_STRATEGYTRACK_ROWACTION, OnRowActionMsg)
END_MESSAGE_MAP()

namespace {

enum : UINT {
    IDS_TRACK_NONE_TICKED = 37462,
    IDS_TRACK_ASK_DELETE = 63678,
    IDS_TRACK_ASK_DELETE_ZERO = 63679,
    IDS_TRACK_TITLE = 63677,
    IDS_TRACK_EDIT_TITLE = 63676,
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

class WaitCursor {
public:
    explicit WaitCursor(CCmdTarget* target) : m_target(target) { m_target->BeginWaitCursor(); }
    ~WaitCursor() { m_target->EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CCmdTarget* m_target;
};

BOOL SwapSide(COrder& order) {
    if (order.BS == VT_BS_BUY)
        order.BS = VT_BS_SELL;
    else if (order.BS == VT_BS_SELL)
        order.BS = VT_BS_BUY;
    else
        return FALSE;
    return TRUE;
}

// A strategy as the order entry takes it: the first leg, then the others.
BOOL AppendLegs(const CTrackedStrategy& strategy, BOOL bReverse, std::vector<COrder>& out) {
    std::vector<COrder> legs;
    legs.push_back(static_cast<const COrder&>(strategy));
    legs.insert(legs.end(), strategy.legs.begin(), strategy.legs.end());
    for (COrder& leg : legs) {
        leg.Row = nullptr;
        // The legs after the first go with it, as one strategy.
        if (&leg != &legs.front())
            leg.OrderFlags |= kStrategyOrderContinues;
        if (bReverse && !SwapSide(leg))
            return FALSE;
    }
    out.insert(out.end(), legs.begin(), legs.end());
    return TRUE;
}

} // namespace

// ---- creation and layout --------------------------------------------------------

CViewStrategyTrack::CViewStrategyTrack()
    : CViewStrategyTitleReport(kStrategyTrackTemplate),
      m_pDetail(std::make_unique<CStrategyTrackDetail>(&m_pReport)),
      m_pTotal(std::make_unique<CStrategyTrackTotal>(this, &m_cbAccount)),
      m_pStat(std::make_unique<CStrategyStatDlg>(this)),
      m_pAnalysis(std::make_unique<CStrategyAnalysisDlg>(this)),
      m_pKChart(std::make_unique<CStrategyKChart>()) {
    m_nReleaseQuoteKeys = 1;
    if (IStrategyServices* frames = GetStrategyServices())
        frames->AddStrategyTrackView(this);
}

CViewStrategyTrack::~CViewStrategyTrack() {
    if (IStrategyServices* frames = GetStrategyServices())
        frames->RemoveStrategyTrackView(this);
}

int CViewStrategyTrack::OnCreate(LPCREATESTRUCT lpcs) {
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (CViewStrategyTitleReport::OnCreate(lpcs) == -1)
        return -1;
    if (!m_pDetail->Create(this, kStrategyTrackDetailId) || !m_pTotal->Create(this, kStrategyTrackTotalId))
        return -1;
    if (!m_pStat->Create(this, CRect(0, 0, 0, 0)) || !m_pAnalysis->Create(this, CRect(0, 0, 0, 0)))
        return -1;
    if (!m_pKChart->Create(this, CRect(0, 0, 0, 0), CStrategyKChart::kChildId))
        return -1;
    if (CStockMgr2* relay = StockMgr())
        relay->AddNotifyWnd(m_hWnd);
    return 0;
}

void CViewStrategyTrack::OnInitialUpdate() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    if (client.IsRectEmpty())
        return;
    CViewStrategyTitleReport::OnInitialUpdate();
    if (CWnd* place = GetDlgItem(kTitleReportPlaceholderId))
        place->DestroyWindow();
    m_pAnalysis->SetStatDlg(m_pStat.get());
    m_pStat->SetAnalysisWnd(m_pAnalysis.get());
    LayoutPanes();
    Reload();
}

int CViewStrategyTrack::StatPaneHeight() const {
    CClientDC dc(m_pStat.get());
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = -12;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    const int rowHeight = dc.GetTextExtent("99999").cy + 4;
    dc.SelectObject(old);
    return (CStrategyStatDlg::kRows + 1) * rowHeight + 8;
}

// Five fixed panes: above, the detail window (the tree) on the left and the
// total window on the right, two fifths of the height; below, the
// statistics pane at its own height with the K chart under it on the left
// and the analysis pane on the right.
void CViewStrategyTrack::LayoutPanes() {
    CRect client;
    GetClientRect(&client);
    ExcludeFooter(client);
    // The panes start below the view's title row while it shows.
    if (m_stCaption.m_hWnd && (m_stCaption.GetStyle() & WS_VISIBLE)) {
        CRect title;
        m_stCaption.GetWindowRect(&title);
        ScreenToClient(&title);
        client.top = std::max<LONG>(client.top, title.bottom + 2);
    }
    if (client.IsRectEmpty() || !m_pDetail->m_hWnd || !m_pTotal->m_hWnd)
        return;
    // The tree's pane takes the width its columns need (at least half),
    // leaving the total window room for its four columns.
    int columns = 0;
    for (int i = 0; i < STRATEGYTRACK_COL_COUNT; ++i)
        columns += StrategyTrackColumns()[i].nWidth;
    const int needed = columns + 10 + ::GetSystemMetrics(SM_CXVSCROLL) + 4;
    const int left = std::max(client.Width() - client.Width() / 2, std::min(needed, client.Width() - 440));
    const int half = client.Width() - left;
    const int top = client.Height() * 2 / 5;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    m_pDetail->SetWindowPos(nullptr, client.left, client.top, left, top, flags);
    m_pTotal->SetWindowPos(nullptr, client.left + left, client.top, half, top, flags);
    const int below = client.Height() - top;
    const int statHeight = std::min(below, StatPaneHeight());
    if (m_pStat->m_hWnd)
        m_pStat->SetWindowPos(nullptr, client.left, client.top + top, left, statHeight, flags);
    if (m_pKChart->m_hWnd)
        m_pKChart->SetWindowPos(nullptr, client.left, client.top + top + statHeight, left, below - statHeight, flags);
    if (m_pAnalysis->m_hWnd)
        m_pAnalysis->SetWindowPos(nullptr, client.left + left, client.top + top, half, below, flags);
}

void CViewStrategyTrack::OnSize(UINT nType, int cx, int cy) {
    // The footer's layout; the tree keeps the place the detail window gives it.
    CViewStrategyTitleBase::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_bInitialUpdated)
        LayoutPanes();
}

void CViewStrategyTrack::OnDestroy() {
    if (CStockMgr2* relay = StockMgr())
        relay->RemoveNotifyWnd(m_hWnd);
    m_pAnalysis->SetStatDlg(nullptr);
    m_pStat->SetAnalysisWnd(nullptr);
    // The strategies leave the analysis before its pane goes.
    ClearRows();
    if (m_pDetail->m_hWnd)
        m_pDetail->DestroyWindow();
    if (m_pTotal->m_hWnd)
        m_pTotal->DestroyWindow();
    if (m_pAnalysis->m_hWnd)
        m_pAnalysis->DestroyWindow();
    if (m_pStat->m_hWnd)
        m_pStat->DestroyWindow();
    if (m_pKChart->m_hWnd)
        m_pKChart->DestroyWindow();
    CViewStrategyTitleReport::OnDestroy();
}

void CViewStrategyTrack::SetViewData(DWORD dwViewData) {
    CViewStrategyTitleReport::SetViewData(dwViewData);
    m_strCaption = Text(IDS_TRACK_TITLE);
}

CStrategyHistory* CViewStrategyTrack::GetStrategyHistory() const {
    if (m_pHistory)
        return m_pHistory;
    CDatViewInterface* face = GetDatViewFace();
    // A host that has no frame manager gives no history.
    IStrategyServices* frames = !face || face->GetFrameMgr() ? GetStrategyServices() : nullptr;
    return frames ? frames->GetStrategyHistory() : nullptr;
}

// ---- the tree -------------------------------------------------------------------

int CViewStrategyTrack::GetStrategyCount() const {
    CXTPReportRecords* records = m_pReport ? m_pReport->GetRecords() : nullptr;
    return records ? records->GetCount() : 0;
}

CTrackDetailRec* CViewStrategyTrack::GetStrategyRow(int nIndex) const {
    CXTPReportRecords* records = m_pReport ? m_pReport->GetRecords() : nullptr;
    return records && nIndex >= 0 && nIndex < records->GetCount() ? dynamic_cast<CTrackDetailRec*>(records->GetAt(nIndex))
                                                                  : nullptr;
}

CTrackDetailRec* CViewStrategyTrack::FindStrategyRow(const CString& key) const {
    for (int i = 0; i < GetStrategyCount(); ++i)
        if (CTrackDetailRec* row = GetStrategyRow(i); row && row->GetStrategy() && row->GetStrategy()->key == key)
            return row;
    return nullptr;
}

void CViewStrategyTrack::RefreshTree() {
    if (!m_pReport || !m_pReport->m_hWnd)
        return;
    m_pReport->Populate();
    m_pReport->ExpandAll(TRUE);
    m_pReport->RedrawControl();
}

void CViewStrategyTrack::RefreshTotal() { m_pDetail->SetTotal(CalcTotalProfitLoss(this)); }

void CViewStrategyTrack::AnalysisAdd(CTrackDetailRec* pRow) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s || !m_pAnalysis->m_hWnd || pRow->m_bInAnalysis)
        return;
    m_pAnalysis->AddLeg(s);
    for (COrder& leg : s->legs)
        m_pAnalysis->AddLeg(&leg);
    pRow->m_bInAnalysis = TRUE;
}

void CViewStrategyTrack::AnalysisRemove(CTrackDetailRec* pRow) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s || !m_pAnalysis->m_hWnd || !pRow->m_bInAnalysis)
        return;
    m_pAnalysis->RemoveLeg(s);
    for (COrder& leg : s->legs)
        m_pAnalysis->RemoveLeg(&leg);
    pRow->m_bInAnalysis = FALSE;
}

void CViewStrategyTrack::Recalculate() {
    if (m_pAnalysis->m_hWnd)
        m_pAnalysis->Recalculate(TRUE, FALSE);
}

BOOL CViewStrategyTrack::Reload() {
    WaitCursor wait(this);
    m_bBusy = TRUE;
    BOOL done = FALSE;
    if (CStrategyHistory* history = GetStrategyHistory()) {
        // Records whose legs can no longer be tracked (an expired contract,
        // one the quote layer no longer knows) leave the history; only while
        // the quote layer knows the index chains, since without its data
        // every strategy would look untrackable.
        if (CStockMgr2* pool = StockMgr();
            pool && (CStockMgr2::arrOption.GetCount() == 0 || CStockMgr2::arrFutures.GetCount() == 0))
            pool->LoadChains("TSE.TW");
        const bool judge = CStockMgr2::arrOption.GetCount() > 0 && CStockMgr2::arrFutures.GetCount() > 0;
        for (int i = 0; judge && i < history->GetCount();) {
            const CStrategyRecord* record = history->GetAt(i);
            BOOL keep = record != nullptr;
            for (int u = 0; keep && u < record->GetUnitCount(); ++u)
                if (const CStrategyUnit* unit = record->GetUnit(u); !unit || !IsTrackableSymbol(unit->m_productId))
                    keep = FALSE;
            if (keep)
                ++i;
            else
                history->RemoveAt(i);
        }
        ClearRows();
        for (int i = 0; i < history->GetCount(); ++i)
            if (const CStrategyRecord* record = history->GetAt(i))
                AddTrackedStrategy(this, *record);
        RefreshTree();
        RefreshTotal();
        Recalculate();
        done = TRUE;
    }
    m_bBusy = FALSE;
    if (m_hWnd)
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
    return done;
}

void CViewStrategyTrack::ReleaseStrategy(CTrackDetailRec* pRow) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s)
        return;
    if (CStockMgr2* pool = StockMgr()) {
        pool->DelPoolStockKey(s->StockID);
        for (const COrder& leg : s->legs)
            pool->DelPoolStockKey(leg.StockID);
    }
    pRow->SetOrder(nullptr);
    delete s;
}

void CViewStrategyTrack::ClearRows() {
    if (!m_pReport || !m_pReport->m_hWnd)
        return;
    for (int i = 0; i < GetStrategyCount(); ++i)
        if (CTrackDetailRec* row = GetStrategyRow(i); row && row->GetStrategy()) {
            AnalysisRemove(row);
            ReleaseStrategy(row);
        }
    if (CXTPReportRecords* records = m_pReport->GetRecords())
        records->RemoveAll();
    m_pReport->Populate();
}

void CViewStrategyTrack::ClearReport(CDatReportCtrl* pReport) {
    if (pReport == m_pReport)
        ClearRows();
    else
        CViewStrategyTitleReport::ClearReport(pReport);
}

void CViewStrategyTrack::ResetView() {
    // The tree shows the history, not the account: only the total's rows go.
    m_pTotal->ClearRows();
    m_pTotal->Repopulate();
}

BOOL CViewStrategyTrack::RemoveStrategyRow(CTrackDetailRec* pRow) {
    if (!pRow || !m_pReport)
        return FALSE;
    AnalysisRemove(pRow);
    ReleaseStrategy(pRow);
    return m_pReport->RemoveRecordEx(pRow);
}

BOOL CViewStrategyTrack::ForgetStrategy(CTrackDetailRec* pRow) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s)
        return FALSE;
    const CString key = s->key;
    if (!RemoveStrategyRow(pRow))
        return FALSE;
    RefreshTree();
    RefreshTotal();
    Recalculate();
    CStrategyHistory* history = GetStrategyHistory();
    return history && history->RemoveByKey(key);
}

void CViewStrategyTrack::SetAllChecks(BOOL bCheck) {
    BOOL changed = FALSE;
    for (int i = 0; i < GetStrategyCount(); ++i) {
        CTrackDetailRec* row = GetStrategyRow(i);
        if (!row || !row->GetStrategy() || (row->IsRowChecked() == bCheck && row->m_bInAnalysis == bCheck))
            continue;
        row->SetRowChecked(bCheck);
        if (bCheck)
            AnalysisAdd(row);
        else
            AnalysisRemove(row);
        changed = TRUE;
    }
    if (changed) {
        RefreshTree();
        Recalculate();
    }
}

BOOL CViewStrategyTrack::IsAllZero(const CTrackDetailRec* pRow) {
    const CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s || s->Vol != 0)
        return FALSE;
    return std::all_of(s->legs.begin(), s->legs.end(), [](const COrder& leg) { return leg.Vol == 0; });
}

// ---- quotes ---------------------------------------------------------------------

BOOL CViewStrategyTrack::UpdateTreePrices(const CString& symbol) {
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool && !symbol.IsEmpty() && m_pReport && m_pReport->m_hWnd ? pool->GetPoolStockKey(symbol) : nullptr;
    if (!key)
        return FALSE;
    key->UpdateQuote();
    CString text;
    VTPrice now;
    pool->GetPriceNow(symbol, &now, &text);
    BOOL changed = FALSE;
    auto showPrice = [&](CTrackDetailRec* row) {
        if (auto* cell = row ? dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(STRATEGYTRACK_COL_PRICE)) : nullptr) {
            cell->SetValue(now.ToDouble());
            cell->SetCaption(text);
        }
    };
    for (int i = 0; i < GetStrategyCount(); ++i) {
        CTrackDetailRec* row = GetStrategyRow(i);
        CTrackedStrategy* s = row ? row->GetStrategy() : nullptr;
        if (!s)
            continue;
        BOOL rowChanged = FALSE;
        if (key->IsMyID(s->StockID)) {
            s->PriceNow = now;
            showPrice(row);
            rowChanged = TRUE;
            if (!row->m_bPriceSeen && row->m_bInAnalysis) {
                m_pAnalysis->UpdateLegPrice(s);
                Recalculate();
            }
            row->m_bPriceSeen = TRUE;
        }
        for (size_t j = 0; j < s->legs.size(); ++j) {
            COrder& leg = s->legs[j];
            if (!key->IsMyID(leg.StockID))
                continue;
            leg.PriceNow = now;
            CTrackDetailRec* child = row->GetLegRow(static_cast<int>(j));
            showPrice(child);
            rowChanged = TRUE;
            if (child && !child->m_bPriceSeen && row->m_bInAnalysis) {
                m_pAnalysis->UpdateLegPrice(&leg);
                Recalculate();
            }
            if (child)
                child->m_bPriceSeen = TRUE;
        }
        if (!rowChanged)
            continue;
        s->profitLoss = CalcStrategyProfitLoss(*s);
        if (auto* pl = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(STRATEGYTRACK_COL_PL))) {
            pl->SetValue(s->profitLoss);
            SetProfitLossColors(pl, s->profitTarget, s->lossLimit, s->profitLoss);
        }
        FormatLimitStatus(dynamic_cast<CXTPReportRecordItemText*>(row->GetItem(STRATEGYTRACK_COL_STATUS)),
                          s->profitTarget, s->lossLimit, s->profitLoss);
        changed = TRUE;
    }
    if (changed)
        m_pReport->RedrawControl();
    return changed;
}

LRESULT CViewStrategyTrack::OnTradeNotify(WPARAM wParam, LPARAM lParam) {
    const void* notice = reinterpret_cast<const void*>(lParam);
    TradeNotifyRecord record = ReadTradeNotifyRecord(notice);
    return OnTradeNotification(static_cast<int>(wParam), notice ? &record : nullptr, 4);
}

LRESULT CViewStrategyTrack::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CStockMgr2* pool = StockMgr();
    if (m_bBusy)
        return 1;
    // Prices move with the quote and tick kinds only.
    if (!pool || wParam <= VDS_QUOTE || wParam > VDS_TICK_RELOAD || !m_pAnalysis->m_hWnd || !m_pStat->m_hWnd)
        return 0;
    // Every symbol the tree or the total shows, once, and the analysis's
    // reference symbol.
    std::vector<CString> symbols;
    auto add = [&symbols](const CString& s) {
        if (!s.IsEmpty() && std::find(symbols.begin(), symbols.end(), s) == symbols.end())
            symbols.push_back(s);
    };
    for (int i = 0; i < GetStrategyCount(); ++i)
        if (CTrackDetailRec* row = GetStrategyRow(i); row && row->GetStrategy()) {
            add(row->GetStrategy()->StockID);
            for (const COrder& leg : row->GetStrategy()->legs)
                add(leg.StockID);
        }
    if (CDatReportCtrl* total = m_pTotal->GetReport())
        if (CXTPReportRecords* records = total->GetRecords())
            for (int i = 0; i < records->GetCount(); ++i)
                if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row && row->GetOrder())
                    add(row->GetOrder()->StockID);
    const CString reference = m_pAnalysis->GetModel().m_strReference;
    add(reference);
    for (const CString& symbol : symbols) {
        CStockKey* key = pool->GetPoolStockKey(symbol);
        if (!key || !key->OnVDSDataNotify(wParam, lParam))
            continue;
        const BOOL treeChanged = UpdateTreePrices(symbol);
        m_pTotal->UpdatePrices(symbol);
        if (treeChanged) {
            RefreshTotal();
            m_pAnalysis->OnSymbolQuote(symbol);
            if (m_pStat->IsAutoRecalc())
                Recalculate();
        } else if (!reference.IsEmpty() && key->IsMyID(reference) && m_pStat->IsAutoRecalc()) {
            // The underlying moved: the payoff at the new price.
            Recalculate();
        }
    }
    return 0;
}

// ---- accounts and the open-interest query ---------------------------------------

BOOL CViewStrategyTrack::AcceptAccount(const AccInfo* pAccount) {
    return pAccount && (pAccount->kind == 0 || pAccount->kind == 2);
}

BOOL CViewStrategyTrack::OnAccountSelected(int nIndex, BOOL bRefresh) {
    const BOOL ok = CViewStrategyTitleReport::OnAccountSelected(nIndex, bRefresh);
    if (const AccInfo* account = GetSelectedAccount())
        CDealMgr::strAccLastTradeIDFutOpt = account->account;
    return ok;
}

void CViewStrategyTrack::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    const CString last = CDealMgr::strAccLastTradeIDFutOpt;
    CViewStrategyTitleReport::EnableDeal(lpszTSID, bEnable);
    if (!bEnable)
        return;
    if (!last.IsEmpty() && m_cbAccount.m_hWnd && m_cbAccount.GetCount() > 0)
        SelectAccountByTradeID(last, FALSE);
}

void CViewStrategyTrack::OnQueryStateChanged(BOOL bFinished) {
    if (m_pTotal->m_hWnd)
        m_pTotal->EnableWindow(bFinished);
}

BOOL CViewStrategyTrack::MakeQueryRequests() {
    CDealMgr* mgr = DealMgr();
    const AccInfo* account = GetSelectedAccount();
    if (!mgr || !account)
        return FALSE;
    CString tsid = GetDealTSID();
    if (CDatViewInterface* face = GetDatViewFace()) {
        const CString frameTsid = face->GetMainFrameTradeTSID(this);
        if (!frameTsid.IsEmpty())
            tsid = frameTsid;
    }
    ITSObject* object = mgr->GetTSObject(tsid.IsEmpty() ? nullptr : tsid.GetString());
    if (!object)
        return FALSE;
    const VTP_TFX_QUERYOI_INFO info{QueryTradeDate(tsid), 8, IsTrackedQuery() ? 0 : 1, 0};
    ITSRequest* request = nullptr;
    if (!VTPRequest_TFXQueryOI(object, &request, &info) || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    // The request acts for the chosen account. The service object is
    // borrowed: the account call takes a reference of its own.
    VTP_ACCOUNT_INFO block{};
    object->AddRef();
    if (!BuildAccountInfo(object, &block) || request->SetAccountInfo(&block) < 0) {
        request->Release();
        return FALSE;
    }
    request->AddRef();
    if (!SendQueryRequest(request)) {
        request->Release();
        return FALSE;
    }
    AddPendingRequest(request);
    m_pTotal->ClearRows();
    m_pTotal->Repopulate();
    return TRUE;
}

int CViewStrategyTrack::OnQueryResult(ITSResult* pResult) {
    const AccInfo* account = GetSelectedAccount();
    if (!pResult || !account || !IsAccountListed(account->account, account->kind))
        return 0;
    ITSResultTFXQueryOI* list = nullptr;
    if (!VTPResult_TFXQueryOI(pResult, &list, nullptr) || !list)
        return 0;
    // An answer replaces what an earlier one showed.
    m_pTotal->ClearRows();
    // Positions keyed by (symbol, side, trade type), the account's and the
    // strategies' volumes added up.
    std::vector<CTrackedStrategy> positions;
    using Key = std::tuple<std::string, char, int>;
    std::map<Key, size_t> index;
    auto keyOf = [](const CString& symbol, char side, int tt) { return Key(symbol.GetString(), side, tt); };
    auto find = [&](const CString& symbol, char side, int tt) -> CTrackedStrategy* {
        auto it = index.find(keyOf(symbol, side, tt));
        return it == index.end() ? nullptr : &positions[it->second];
    };
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        const RAZRecord* record = list->GetRecord(i);
        COrder o;
        if (!record || !o.ImportFutOptQueryOIData(record))
            continue;
        const CString symbol = o.StockID.IsEmpty() ? o.ID : o.StockID;
        if (CTrackedStrategy* p = find(symbol, o.BS, o.TT)) {
            p->Vol += o.Vol;
            continue;
        }
        CTrackedStrategy p;
        static_cast<COrder&>(p) = o;
        p.StockID = symbol;
        index[keyOf(symbol, o.BS, o.TT)] = positions.size();
        positions.push_back(p);
    }
    list->Release();
    if (CStrategyHistory* history = GetStrategyHistory()) {
        for (int r = 0; r < history->GetCount(); ++r) {
            const CStrategyRecord* record = history->GetAt(r);
            for (int u = 0; record && u < record->GetUnitCount(); ++u) {
                const CStrategyUnit* unit = record->GetUnit(u);
                if (!unit)
                    continue;
                const char side = unit->m_volume < 0 ? VT_BS_SELL : VT_BS_BUY;
                SymbolInfo symbolInfo{};
                const int tt = VDGetTradeSymbolInfo2(unit->m_productId, &symbolInfo) && symbolInfo.value == 9
                                   ? VT_TT_OPTION
                                   : VT_TT_FUTURE;
                const CString symbol = unit->m_productId;
                CTrackedStrategy* p = find(symbol, side, tt);
                const std::int64_t vol = std::llabs(static_cast<long long>(unit->m_volume));
                if (p) {
                    p->strategyVol += vol;
                    continue;
                }
                CTrackedStrategy added;
                added.StockID = symbol;
                added.BS = side;
                added.TT = tt;
                added.Vol = 0;
                added.strategyVol = vol;
                index[keyOf(symbol, side, tt)] = positions.size();
                positions.push_back(added);
            }
        }
    }
    for (CTrackedStrategy& p : positions) {
        if (!IsTrackableSymbol(p.StockID))
            continue;
        SubscribeLegSymbol(this, p.StockID);
        CString text;
        if (CStockMgr2* pool = StockMgr()) {
            pool->GetPriceNow(p.StockID, &p.PriceNow, &text);
            if (CStockKey* key = pool->GetPoolStockKey(p.StockID))
                p.name = key->GetName();
        }
        if (p.ID.IsEmpty()) {
            char trade[64] = {};
            p.ID = VDGetTradeID(p.StockID, trade, sizeof trade) && trade[0] ? CString(trade) : p.StockID;
        }
        if (!m_pTotal->AddRow(p, text))
            if (CStockMgr2* pool = StockMgr())
                pool->DelPoolStockKey(p.StockID);
    }
    m_pTotal->Repopulate();
    return 1;
}

// ---- commands -------------------------------------------------------------------

BOOL CViewStrategyTrack::PostLegsToOrderEntry(std::unique_ptr<std::vector<COrder>> list) {
    CDatViewInterface* face = GetDatViewFace();
    std::pair<int, int> target(-1, -1);
    if (face)
        face->GetViewTarget(target, 3);
    CWnd* owner = GetOwner();
    if (!owner || target.second < 0)
        return FALSE;
    if (!owner->PostMessage(0x563, static_cast<WPARAM>(target.second), reinterpret_cast<LPARAM>(list.get())))
        return FALSE;
    list.release();
    return TRUE;
}

BOOL CViewStrategyTrack::SendLegsToOrderEntry(const CTrackedStrategy& strategy, BOOL bReverse) {
    auto list = std::make_unique<std::vector<COrder>>();
    if (!AppendLegs(strategy, bReverse, *list))
        return FALSE;
    return PostLegsToOrderEntry(std::move(list));
}

BOOL CViewStrategyTrack::SendCheckedToOrderEntry(BOOL bReverse) {
    auto list = std::make_unique<std::vector<COrder>>();
    for (int i = 0; i < GetStrategyCount(); ++i) {
        CTrackDetailRec* row = GetStrategyRow(i);
        if (row && row->GetStrategy() && row->IsRowChecked() && !AppendLegs(*row->GetStrategy(), bReverse, *list))
            return FALSE;
    }
    if (list->empty()) {
        ShowTopMostMessage(Text(IDS_TRACK_NONE_TICKED), MB_ICONWARNING);
        return FALSE;
    }
    return PostLegsToOrderEntry(std::move(list));
}

BOOL CViewStrategyTrack::DeleteStrategy(CTrackDetailRec* pRow) {
    if (!pRow || !pRow->GetStrategy())
        return FALSE;
    const CString key = pRow->GetStrategy()->key;
    if (ShowTopMostMessage(Text(IDS_TRACK_ASK_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // The tree may have been rebuilt while the question was open (the
    // history read again at a login): the strategy's row is looked up anew.
    pRow = FindStrategyRow(key);
    const BOOL removed = pRow && ForgetStrategy(pRow);
    if (removed)
        if (CWnd* owner = GetOwner())
            owner->PostMessage(0x564, static_cast<WPARAM>(-1), 0);
    return removed;
}

BOOL CViewStrategyTrack::DeleteCheckedStrategies() {
    // The keys of the ticked strategies, last first (empty for a ticked row
    // without a strategy): the tree may be rebuilt while the question is
    // open, so the rows are looked up again by their keys after it.
    std::vector<CString> keys;
    for (int i = GetStrategyCount() - 1; i >= 0; --i)
        if (CTrackDetailRec* row = GetStrategyRow(i); row && row->IsRowChecked())
            keys.push_back(row->GetStrategy() ? row->GetStrategy()->key : CString());
    if (keys.empty()) {
        ShowTopMostMessage(Text(IDS_TRACK_NONE_TICKED), MB_ICONWARNING);
        return FALSE;
    }
    if (ShowTopMostMessage(Text(IDS_TRACK_ASK_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    WaitCursor wait(this);
    BOOL all = TRUE;
    for (const CString& key : keys) {
        CTrackDetailRec* row = key.IsEmpty() ? nullptr : FindStrategyRow(key);
        if (!row || !ForgetStrategy(row)) {
            all = FALSE;
            break;
        }
    }
    if (CWnd* owner = GetOwner())
        owner->PostMessage(0x564, static_cast<WPARAM>(-1), 0);
    return all;
}

BOOL CViewStrategyTrack::ApplyRecordEdit(CTrackDetailRec* pRow, const CTrackedStrategy& edited) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    CStrategyHistory* history = GetStrategyHistory();
    CStrategyRecord* record = s && history ? history->FindByKey(s->key) : nullptr;
    if (!record || record->GetUnitCount() != 1 + static_cast<int>(edited.legs.size()) ||
        edited.legs.size() != s->legs.size())
        return FALSE;
    auto store = [](CStrategyUnit* unit, const COrder& leg) {
        if (!unit)
            return;
        unit->m_price = leg.Price.ToDouble();
        unit->m_volume = static_cast<int>(CTrackedStrategy::SignedVol(leg));
    };
    store(record->GetUnit(0), edited);
    for (size_t i = 0; i < edited.legs.size(); ++i)
        store(record->GetUnit(static_cast<int>(i) + 1), edited.legs[i]);
    record->SetLimits(edited.profitTarget, edited.lossLimit);
    const BOOL checked = pRow->IsRowChecked();
    AnalysisRemove(pRow);
    CStockTradeRec* back = s->Row;
    *s = edited;
    s->Row = back;
    s->profitLoss = CalcStrategyProfitLoss(*s);
    auto showVol = [](CTrackDetailRec* row, const COrder& leg) {
        if (auto* cell = row ? dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(STRATEGYTRACK_COL_VOL)) : nullptr)
            cell->SetValue(static_cast<double>(CTrackedStrategy::SignedVol(leg)));
    };
    showVol(pRow, *s);
    for (size_t i = 0; i < s->legs.size(); ++i)
        showVol(pRow->GetLegRow(static_cast<int>(i)), s->legs[i]);
    if (auto* pl = dynamic_cast<CXTPReportRecordItemNumber*>(pRow->GetItem(STRATEGYTRACK_COL_PL))) {
        pl->SetValue(s->profitLoss);
        SetProfitLossColors(pl, s->profitTarget, s->lossLimit, s->profitLoss);
    }
    FormatLimitStatus(dynamic_cast<CXTPReportRecordItemText*>(pRow->GetItem(STRATEGYTRACK_COL_STATUS)), s->profitTarget,
                      s->lossLimit, s->profitLoss);
    if (checked) {
        AnalysisAdd(pRow);
        Recalculate();
    }
    RefreshTotal();
    return TRUE;
}

BOOL CViewStrategyTrack::EditStrategy(CTrackDetailRec* pRow) {
    CTrackedStrategy* s = pRow ? pRow->GetStrategy() : nullptr;
    if (!s)
        return FALSE;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return FALSE;
    // The tree may be rebuilt while the page or the question is open (the
    // history read again at a login): the row is looked up by its key after each.
    const CString key = s->key;
    BOOL applied = FALSE;
    {
        CPropertySheet sheet(Text(IDS_TRACK_EDIT_TITLE), this);
        CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, *s);
        sheet.AddPage(&page);
        sheet.SetWizardMode();
        const BOOL finished = sheet.DoModal() == ID_WIZFINISH;
        pRow = finished ? FindStrategyRow(key) : nullptr;
        if (pRow && ApplyRecordEdit(pRow, page.GetEditedOrder())) {
            applied = TRUE;
            if (IsAllZero(pRow) &&
                ShowTopMostMessage(Text(IDS_TRACK_ASK_DELETE_ZERO), MB_YESNO | MB_ICONQUESTION) == IDYES) {
                pRow = FindStrategyRow(key);
                if (!pRow || !ForgetStrategy(pRow))
                    return FALSE;
            } else {
                RefreshTree();
            }
        }
    }
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
    return applied;
}

BOOL CViewStrategyTrack::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kTradeViewAccountId && code == CBN_SELCHANGE) {
        const BOOL done = CViewStrategyTitleReport::OnCommand(wParam, lParam);
        if (const AccInfo* account = GetSelectedAccount())
            CDealMgr::strAccLastTradeIDFutOpt = account->account;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
        return done;
    }
    if (code != BN_CLICKED)
        return CViewStrategyTitleReport::OnCommand(wParam, lParam);
    switch (id) {
    case IDC_STRATEGYTRACK_SEND:
    case IDC_STRATEGYTRACK_SEND_REVERSED: SendCheckedToOrderEntry(id == IDC_STRATEGYTRACK_SEND_REVERSED); return TRUE;
    case IDC_STRATEGYTRACK_DELETE: DeleteCheckedStrategies(); return TRUE;
    case IDC_STRATEGYTRACK_CHECK_ALL:
        m_bCheckAll = TRUE;
        SetAllChecks(TRUE);
        return TRUE;
    case IDC_STRATEGYTRACK_QUERY:
        SetTrackedQuery(0);
        StartQuery();
        return TRUE;
    default: break;
    }
    return CViewStrategyTitleReport::OnCommand(wParam, lParam);
}

void CViewStrategyTrack::OnRowAction(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<DAT_NM_REPORTACTION*>(pNMHDR);
    *pResult = 0;
    auto* row = nm && nm->item.pRow ? dynamic_cast<CTrackDetailRec*>(nm->item.pRow->GetRecord()) : nullptr;
    if (!row || !row->GetStrategy())
        return;
    switch (nm->nActionID) {
    case STRATEGYTRACK_ACTION_AGAIN:
    case STRATEGYTRACK_ACTION_REVERSE:
        SendLegsToOrderEntry(*row->GetStrategy(), nm->nActionID == STRATEGYTRACK_ACTION_REVERSE);
        *pResult = 1;
        return;
    case STRATEGYTRACK_ACTION_DELETE:
    case STRATEGYTRACK_ACTION_EDIT: {
        // The tree is still in the click on the row's cell: the row may go
        // only after it.
        auto* key = new CString(row->GetStrategy()->key);
        if (!PostMessage(WM_STRATEGYTRACK_ROWACTION, static_cast<WPARAM>(nm->nActionID), reinterpret_cast<LPARAM>(key)))
            delete key;
        *pResult = 1;
        return;
    }
    default: return;
    }
}

LRESULT CViewStrategyTrack::OnRowActionMsg(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CString> key(reinterpret_cast<CString*>(lParam));
    if (!key)
        return 0;
    for (int i = 0; i < GetStrategyCount(); ++i) {
        CTrackDetailRec* row = GetStrategyRow(i);
        if (!row || !row->GetStrategy() || row->GetStrategy()->key != *key)
            continue;
        if (wParam == STRATEGYTRACK_ACTION_DELETE)
            DeleteStrategy(row);
        else
            EditStrategy(row);
        return 1;
    }
    return 0;
}

void CViewStrategyTrack::OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    auto* row = nm && nm->pRow ? dynamic_cast<CTrackDetailRec*>(nm->pRow->GetRecord()) : nullptr;
    if (!row || !row->GetStrategy() || !nm->pColumn || nm->pColumn->GetItemIndex() != STRATEGYTRACK_COL_CHECK)
        return;
    const BOOL now = row->IsRowChecked();
    row->SetChecked(now);
    if (now)
        AnalysisAdd(row);
    else
        AnalysisRemove(row);
    Recalculate();
}

void CViewStrategyTrack::OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNMHDR);
    *pResult = 0;
    if (!nm || nm->pRow || !nm->pColumn || nm->pColumn->GetItemIndex() != STRATEGYTRACK_COL_CHECK)
        return;
    // The check column's header ticks or clears every strategy in turn.
    m_bCheckAll = !m_bCheckAll;
    SetAllChecks(m_bCheckAll);
}
