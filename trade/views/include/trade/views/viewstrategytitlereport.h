#pragma once
// CViewStrategyTitleReport: the titled query view with one grid below its
// title row. The grid (CDatReportCtrl, control 6947) takes the place of the
// form's placeholder 665 and keeps to the client area above the footer. Each
// row is a CStockTradeRec showing a COrder that the view owns: clearing the
// grid deletes the orders (and, with the release flag, gives their symbols
// back to the trade library's quote pool).
//
// The grid asks its parent (this view) three things: whether the row under a
// point takes a hit (0x564), the tip of a cell (0x565; only text tips, only
// for rows GetRecordData gives as a tagged order) and a command value
// (0x566). The option-strategy order-entry and tracking views derive from it.
#include "trade/views/viewtitlebase.h"

#include <optional>

class CDatReportCtrl;
class CStockKey;
class CStockTradeRec;

inline constexpr UINT kTitleReportGridId = 6947;
inline constexpr UINT kTitleReportPlaceholderId = 665;

class CViewStrategyTitleReport : public CViewStrategyTitleBase {
    DECLARE_DYNCREATE(CViewStrategyTitleReport)
public:
    CViewStrategyTitleReport();
    explicit CViewStrategyTitleReport(UINT nIDTemplate);
    ~CViewStrategyTitleReport() override;

    void OnInitialUpdate() override;
    LRESULT OnPaintView() override;
    void ResetView() override;
    CViewRecordData GetRecordData(int nRow) override;
    BOOL GetRecordData(int nRow, void** ppOut) override;

    // ---- hooks of the grid's rows (base behaviour in brackets)
    // The row under a point takes a hit of a code (DAT_HIT_*) [no].
    virtual int OnReportRowHit(int nCode, int nRow) { return 0; }
    // The tip of a cell of a row given as a tagged order [none].
    virtual std::optional<CString> GetItemToolTip(COrder* pOrder, int nItem, int nRow, int nTag) {
        return std::nullopt;
    }
    // A command value of the grid [-1].
    virtual LRESULT OnReportCommand(WPARAM wValue) { return -1; }
    // A quote of a symbol reached a row of a virtual grid [TRUE].
    virtual BOOL UpdateVirtualRowQuote(CStockKey* pKey, int nRow) { return TRUE; }
    // Deletes every row's order and empties the grid.
    virtual void ClearReport(CDatReportCtrl* pReport);
    // A quote reached a two-leg row (deal kinds 3 and 6); TRUE when the row
    // changed [FALSE].
    virtual BOOL UpdateComboOrderQuote(CStockKey* pKey, CStockTradeRec* pRow) { return FALSE; }
    // After a row took a quote; TRUE when the row changed [TRUE].
    virtual BOOL OnOrderQuoteUpdated(COrder* pOrder, CStockTradeRec* pRow, CStockKey* pKey) { return TRUE; }

    // The symbol's current price (from the quote's integer units) into the
    // number cell of column nColumn of every row showing it; the grid is
    // redrawn when a row changed. TRUE when one did (also in *pChanged).
    BOOL UpdateQuotePrice(LPCTSTR lpszSymbol, int nColumn, CDatReportCtrl* pReport, BOOL* pChanged = nullptr);

    CDatReportCtrl* GetReport() const { return m_pReport; }
    // Clearing the grid gives the rows' symbols back to the quote pool.
    void SetReleaseQuoteKeys(int nRelease) { m_nReleaseQuoteKeys = nRelease; }
    int GetReleaseQuoteKeys() const { return m_nReleaseQuoteKeys; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnReportRowHitMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportToolTipMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportCommandMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nReleaseQuoteKeys = 0;
    CDatReportCtrl* m_pReport = nullptr;
};
