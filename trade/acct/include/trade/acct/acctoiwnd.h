#pragma once
// CReportFXOPTOIWnd: the futures and options open interest of the
// customer's futures account, in one of three views that the user steps
// through (the main frame's "FXOIPage"):
//   0 collected per contract and side ("Q030")   CFXOPTOICollectArranger
//   1 open lots one by one ("Q050")              CFXOPTOIClassificationArranger
//   2 today's offset lots, closing fill first ("Q020")  CFXOPTOffsetArranger
// It asks the account-query service for the account summary ("Q011", while
// the summary is shown) and the list of the view, both asynchronously; the
// rows show the live price of their contracts. A change of the account on
// its notice stream (account kind 3, events 1 and 4) asks both again.
// User-interface thread only.
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctfutoptwnd.h"

// Titles of the three views.
enum : UINT { IDS_FXOPTOI_TITLE_COLLECT = 58250, IDS_FXOPTOI_TITLE_CLASS = 58251, IDS_FXOPTOI_TITLE_OFFSET = 58252 };

// What the three views share: plain records of text items, each with its
// value, tooltip (the contract's symbol id in the contract cell), limit
// background and one text colour per colour-set index.
class CFXOPTOIArrangerBase : public CMatchArrangerBase {
public:
    enum Role {
        Assortment, Contract, BS, MatchPriceFixed, MatchPrice, OI, OIPL, RTPrice, Holding, Original, Balance,
        MatchDate, AuthNo, MatchNo, OffsetPrice, MatchVol, OffsetPL
    };
    // A column: its role and colour ids (a fixed colour; buy and sell; or
    // above, below and at 0 – for the live price by the quote's change).
    struct Column {
        Role role;
        int c1, c2, c3;
    };
    CFXOPTOIArrangerBase(CAuthMatchReportCtrl& control, CReportFontSet& fonts, AcctReportKind kind,
                         const char* layoutName, UINT titleId, int captionColor, std::vector<Column> columns);

    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool UpdateQuote(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId,
                     const CMatchColorSetPtr& colors) override;
    bool UpdateAllQuotes(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
    bool HasSymbol(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CString& symbolId) override;
    COLORREF GetCaptionColor(UINT captionId, const CMatchColorSetPtr& colors, bool positive) override;

    int GetColumnOf(Role role) const;
    // The model list of the view.
    virtual const OIPairList& GetList(const CReportRecordModel& model) const = 0;

protected:
    // One row of a leg; `second` marks the second leg of an entry, `first`
    // that the entry's first leg is the row (offset view: no volume and
    // gain there). False when the leg gives no row or a cell could not be added.
    bool AddLegRow(FXOPTOIData& leg, bool second, bool firstOfOffset, CStockkeyPoolMgr& pool,
                   const CMatchColorSetPtr& colors);
    // The live-price cell of a row from the contract's key.
    void SetLivePrice(CXTPReportRecord* rec, CStockKey* key, const CMatchColorSetPtr& colors);
    // The rows to search: the shown page while the scroll bar shows, else all.
    bool RowRange(int& first, int& last);
    // The open-interest view only.
    bool IsHostView(CReportViewBase& view) const override;

    std::vector<Column> m_columns;
    int m_captionColor;
};

class CFXOPTOICollectArranger : public CFXOPTOIArrangerBase {
public:
    CFXOPTOICollectArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    const OIPairList& GetList(const CReportRecordModel& model) const override { return model.GetOIHold(); }
};

class CFXOPTOIClassificationArranger : public CFXOPTOIArrangerBase {
public:
    CFXOPTOIClassificationArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    const OIPairList& GetList(const CReportRecordModel& model) const override { return model.GetOIDetail(); }
};

// The offset view: each entry's second leg (the closing fill, with its
// volume and gain) first, then its first leg; no live price.
class CFXOPTOffsetArranger : public CFXOPTOIArrangerBase {
public:
    CFXOPTOffsetArranger(CAuthMatchReportCtrl& control, CReportFontSet& fonts);
    const OIPairList& GetList(const CReportRecordModel& model) const override { return model.GetOIOffset(); }
    bool FillRows(CReportRecordModel& model, CStockkeyPoolMgr& pool, const CMatchColorSetPtr& colors) override;
};

class CReportFXOPTOIWnd : public CReportFutOptFrame {
    DECLARE_DYNCREATE(CReportFXOPTOIWnd)
public:
    static constexpr UINT kControlId = 9718;

    CReportFXOPTOIWnd();
    ~CReportFXOPTOIWnd() override;

    // ---- CReportWindowBase ----
    // The next view (0 -> 1 -> 2 -> 0), stored in the main frame, then asks again.
    void SwitchView() override;
    void StartQuery() override;
    void ClearReport() override;

    // The view kind of the main frame (0 without one); the list code of a kind.
    int GetViewKind() const;
    static const char* GetListCode(int kind);
    CReportArrangerPtr MakeArranger(int kind);
    const TORParamQueryTDF& GetListRecord() const { return m_listQuery; }
    DWORD GetListHandle() const { return m_listHandle; }

    // ---- messages ----
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequery(WPARAM wParam, LPARAM lParam);
    void OnOIKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    bool SetupView() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool SendQueries();
    LRESULT OnListAnswer(WPARAM wParam, LPARAM lParam);
    void CancelList(bool release);
    void ResetForRequery();

    TORParamQueryTDF m_listQuery{};
    DWORD m_listHandle = 0;
    CString m_listCode;
    bool m_ready = false;  // the set-up filled the records
};
