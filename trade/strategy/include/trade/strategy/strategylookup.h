#pragma once
// CStrategyLookupDlg: every candidate leg set of a card's rule for a month
// (and, for rules that take one, a strike distance), with the strategy
// calculator's statistics of each, in a sortable list. The rule's own
// recommendation is highlighted and selected at the start; OK hands the
// selected packs to the caller in a new CStrategyPackVector.
//
// Each row owns its pack (the row's item data) until OK moves it out; the
// legs' symbols are held in the quote pool while their rows exist.
#include "dizi/qvspinbox.h"
#include "kit/xtbutton.h"
#include "kit/xtlistctrl.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"

class CStrategyPack;
class CStrategyPackVector;
class CStrategyPane;

inline constexpr UINT kStrategyLookupTemplate = 413;
inline constexpr UINT kStrategyLookupIcon = 2;   // the program's icon, large and small
enum : UINT {
    IDC_STRATEGYLOOKUP_LIST = 1225,
    IDC_STRATEGYLOOKUP_RECALC = 740,
    IDC_STRATEGYLOOKUP_OK = 741,
    IDC_STRATEGYLOOKUP_STEP = 1121,
    IDC_STRATEGYLOOKUP_MONTH = 671,
    IDC_STRATEGYLOOKUP_DISTANCE = 670,
    IDC_STRATEGYLOOKUP_DISTANCE_LABEL = 650,
    IDC_STRATEGYLOOKUP_AUTO = 731,
};
// Texts of the dialog.
enum : UINT {
    IDS_STRATEGYLOOKUP_COLUMN0 = 38070,   // to 38077, the eight columns
    IDS_STRATEGYLOOKUP_MONTH0 = 37492,
    IDS_STRATEGYLOOKUP_MONTH1 = 37493,
    IDS_STRATEGYLOOKUP_NO_LOSS = 37351,
    IDS_STRATEGYLOOKUP_NONE_SELECTED = 37359,
    IDS_STRATEGYLOOKUP_STEP_RANGE = 39000,
};

// The candidate list: the recommended row in red on yellow, the others in
// alternating white and light blue.
class CLookListCtrl : public CXTListCtrl {
    DECLARE_DYNAMIC(CLookListCtrl)
public:
    // The colours of a row: text and background.
    static void RowColors(BOOL bRecommended, int nRow, COLORREF* pText, COLORREF* pBack);

protected:
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// The price range of the statistics: 0.5 to 20 percent in steps of 0.5.
class CLookupStepBox : public CQVSpinBox {
public:
    int GetStep() const override { return 5; }
};

class CStrategyLookupDlg : public CXTResizeDialog {
public:
    CStrategyLookupDlg(CStrategyPane* pCard, CWnd* pParent);
    ~CStrategyLookupDlg() override;

    // Where OK puts the new vector of the chosen packs (the caller owns it).
    void SetResultSlot(CStrategyPackVector** ppSlot) { m_ppResult = ppSlot; }

    // 0 when the rule takes no distance, else the chosen distance.
    int GetDistance() const;
    // The chosen month: 0 or 1.
    int GetMonth() const;
    // Lists the rule's candidates anew; ends the dialog as cancelled when the
    // rule has none for the month.
    void FillList();
    void ClearList();
    void SortByColumn(int nColumn, BOOL bAscending);
    // The statistics of every row with the chosen range; an out-of-range
    // value is put back to the last accepted one (with the message when
    // bShowMessage).
    void RecalcAll(BOOL bShowMessage);
    void CalcRow(int nRow);
    // The range in percent; 2.0 without a window.
    double GetStep() const;
    void SetStep(double value);
    // A header click on a column (the sort rule of the list's header).
    void OnHeaderClick(int nColumn);

    CLookListCtrl& GetList() { return m_list; }
    CStrategyPack* GetRowPack(int nRow) const;
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsSortAscending() const { return m_bSortAscending; }
    BOOL HasFuturesLeg() const { return m_bHasFuturesLeg; }
    // The text of a pack's row ("B 17000 12月CALL／S ...").
    CString PackText(const CStrategyPack& pack);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The last accepted range, kept for the whole program.
    static double s_dLastStep;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDestroy();
    void OnSelectionChange();
    void OnRecalc();
    void OnAutoRecalc();
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefill(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PoolPackSymbols(const CStrategyPack& pack, bool add);

    CStrategyPane* m_pCard;
    CStrategyPackVector** m_ppResult = nullptr;
    CLookListCtrl m_list;
    CXTButton m_btnRecalc;
    CXTButton m_btnOK;
    CLookupStepBox m_step;
    CComboBox m_cbMonth;
    CComboBox m_cbDistance;
    int m_nSortColumn = 0;
    BOOL m_bSortAscending = TRUE;
    BOOL m_bAutoRecalc = FALSE;
    BOOL m_bHasFuturesLeg = FALSE;
    BOOL m_bEnded = FALSE;
    // The underlying of the first option leg, pooled once per fill.
    CString m_strUnderlying;
};
