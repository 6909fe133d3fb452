#pragma once
// The futures and options account reports that share the futures account's
// summary ("Q011"): the day's futures and options orders and fills
// (CReportMatchFutOptWnd) and, in acctoiwnd.h, the open interest.
//
// CReportFutOptFrame is what the two have in common: a title line with the
// view's title, a note and the page indicator; an account band of one line
// with the branch code and verified query id and two figures of the summary;
// a totals band of six further figures. The summary is asked for and shown
// only while the main frame shows the futures summary (or without a main
// frame); otherwise the account band ends in a link that opens the
// transaction history (module 13) of the verified query id, and there is no
// totals band. Both follow the account's notice stream (account kind 3): a
// text beginning with "12" tells the account-query service that data is
// ready.
//
// CReportMatchFutOptWnd reads the account's futures and options stream
// (account kind 2) from the record model's futures mark and shows one
// CMatchFutOptQueryRec per order with its fills (and, for combinations and
// spreads, its second leg) as child rows.
// User-interface thread only.
#include "qvquery/torapi.h"
#include "trade/acct/acctfillrows.h"
#include "trade/acct/acctmatchwnd.h"

#include <vector>

class CMsgSymbol;

// Texts of the futures and options windows.
enum : UINT {
    IDS_FUTOPT_TITLE_NOTE = 50180,     // after the title
    IDS_TRANS_TITLE = 50181,           // the transaction window's title
    IDS_FUTOPT_TOTAL_FIRST = 50190,    // six totals captions
    IDS_FUTOPT_ACCOUNT_FIRST = 50210,  // three account-band captions
    IDS_FUTOPT_LINK = 50218,           // the link to the transaction history
    IDS_FUTOPT_MATCH_TITLE = 50219,
    IDS_FUTOPT_COND_ROD = 50356,       // order conditions 0, 1, 3
    IDS_FUTOPT_COND_IOC = 50357,
    IDS_FUTOPT_COND_FOK = 50358,
    IDS_FUTOPT_MARKET_PRICE = 37229,
};

// Column numbers of the futures and options fill rows.
enum MatchFutOptColumn : int {
    MFC_TIME, MFC_NO, MFC_ID, MFC_TYPE, MFC_EQUEL, MFC_NOTE, MFC_ASKPRICE, MFC_ASKAMOUNT, MFC_STATE,
    MFC_BIDPRICE, MFC_BIDAMOUNT, MFC_VOLREMAIN, MFC_PRICE, MFC_SOURCE, MFC_COUNT
};

// One order line of the futures and options stream: its fills as child rows;
// a two-leg order (combination or spread) has a child row for its second
// leg from the first sub-line, then one per further sub-line, the legs
// alternating.
class CMatchFutOptQueryRec : public CMatchFillRecBase {
    DECLARE_DYNAMIC(CMatchFutOptQueryRec)
public:
    CMatchFutOptQueryRec() = default;
    CMatchFutOptQueryRec(const AuthMatchData& rec, CStockAttr* leg1, CStockAttr* leg2, CMatchColorSetPtr spColorSet);

    CString GetLeg2SymbolID() const { return GetQuoteSymbolID(m_record.Leg2Symbol); }
    CStockAttr* GetLeg2Attr() const { return m_leg2; }

    // The order-condition text: ROD, IOC, FOK for 0, 1, 3; empty otherwise.
    static CString GetConditionText(int condition);

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

    // The PRICE cell from a quote key (null: the row's own).
    bool SetPriceFromKey(const CStockKey* key);

private:
    void BuildSingleLegItems();
    void BuildTwoLegItems();
    void BuildLegCells(int side);
    bool AddFillRows();
    bool AddLeg2Row();
    bool AddLegFillRows();
    // A child row of fill cells (columns 9 and 10) with its own symbol.
    CMatchFutOptQueryRec* MakeChild(CStockAttr* attr, int sideForColors);
    int ColorSide() const;
    bool NoLimitMarking() const;

    CStockAttr* m_leg2 = nullptr;
    // The side a child row colours by (a leg row: its sub-line's side, which
    // may be none); kOwnSide: the record's side (or first-leg side).
    static constexpr int kOwnSide = -1;
    int m_colorSide = kOwnSide;
};

// The one view of the futures and options fill window.
class CMatchFutOptArranger : public CMatchArrangerBase {
public:
    CMatchFutOptArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;
    COLORREF GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool positive) override;

protected:
    // Only the futures fill view keeps this report's column layout.
    bool IsHostView(CReportViewBase& view) const override;

