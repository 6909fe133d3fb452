#pragma once
// CReportMatchWnd: the customer's stock orders and fills of the day (Taiwan
// and emerging-market stocks) in one of five views that the user steps
// through (the main frame's "MatchPage"):
//   0 orders with their fills as child rows        CMatchSortArranger
//   2 fills by time                                CMatchQueryArranger
//   3 fills merged per order and price             CMatchTradeMergerArranger
//   4 fills merged per order number, subtotals     CMatchArrangeByAuthNoArranger
//   5 fills merged per symbol and side, subtotals  CMatchStatisticsByBSArranger
// Any other page value shows view 0. The data is the account's stock stream
// of the message service (message id: the account text of account kind 1,
// key: the verified query id), read from the record model's continuation
// mark; the rows show the live prices of their symbols and the totals band
// the day's buy and sell statistics. User-interface thread only.
#include "trade/acct/acctschema.h"
#include "trade/acct/acctwindow.h"

#include <vector>

class CMsgSymbol;
class CStockKey;

// Texts of the window.
enum : UINT {
    IDS_MATCH_TITLE_SORT = 50031,
    IDS_MATCH_TITLE_QUERY = 50060,
    IDS_MATCH_TITLE_MERGER = 50080,
    IDS_MATCH_TITLE_BY_AUTHNO = 58320,
    IDS_MATCH_TITLE_BY_BS = 58321,
    IDS_MATCH_SUBTOTAL = 58345,
    IDS_MATCH_SUBTOTAL_BUY = 58346,
    IDS_MATCH_SUBTOTAL_SELL = 58347,
    IDS_MATCH_ACCOUNT_CAPTION = 53441,   // caption of the account band
};

// What the five views of the window share: their schema and layout record,
// the paint manager and its colours, the column set-up with the saved
// visibility (and sort), and the layout saving.
class CMatchArrangerBase : public CReportArranger {
public:
    // The colour ids of a view (paint manager and totals captions).
    struct Colors {
        int headerText, gradientTop, gradientBottom, separator, rowEven, rowOdd;
        int buy, fee, sell, tax, diff, diffNegative, net, netNegative;
    };
    CMatchArrangerBase(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                       const char* layoutName, UINT titleId, const Colors& colors, bool savedSort);

    void SaveColumnLayout() override;
    CString GetTitle() override;
    void ApplyColors(const CMatchColorSetPtr& colors) override;
    COLORREF GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool positive) override;
    std::vector<CString> GetColumnKeys() override;
    bool InitPaintManager() override;
    bool InitColumns() override;

    const CString& GetLayoutName() const { return m_layoutName; }
    AcctReportKind GetKind() const { return m_kind; }

protected:
    // The hosting report view of the control (its window's parent), when it
    // is a view of this arranger's report.
    CReportViewBase* GetHostView() const;
    // Whether a view hosts this arranger's report (every report view unless
    // the arranger names its own).
    virtual bool IsHostView(CReportViewBase& view) const;
    // The record's symbol as a quote id, put into the pool; its key (null
    // when the pool has none). Empty id: false.
    static bool PoolSymbol(CStockkeyPoolMgr& pool, const CString& symbol, CString& id, CStockKey*& key);

    AcctReportKind m_kind;
    CString m_layoutName;
    CString m_closeTag;
    UINT m_titleId;
    Colors m_colors;
    bool m_savedSort;
};

// View 0: one CMatchSortRec per order, its fills as child rows.
class CMatchSortArranger : public CMatchArrangerBase {
public:
    CMatchSortArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

protected:
    // Only the stock fill view keeps the stock views' column layouts.
    bool IsHostView(CReportViewBase& view) const override;
};

// View 2: one CMatchQueryRec per fill, in time order.
class CMatchQueryArranger : public CMatchArrangerBase {
public:
    CMatchQueryArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

protected:
    // Only the stock fill view keeps the stock views' column layouts.
    bool IsHostView(CReportViewBase& view) const override;
};

// View 3: one CMatchTradeMergerRec per order, fills merged by price with
// cumulative quantities; it shows no live price.
class CMatchTradeMergerArranger : public CMatchArrangerBase {
public:
    CMatchTradeMergerArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

protected:
    // Only the stock fill view keeps the stock views' column layouts.
    bool IsHostView(CReportViewBase& view) const override;
};

// Views 4 and 5: the merged fills of each symbol as plain records of text
// items, then a buy subtotal, a sell subtotal and a blank line. View 4
// merges within each order number and shows the order number first; view 5
// merges across orders per symbol and side (fills in shares apart).
class CMatchMergedArranger : public CMatchArrangerBase {
public:
    // Column roles of the merged views.
    enum Role { AuthNo, Name, KindSide, Price, Qty, Amount, LivePrice };
    struct Look {
        std::vector<Role> roles;
        int nameText, sideBuy, sideSell, qtyText, amountText;
        int changeNone, changeZero, changeUp, changeDown;
        int subtotalText;
        bool byClass;
    };
    CMatchMergedArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                         const char* layoutName, UINT titleId, const Look& look);
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;

    int GetColumnOf(Role role) const;

protected:
    bool IsHostView(CReportViewBase& view) const override;

private:
    bool FillBlock(const TradeMergerData& block, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors);
    void AddSubtotal(const TradeMergerData& block, bool buy, const CMatchColorSetPtr& colors);
    // The live-price cell of a row from the key: text, value, background and
    // both text colours.
    void SetLivePrice(CXTPReportRecord* rec, const CStockKey* key, const CMatchColorSetPtr& colors);
    // The rows to search: the visible page when the scroll bar shows, else
    // all; false when the scroll information cannot be read.
    bool RowRange(int& first, int& last);
    Look m_look;
};

class CMatchArrangeByAuthNoArranger : public CMatchMergedArranger {
public:
    CMatchArrangeByAuthNoArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
};

class CMatchStatisticsByBSArranger : public CMatchMergedArranger {
public:
    CMatchStatisticsByBSArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
};

class CReportMatchWnd : public CReportWindowFrame {
    DECLARE_DYNCREATE(CReportMatchWnd)
public:
    static constexpr UINT kControlId = 9714;
    static constexpr int kAccountKind = 1;

    CReportMatchWnd();
    ~CReportMatchWnd() override;

    // ---- CReportWindowBase ----
    void SwitchView() override;
    void StartQuery() override;
    void ClearReport() override;

    // The view that a page value shows (0, 2, 3, 4 or 5) and the next one in
    // the cycle 0 -> 2 -> 3 -> 4 -> 5 -> 0.
    static int NormalizePage(int page);
    static int NextPage(int page);
    int GetCurrentPage() const { return m_page; }

    // The stream: message id and key (after SetupView).
    const CReportNoticeQuery& GetNoticeQuery() const { return m_notice; }
    bool IsStreamOpen() const { return m_streamOpen; }
    bool IsQueryOutstanding() const { return m_notice.IsOutstanding(); }
    // The message id and key of the account (FillNoticeKey).
    bool FillNoticeKey();

    // ---- messages ----
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticeAnswer(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    // A push by its stream's texts (what OnNoticePush reads from the pushed
    // symbol).
    LRESULT OnStreamPush(int event, const char* msgId, const char* msgKey);

    // The arranger of a page value.
    CReportArrangerPtr MakeArranger(int page);

protected:
    bool SetupView() override;
    void DrawAccountLine(CDC* dc) override;
    void DrawTotals(CDC* dc) override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ResetForRequery();

    CReportNoticeQuery m_notice{0};
    int m_page = 0;
    bool m_registered = false;
    bool m_streamOpen = false;  // the stream's names are the account's
};
