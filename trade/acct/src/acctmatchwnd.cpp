// The stock fill report window: the account's stock stream read into the
// record model and shown in one of five views.
#include "trade/acct/acctmatchwnd.h"

#include "common/base/appwnd.h"
#include "common/managers/msgsymbol.h"
#include "dizi/fontref.h"
#include "qvnotice/qvnotice.h"
#include "trade/acct/acctsettings.h"
#include "win32/afxwin.h"

#include <cstring>

namespace {

void Wipe(CString& text) {
    if (!text.IsEmpty())
        SecureZeroMemory(text.GetBuffer(text.GetLength()), static_cast<size_t>(text.GetLength()));
    text.Empty();
}

} // namespace

IMPLEMENT_DYNCREATE(CReportMatchWnd, CReportWindowFrame)

BEGIN_MESSAGE_MAP(CReportMatchWnd, CReportWindowFrame)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnNoticeAnswer)
    ON_MESSAGE(WM_REPORT_REQUERY, OnRequery)
END_MESSAGE_MAP()

CReportMatchWnd::CReportMatchWnd() : CReportWindowFrame(kControlId, 1) {}

// The reader cancels and releases a request it still holds.
CReportMatchWnd::~CReportMatchWnd() = default;

int CReportMatchWnd::NormalizePage(int page) {
    switch (page) {
    case 2:
    case 3:
    case 4:
    case 5: return page;
    default: return 0;
    }
}

// From 1, and from any value outside 0 to 5 (which shows view 0), the next
// view is 2.
int CReportMatchWnd::NextPage(int page) {
    switch (page) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 0;
    default: return 2;
    }
}

CReportArrangerPtr CReportMatchWnd::MakeArranger(int page) {
    switch (NormalizePage(page)) {
    case 2: return std::make_shared<CMatchQueryArranger>(m_control, m_fonts);
    case 3: return std::make_shared<CMatchTradeMergerArranger>(m_control, m_fonts);
    case 4: return std::make_shared<CMatchArrangeByAuthNoArranger>(m_control, m_fonts);
    case 5: return std::make_shared<CMatchStatisticsByBSArranger>(m_control, m_fonts);
    default: return std::make_shared<CMatchSortArranger>(m_control, m_fonts);
    }
}

bool CReportMatchWnd::FillNoticeKey() {
    CReportViewBase* view = GetReportView();
    if (!view)
        return false;
    CString userId, account, queryId, password;
    const bool ok = view->GetAccountIdentity(userId, account, queryId, password, kAccountKind);
    Wipe(password);
    // the reader refuses an empty or over-long id (8) or key (16)
    m_streamOpen = ok && m_notice.SetStream(account.GetString(), queryId.GetString());
    return m_streamOpen;
}

bool CReportMatchWnd::SetupView() {
    if (!m_control.GetSafeHwnd())
        return false;
    m_control.Clear();
    if (!FillNoticeKey())
        return false;
    CWnd* frame = GetMainFrameOfWnd(this);
    const int stored = GetReportSettings().GetMatchPage(frame);
    m_page = NormalizePage(stored);
    if (m_page != stored)
        GetReportSettings().SetMatchPage(frame, m_page);
    InstallArranger(MakeArranger(m_page));
    return true;
}

void CReportMatchWnd::StartQuery() {
    m_pool.Init(QuotePoolName());
    RebuildFontSet();
    if (!SetupView())
        return;
    // Registering makes the message manager announce the stream: a push of
    // its rows sends the first query from the mark.
    if (CReportViewBase* view = GetReportView())
        m_registered = view->RegisterNoticeKey(kAccountKind);
}

void CReportMatchWnd::SwitchView() {
    CWnd* frame = GetMainFrameOfWnd(this);
    GetReportSettings().SetMatchPage(frame, NextPage(GetReportSettings().GetMatchPage(frame)));
    SetupView();
    if (GetSafeHwnd())
        PostMessage(WM_REPORT_REQUERY, 0, 0);
}

