#pragma once
// Columns of the report grid and the value pickers of their cells.
//
// CDatReportCol is the plain column; CCustomReportHeader::InitHeader creates
// columns by run-time class from a table and calls Init with the table's
// values. The subclasses add what their cells need: a check-box column, a
// drop-list column, the buy/sell column, and the volume and price columns
// whose cells open a picker of values.
#include "kit/xtpreportcolumn.h"

#include <vector>

class ITSConfig;
class CDatReportCtrl;
class CXTPReportRecord;
class CXTPReportRecordItem;

// A list of values offered for a cell (text and value), filled for the cell's
// row when the cell is edited.
class CDatPicker {
public:
    CDatPicker(CDatReportCtrl* pGrid, int nType, int nFlag);
    virtual ~CDatPicker() = default;

    CDatReportCtrl* GetGrid() const { return m_pGrid; }
    int GetType() const { return m_nType; }
    int GetFlag() const { return m_nFlag; }

    void Reset() { m_choices.clear(); }
    void AddChoice(LPCTSTR lpszText, double dValue);
    int GetCount() const { return static_cast<int>(m_choices.size()); }
    CString GetText(int i) const;
    double GetValue(int i) const;

    // Fills the list for one cell: the row fills it when it can
    // (CStockTradeRec::FillData); otherwise the picker's own list around the
    // cell's value. TRUE when there is something to offer.
    virtual BOOL Fill(CXTPReportRecord* pRecord, CXTPReportRecordItem* pItem);

protected:
    virtual void FillDefault(double dCurrent) {}

private:
    struct Choice {
        CString text;
        double value;
    };
    CDatReportCtrl* m_pGrid;
    int m_nType;
    int m_nFlag;
    std::vector<Choice> m_choices;
};

// Volumes: 1, 2, 3, 5, 10, 20, 50 and 100 units.
class CDatVolPicker : public CDatPicker {
public:
    CDatVolPicker(CDatReportCtrl* pGrid, int nType, int nFlag) : CDatPicker(pGrid, nType, nFlag) {}

protected:
    void FillDefault(double dCurrent) override;
};

// Prices: ten valid prices above and below the cell's price, by the tick
// table of the picker type (0 Taiwan stocks, 1 futures, 2 options, 6 Hong Kong
// stocks, 7 emerging-market stocks).
class CDatPricePicker2 : public CDatPicker {
public:
    CDatPricePicker2(CDatReportCtrl* pGrid, int nType, int nFlag = 0) : CDatPicker(pGrid, nType, nFlag) {}
    static constexpr int kSteps = 10;

protected:
    void FillDefault(double dCurrent) override;
};

class CDatReportCol : public CXTPReportColumn {
    DECLARE_DYNCREATE(CDatReportCol)
public:
    CDatReportCol();
    ~CDatReportCol() override;

    // Item index, caption, width, (unused), icon (-1 none), sortable,
    // alignment (a DrawText value), editable, visible, auto-size.
    virtual void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
                      int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize);

    // The picker of the column's cells; bAutoDelete: the column deletes it.
    void SetPicker(CDatPicker* pPicker, BOOL bAutoDelete);
    CDatPicker* GetPicker() const { return m_pPicker; }

    // A check-box column (its header click checks or clears every row).
    virtual BOOL IsCheckColumn() const { return FALSE; }

    // Drop-list choices shared by the column's cells.
    void AddChoice(LPCTSTR lpszText, DWORD_PTR dwData);
    void ClearChoices();

private:
    CDatPicker* m_pPicker = nullptr;
    BOOL m_bDeletePicker = FALSE;
};

class CDatRepColCheck : public CDatReportCol {
    DECLARE_DYNCREATE(CDatRepColCheck)
public:
    BOOL IsCheckColumn() const override { return TRUE; }
    void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
              int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// A drop-list column: its cells choose one of the column's choices.
class CDatRepColOT : public CDatReportCol {
    DECLARE_DYNCREATE(CDatRepColOT)
public:
    void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
              int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;

    // The order types of a Taiwan stock order as the column's choices. With
    // bCredit the trading configuration's order-type setting decides: a
    // broker that runs its own margin accounts (kind 2) offers cash, margin
    // purchase, short sale, securities-borrowing sale and day trade (0-4),
    // any other cash and the agency margin purchase and short sale (0, 5,
    // 6). Without bCredit only cash (0), with or without a configuration;
    // with bCredit and no configuration nothing is offered.
    void SetOTChoices(BOOL bCredit, ITSConfig* pConfig);
    // The trade types: whole lots (0), after-hours fixed price (2), odd lots (1).
    void SetTTChoices();
};

// Buy or sell: the choices buy ('B') and sell ('S').
class CDatRepColBS : public CDatRepColOT {
    DECLARE_DYNCREATE(CDatRepColBS)
public:
    void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
              int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Volume: digits only, a volume picker.
class CDatRepColVol : public CDatReportCol {
    DECLARE_DYNCREATE(CDatRepColVol)
public:
    void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
              int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
};

// Price: a price picker. Two switches: whether the picker steps by the tick
// table (off: the typed price only) and whether the market-price choice is
// offered.
class CDatRepColPrice : public CDatReportCol {
    DECLARE_DYNCREATE(CDatRepColPrice)
public:
    void Init(int nItemIndex, LPCTSTR lpszCaption, int nWidth, int nReserved, int nIconID, BOOL bSortable,
              int nAlignment, BOOL bEditable, BOOL bVisible, BOOL bAutoSize) override;
    virtual void EnableTickSteps(BOOL bEnable) { m_bTickSteps = bEnable; }
    virtual void EnableMarketPrice(BOOL bEnable) { m_bMarketPrice = bEnable; }
    BOOL IsTickSteps() const { return m_bTickSteps; }
    BOOL IsMarketPrice() const { return m_bMarketPrice; }

private:
    BOOL m_bTickSteps = TRUE;
    BOOL m_bMarketPrice = TRUE;
};