private:
    // The PRICE cells of the rows (and first children) quoting `key`.
    bool UpdateRowsOf(CStockKey* key);
};

// What the fill window and the open-interest window share (see above).
class CReportFutOptFrame : public CReportWindowFrame {
    DECLARE_DYNAMIC(CReportFutOptFrame)
public:
    // `totalsColor`, `negativeColor`: the colour ids of the totals figures;
    // `negativeRatios`: whether the two ratios take the negative colour too.
    CReportFutOptFrame(UINT controlId, int totalsColor, int negativeColor, bool negativeRatios);
    ~CReportFutOptFrame() override;  // cancels and releases the summary query

    // Whether the summary is asked for and shown (asked afresh each time).
    bool IsSummaryShown() const;

    const TORParamQueryTDF& GetSummaryRecord() const { return m_summaryQuery; }
    DWORD GetSummaryHandle() const { return m_summaryHandle; }
    const CRect& GetLinkRect() const { return m_linkRect; }
    bool IsLinkHover() const { return m_linkHover; }
    const CString& GetReadyMsgId() const { return m_readyId; }
    const CString& GetReadyMsgKey() const { return m_readyKey; }
    // The address the link opens: "module://13?" and the verified query id.
    CString GetLinkAddress() const;

    // The account band's and the totals' texts (for the tests).
    std::vector<CString> MakeAccountTexts() const;
    std::vector<CString> MakeTotalsTexts() const;
    // Whether totals figure `i` (0-5) is drawn in the negative colour.
    bool IsTotalNegative(int i) const;

    // Places the bands: one account line (with the link when the summary is
    // not shown), the totals only when it is.
    void RecalcLayout(int cx, int cy) override;

    // A push of the account's notice stream (kind 3), events 2 and 3: the
    // last text, when it begins with "12", goes to the account-query service
    // as ready data. 1 when the service took it, else 0.
    LRESULT OnReadyPush(const CMsgSymbol& symbol);
    // The title line's text: title, a gap of up to eight spaces, the note;
    // the gap shrinks to what fits in `width` besides the page text.
    static CString MakeTitleText(CDC* dc, const CString& title, const CString& note, const CString& page, int width);

    // ---- messages ----
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);

protected:
    // The identity of account kind 0 into the summary record (and `more`
    // records), the kind 3 texts into the readiness key; false when either
    // is missing.
    bool FillIdentity(const char* summaryCode, TORParamQueryTDF* more = nullptr, const char* moreCode = nullptr);
    // Sends "Q011" when the summary is shown (true otherwise).
    bool SendSummaryQuery();
    // The summary answer (0x482 with the summary handle): 1 when read. A
    // failure notice (wParam not 0) releases the handle and the view shows
    // its kind.
    LRESULT OnSummaryAnswer(WPARAM wParam, LPARAM lParam);
    // Reads the summary values and balance date of an answer's items.
    void ReadSummaryItems(ITORTDF* answer, const std::vector<CString>& codes);
    void CancelSummary(bool release);
    void InvalidateFutOptBands();
    bool RegisterKind(int kind);
    void UnregisterKinds();

    void DrawTitle(CDC* dc) override;
    void DrawAccountLine(CDC* dc) override;
    void DrawTotals(CDC* dc) override;
    void OnLinkClick(CPoint point);

    DECLARE_MESSAGE_MAP()

    TORParamQueryTDF m_summaryQuery{};
    DWORD m_summaryHandle = 0;
    CString m_branch, m_queryId;
    CString m_readyId, m_readyKey;
    CRect m_linkRect;
    bool m_linkHover = false;
    bool m_registered[4] = {false, false, false, false};
    int m_totalsColor, m_negativeColor;
    bool m_negativeRatios;
};

class CReportMatchFutOptWnd : public CReportFutOptFrame {
    DECLARE_DYNCREATE(CReportMatchFutOptWnd)
public:
    static constexpr UINT kControlId = 9717;

    CReportMatchFutOptWnd();
    ~CReportMatchFutOptWnd() override;

    // ---- CReportWindowBase ----
    void SwitchView() override {}  // one view
    void StartQuery() override;
    void ClearReport() override;

    const CReportNoticeQuery& GetNoticeQuery() const { return m_notice; }
    bool IsQueryOutstanding() const { return m_notice.IsOutstanding(); }

    // ---- messages ----
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticeAnswer(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    void OnFutOptKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

protected:
    bool SetupView() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CReportNoticeQuery m_notice{1};
    bool m_streamOpen = false;
};