void CReportMatchWnd::ClearReport() {
    m_notice.Clear();
    m_control.Clear();
    m_pool.ClearPoolStockKey();
    m_model.ClearTradeMerger();
    m_model.ClearStock();
    m_model.ResetMark(0);
    ResetScrollState();
    if (m_registered) {
        if (CReportViewBase* view = GetReportView())
            view->UnregisterNoticeKey(kAccountKind);
        m_registered = false;
    }
    m_streamOpen = false;
    m_arranger.reset();
    if (GetSafeHwnd()) {
        m_control.RedrawControl();
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CReportMatchWnd::OnDestroy() {
    m_notice.Clear();
    m_control.Clear();
    if (m_registered) {
        if (CReportViewBase* view = GetReportView())
            view->UnregisterNoticeKey(kAccountKind);
        m_registered = false;
    }
    CReportWindowBase::OnDestroy();
}

// ---- the stream --------------------------------------------------------------

LRESULT CReportMatchWnd::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    if (!symbol)
        return 0;
    return OnStreamPush(static_cast<int>(wParam), symbol->m_strMsgID.GetString(), symbol->m_strMsgKey.GetString());
}

LRESULT CReportMatchWnd::OnStreamPush(int event, const char* msgId, const char* msgKey) {
    // a push belongs to the window only when both names equal its own
    if (!m_streamOpen || !m_arranger || !msgId || !msgKey || std::strcmp(msgId, m_notice.GetMsgId()) != 0 ||
        std::strcmp(msgKey, m_notice.GetMsgKey()) != 0)
        return 0;
    switch (event) {
    case MSGN_RESET:
    case MSGN_HEADER:
        // the stream was loaded again: read it again from scratch
        if (GetSafeHwnd())
            PostMessage(WM_REPORT_REQUERY, 0, 0);
        return 1;
    case MSGN_ROW:
    case MSGN_ROWS:
        // sends from the mark unless a query is outstanding
        m_notice.OnNoticePush(event, msgId, msgKey, m_model);
        return 1;
    default:
        return 0;
    }
}

LRESULT CReportMatchWnd::OnNoticeAnswer(WPARAM wParam, LPARAM lParam) {
    bool loaded = false;
    if (!m_notice.OnNoticeAnswer(wParam, lParam, m_model, &loaded))
        return 0;
    // a failed answer leaves what the report showed
    if (loaded)
        LoadModel(true);
    InvalidateBands(true, true, true);
    return 1;
}

void CReportMatchWnd::ResetForRequery() {
    m_model.ClearTradeMerger();
    m_model.ClearStock();
    m_model.ResetMark(0);
    ClearRows();
    ResetScrollState();
    m_control.RedrawControl();
    InvalidateBands(true, true, true);
    UpdateWindow();
}

LRESULT CReportMatchWnd::OnRequery(WPARAM, LPARAM) {
    if (!m_control.GetSafeHwnd() || !m_arranger)
        return 0;
    ResetForRequery();
    return m_notice.Requery(m_model) ? 1 : 0;
}

// ---- bands -----------------------------------------------------------------

void CReportMatchWnd::DrawAccountLine(CDC* dc) {
    if (!m_streamOpen)
        return;
    const std::vector<CString> texts{CString(m_notice.GetMsgId()) + " - " + m_notice.GetMsgKey()};
    const std::vector<COLORREF> colors{m_colorSet->GetColor(169)};
    m_summaryGrid.SetLayout(1, 1, 1);
    m_summaryGrid.SetTexts(&texts, nullptr, &colors);
    m_summaryGrid.Draw(m_accountRect, dc, m_fonts.GetFont(0), m_fonts.GetFont(1), IDS_MATCH_ACCOUNT_CAPTION);
}

void CReportMatchWnd::DrawTotals(CDC* dc) {
    if (m_arranger)
        m_bands.DrawStatistics(dc, *m_arranger, m_summaryGrid, m_model, m_totalsRect, m_colorSet, m_fonts);
}
