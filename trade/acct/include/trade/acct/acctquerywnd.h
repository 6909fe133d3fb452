#pragma once
// The margin and inventory report windows of the account queries.
//
// Both ask the account-query service once, synchronously, for the account's
// summary answers ("F031", "F040") and their own list ("F023" the margin and
// short-sale positions, "F011" the inventory), read the day's stock orders
// and fills of the account's stock stream for the totals band (and, in the
// inventory, for today's buys and sells), and follow the live quotes of their
// rows. The account band shows the account's summary in the quote list's
// summary block: four lines in three column groups, the status in red while
// the account is called or in disposal.
//
//   CReportFinanceQueryWnd  one row per margin-purchase or short-sale
//                           position with its maintenance ratio at the live
//                           price, and the account's ratio in the band
//   CReportStoreQueryWnd    one row per stock: previous balance, bought,
//                           sold, remainder and usable quantity of the cash,
//                           margin-purchase and short-sale positions, under a
//                           two-level header
//
// The query record carries the account's user id, branch code and verified
// query id; after a re-query (0x605) every query goes out marked as one.
// User-interface thread only.
#include "panes/quotelist/querysummaryblock.h"
#include "qvquery/torapi.h"
#include "trade/acct/acctmatchwnd.h"
#include "trade/acct/acctqueryrows.h"

#include <vector>

struct ITORTDFItem;

// Titles of the two windows.
enum : UINT { IDS_STORE_QUERY_TITLE = 50110, IDS_FINANCE_QUERY_TITLE = 50140 };

// The margin positions (layout "CFinanceQueryPreData").
class CFinanceQueryPreArranger : public CMatchArrangerBase {
public:
    CFinanceQueryPreArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    // The kit's grid lines stay as the paint manager has them.
    bool InitPaintManager() override;
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

protected:
    // The margin view only: another view's layout text is left alone.
    bool IsHostView(CReportViewBase& view) const override;
};

// The inventory (layout "CStoreQueryData", two-level header).
class CStoreQueryArranger : public CMatchArrangerBase {
public:
    CStoreQueryArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    bool InitPaintManager() override;
    bool InitHeader() override;
    bool InitColumns() override;
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    // A row's symbol, or a margin position's.
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

    // One row of an inventory line; false for a line without a quote id.
    virtual bool AddRow(const StoreItemData& line, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors);
    // The change-ratio cell of a row from the pool's key, or from a key.
    virtual bool RefreshRowChange(CStoreQueryBaseRec& row, CStockkeyPoolMgr& pool);
    virtual bool UpdateRowChange(CStoreQueryBaseRec& row, CStockKey* key);

protected:
    // The inventory view only.
    bool IsHostView(CReportViewBase& view) const override;
};

// What the two windows share: the synchronous account query of account kind
// 0, the stock stream, the account band and the totals band.
class CReportAccountQueryWnd : public CReportWindowFrame {
    DECLARE_DYNAMIC(CReportAccountQueryWnd)
public:
    static constexpr int kAccountKind = 0;
    // The account band's height in lines: the summary block spaces its first
    // column group at one and a half lines, so its four lines take four and a
    // half line heights and a little more.
    static constexpr int kAccountBandLines = 5;

    // `listCode` is the window's own list answer among `codes`; `accountColor`
    // the colour id of the account band.
    CReportAccountQueryWnd(UINT controlId, std::vector<CString> codes, const char* listCode, int accountColor);
    ~CReportAccountQueryWnd() override;  // cancels and releases the query

    // ---- CReportWindowBase ----
    void SwitchView() override {}  // one view
    void StartQuery() override;
    void ClearReport() override;

    const std::vector<CString>& GetQueryCodes() const { return m_codes; }
    const TORParamQueryTDF& GetQueryRecord() const { return m_query; }
    DWORD GetQueryHandle() const { return m_queryHandle; }
    const CReportNoticeQuery& GetNoticeQuery() const { return m_notice; }
    bool IsQueryOutstanding() const { return m_notice.IsOutstanding(); }
    CQuerySummaryBlock& GetSummaryBlock() { return m_block; }

    // An answer's items read into the model in the order of the query codes:
    // the summaries, the window's own list and the balance date.
    void ReadAnswer(ITORTDF* answer);

    // ---- messages ----
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnStreamPush(int event, const char* msgId, const char* msgKey);
    LRESULT OnNoticeAnswer(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    LRESULT OnAccountQuote(WPARAM wParam, LPARAM lParam);
    void OnAccountKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    bool SetupView() override;
    void DrawAccountLine(CDC* dc) override;
    void DrawTotals(CDC* dc) override;
    void OnDestroy();

    virtual CReportArrangerPtr MakeArranger() = 0;
    // The window's own list answer: `count` records of `length` bytes.
    virtual void LoadList(const void* records, int count, int length) = 0;
    // Empties the window's lists of the model.
    virtual void ClearLists() = 0;
    // Whether the rows are rebuilt when the stock stream answers.
    virtual bool RowsFollowStream() const = 0;
    // Whether only the list answer dates the balance (the inventory, whose
    // date decides whether today's orders count); else every answer does.
    virtual bool BalanceDateFromListOnly() const = 0;

    DECLARE_MESSAGE_MAP()

private:
    bool FillQueryParams();
    bool SendQuery();
    void ReleaseQuery(bool cancel);
    void ResetForRequery();
    void Unregister();

    std::vector<CString> m_codes;
    CString m_listCode;
    int m_accountColor;
    TORParamQueryTDF m_query{};
    DWORD m_queryHandle = 0;
    CReportNoticeQuery m_notice{0};
    CQuerySummaryBlock m_block;
    bool m_registered = false;
    bool m_streamOpen = false;
};

class CReportFinanceQueryWnd : public CReportAccountQueryWnd {
    DECLARE_DYNCREATE(CReportFinanceQueryWnd)
public:
    static constexpr UINT kControlId = 9716;
    CReportFinanceQueryWnd();

protected:
    CReportArrangerPtr MakeArranger() override;
    void LoadList(const void* records, int count, int length) override;
    void ClearLists() override;
    bool RowsFollowStream() const override { return false; }
    bool BalanceDateFromListOnly() const override { return false; }
};

class CReportStoreQueryWnd : public CReportAccountQueryWnd {
    DECLARE_DYNCREATE(CReportStoreQueryWnd)
public:
    static constexpr UINT kControlId = 9715;
    CReportStoreQueryWnd();

protected:
    CReportArrangerPtr MakeArranger() override;
    void LoadList(const void* records, int count, int length) override;
    void ClearLists() override;
    bool RowsFollowStream() const override { return true; }
    bool BalanceDateFromListOnly() const override { return true; }
};
