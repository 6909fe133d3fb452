#pragma once
// Cells of the report grid: check boxes, action buttons, drop lists, number
// entries with a spin, buy/sell radio pairs, numbers with fixed decimals and
// an optional up/down colour, symbols, and the cells of virtual grids.
#include "kit/xtpreportrecorditem.h"
#include "qvreport/reportdefs.h"

#include <cmath>
#include <vector>

class CDatReportCtrl;

// Formats a value with a fixed number of decimals (-1: as many as it needs, at
// most four), with thousands separators when bGroup.
CString DatFormatNumber(double dValue, int nDecimals, BOOL bGroup = FALSE);
// Reads a number typed by the user: digits, at most one point, an optional
// leading sign when bSigned. FALSE (and *pValue unchanged) for anything else.
BOOL DatParseNumber(LPCTSTR lpszText, double* pValue, BOOL bSigned = FALSE);

// A check box (an empty caption centres it; a cell without its box, see
// HasCheckbox, shows nothing and does not toggle).
class CDatRecItemCheck : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemCheck)
public:
    explicit CDatRecItemCheck(BOOL bChecked = FALSE, LPCTSTR lpszCaption = "");
    CString GetCaption(CXTPReportColumn* pColumn) override { return m_strText; }
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;

private:
    CString m_strText;
};

// A row of image buttons, one per action of the list (which the cell owns).
// A click on an enabled button sends DAT_NM_ACTIONCLICK to the grid's parent.
class CDatRecItemButton : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemButton)
public:
    explicit CDatRecItemButton(CActionArgs* pActions);
    ~CDatRecItemButton() override;
    CString GetCaption(CXTPReportColumn*) override { return CString(); }
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
    CActionArgs* GetActions() const { return m_pActions; }
    // The button under a client point of the cell rectangle, or -1.
    virtual int HitTestButton(const CRect& rcItem, CPoint pt) const;
    static constexpr int kButtonWidth = 20;

protected:
    virtual CRect ButtonRect(const CRect& rcItem, int nIndex) const;
    virtual void DrawButton(CDC* pDC, CXTPReportControl* pControl, CRect rc, int nIndex);
    void NotifyAction(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs, int nIndex, int nActionID);

    CActionArgs* m_pActions;
};

// A row of text buttons of a fixed width (the cell owns the list).
class CDatRecItemButtonText : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemButtonText)
public:
    CDatRecItemButtonText(CActionTextArgs* pActions, int nButtonWidth);
    ~CDatRecItemButtonText() override;
    CString GetCaption(CXTPReportColumn*) override { return CString(); }
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
    CActionTextArgs* GetActions() const { return m_pActions; }
    int HitTestButton(const CRect& rcItem, CPoint pt) const;

private:
    CRect ButtonRect(const CRect& rcItem, int nIndex) const;
    CActionTextArgs* m_pActions;
    int m_nButtonWidth;
};

// One text button filling the cell; its command is the action id.
class CDatRecItemSingleButton : public CDatRecItemButtonText {
    DECLARE_DYNAMIC(CDatRecItemSingleButton)
public:
    CDatRecItemSingleButton(UINT nCaptionID, int nCommand);
};

// A drop list: one of a set of choices (text and data). The caption is the
// chosen text; the kit's in-place list offers the choices.
class CDatRecItemCombo : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemCombo)
public:
    explicit CDatRecItemCombo(DWORD_PTR dwSelData = 0);
    void AddChoice(LPCTSTR lpszText, DWORD_PTR dwData);
    void ClearChoices();
    int GetChoiceCount();
    // Chooses the choice with that data; FALSE (nothing changed) when none has it.
    BOOL SetSelItemData(DWORD_PTR dwData);
    DWORD_PTR GetSelItemData() const { return m_dwSel; }
    void Enable(BOOL bEnable) { SetEditable(bEnable); }
    BOOL IsEnabled() const { return IsEditable(); }

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    void OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs,
                             CXTPReportRecordItemConstraint* pConstraint) override;
    void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) override;
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;

protected:
    CXTPReportRecordItemConstraint* FindChoice(CXTPReportColumn* pColumn, DWORD_PTR dwData);
    DWORD_PTR m_dwSel;
};

// A dealer drop list: each choice a dealer's code and name, shown as
// "code name"; the first choice is none (data 0).
class CDatRecItemComboBroke : public CDatRecItemCombo {
    DECLARE_DYNAMIC(CDatRecItemComboBroke)
public:
    CDatRecItemComboBroke();
    // A dealer as the next choice.
    void AddDealer(const CString& code, const CString& name);
    // Chooses the dealer of a code (none for an empty or unknown code).
    void SelectDealer(const CString& code);
    // The chosen dealer's code and name; FALSE (both emptied) for none.
    BOOL GetSelDealer(CString& code, CString& name) const;

private:
    struct Dealer {
        CString code, name;
    };
    std::vector<Dealer> m_dealers;
};
// Trade type, order type, open/close and condition lists: the choices are the
// host's (its trade library's values and texts), the condition list starts
// with ROD, IOC and FOK.
class CDatRecItemComboTT : public CDatRecItemCombo {
    DECLARE_DYNAMIC(CDatRecItemComboTT)
public:
    using CDatRecItemCombo::CDatRecItemCombo;
};
class CDatRecItemComboOT : public CDatRecItemCombo {
    DECLARE_DYNAMIC(CDatRecItemComboOT)
public:
    using CDatRecItemCombo::CDatRecItemCombo;
};
class CDatRecItemComboOffset : public CDatRecItemCombo {
    DECLARE_DYNAMIC(CDatRecItemComboOffset)
public:
    using CDatRecItemCombo::CDatRecItemCombo;
};
class CDatRecItemComboCond : public CDatRecItemCombo {
    DECLARE_DYNAMIC(CDatRecItemComboCond)
public:
    explicit CDatRecItemComboCond(DWORD_PTR dwCond);
};

// A number typed or picked (the column's picker), shown with nDecimals
// decimals (-1 as needed); at most nMaxChars characters (0 no limit).
// A typed text that is not a number is refused and the value kept.
class CDatRecItemComboSpin : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemComboSpin)
public:
    CDatRecItemComboSpin(double dValue, int nDecimals, int nMaxChars = 0);
    double GetValue() const { return m_dValue; }
    void SetValue(double dValue) { m_dValue = dValue; }
    int GetDecimals() const { return m_nDecimals; }
    void Enable(BOOL bEnable) { SetEditable(bEnable); }
    // Whether a typed value may be negative (a spread's price); off at first.
    void SetSigned(BOOL bSigned) { m_bSigned = bSigned; }
    BOOL IsSigned() const { return m_bSigned; }

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) override;
    void OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs,
                             CXTPReportRecordItemConstraint* pConstraint) override;
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;

protected:
    double m_dValue;
    int m_nDecimals;
    BOOL m_bSigned = FALSE;
};

// A price entry with a price-type button at its right (limit or market
// price). Price type 4 is the market price: the cell shows the market-price
// text instead of a number.
class CDatRecItemComboSpinButton : public CDatRecItemComboSpin {
    DECLARE_DYNAMIC(CDatRecItemComboSpinButton)
public:
    CDatRecItemComboSpinButton(double dPrice, int nPriceType, BOOL bButtonActive, int nDecimals);
    int GetPriceType() const { return m_nPriceType; }
    void SetPriceType(int nPriceType) { m_nPriceType = nPriceType; }
    BOOL IsButtonActive() const { return m_bButtonActive; }
    void SetButtonActive(BOOL bActive) { m_bButtonActive = bActive; }
    // The price-type button of a cell rectangle.
    static CRect ButtonRect(const CRect& rcItem);
    static constexpr int kPriceTypeMarket = 4;

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;

private:
    int m_nPriceType;
    BOOL m_bButtonActive;
};

// Buy or sell as two radio buttons: 0 buy, 1 sell, -1 none.
class CDatRecItemRadio : public CXTPReportRecordItem {
    DECLARE_DYNAMIC(CDatRecItemRadio)
public:
    explicit CDatRecItemRadio(int nSel);
    int GetSel() const { return m_nSel; }
    void SetSel(int nSel) { m_nSel = nSel < 0 || nSel > 1 ? -1 : nSel; }
    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
    // Which half of the cell a point is in (0 buy, 1 sell).
    static int HitTestHalf(const CRect& rcItem, CPoint pt);

private:
    int m_nSel;
    BOOL m_bDrawing = FALSE;
};

// An editable text of at most nMaxChars characters (0 no limit).
class CDatRecItemEdit : public CXTPReportRecordItemText {
    DECLARE_DYNAMIC(CDatRecItemEdit)
public:
    explicit CDatRecItemEdit(LPCTSTR lpszText = "", int nMaxChars = 0);
};

// A number with fixed decimals (-1: as needed), a prefix and a suffix, with
// thousands separators when bGroup. Invalid values (not finite, or the
// largest doubles used as "no value") are shown as "--", or as nothing after
// SetInvalidValueShowSpace(TRUE). With an up/down base the text is red above
// it and green below.
class CReportRecordItemNumber : public CXTPReportRecordItemNumber {
    DECLARE_DYNAMIC(CReportRecordItemNumber)
public:
    CReportRecordItemNumber(double dValue = 0, int nDecimals = -1, LPCTSTR lpszPrefix = "", LPCTSTR lpszSuffix = "",
                            BOOL bGroup = FALSE);
    void SetInvalidValueShowSpace(BOOL bSpace) { m_bInvalidSpace = bSpace; }
    void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }
    int GetDecimals() const { return m_nDecimals; }
    void SetUpDownBase(double dBase) { m_dBase = dBase; m_bHasBase = TRUE; }
    void ClearUpDownBase() { m_bHasBase = FALSE; }
    static BOOL IsValidValue(double d) { return std::isfinite(d) && std::fabs(d) < 1e300; }

    CString GetCaption(CXTPReportColumn* pColumn) override;
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;

protected:
    int m_nDecimals;
    CString m_strPrefix;
    CString m_strSuffix;
    BOOL m_bGroup;
    BOOL m_bInvalidSpace = FALSE;
    BOOL m_bHasBase = FALSE;
    double m_dBase = 0;
};

// A symbol: its text (and a second text after a blank when given); sorted by
// the first text.
class CReportRecordItemProdID : public CXTPReportRecordItemText {
    DECLARE_DYNAMIC(CReportRecordItemProdID)
public:
    CReportRecordItemProdID(LPCTSTR lpszText = "", LPCTSTR lpszText2 = "");
    CString GetCaption(CXTPReportColumn* pColumn) override;
    CString GetText2() const { return m_strText2; }
    void SetText2(LPCTSTR lpszText2) { m_strText2 = lpszText2 ? lpszText2 : ""; }

private:
    CString m_strText2;
};

// A symbol with a search button at its right: a click on the button sends
// DAT_NM_ACTIONCLICK with the cell's action id (the rest of the cell is the
// symbol text as CReportRecordItemProdID shows it).
class CDatRecItemSymbolSearch : public CReportRecordItemProdID {
    DECLARE_DYNAMIC(CDatRecItemSymbolSearch)
public:
    CDatRecItemSymbolSearch(int nActionID, LPCTSTR lpszText = "", LPCTSTR lpszText2 = "");
    int GetActionID() const { return m_nActionID; }
    // The button of a cell rectangle.
    static CRect ButtonRect(const CRect& rcItem);
    static constexpr int kButtonWidth = 20;

    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;

private:
    int m_nActionID;
};

// The quick report's number: with trimming on, trailing zeros of the decimals
// are dropped.
class CQuickRecordItemNumber : public CReportRecordItemNumber {
    DECLARE_DYNAMIC(CQuickRecordItemNumber)
public:
    CQuickRecordItemNumber(double dValue = 0, BOOL bTrim = TRUE);
    void SetTrimValue(BOOL bTrim) { m_bTrim = bTrim; }
    BOOL GetTrimValue() const { return m_bTrim; }
    CString GetCaption(CXTPReportColumn* pColumn) override;

private:
    BOOL m_bTrim;
};

class CQuickRecordItemType : public CXTPReportRecordItemText {
    DECLARE_DYNAMIC(CQuickRecordItemType)
public:
    explicit CQuickRecordItemType(LPCTSTR lpszText = "") : CXTPReportRecordItemText(lpszText) {}
};

// Cells of a virtual grid's template record: the record sets their text and
// state for each row while it is drawn.
class CRecordItemVirtualText : public CXTPReportRecordItemText {
    DECLARE_DYNAMIC(CRecordItemVirtualText)
public:
    CRecordItemVirtualText(LPCTSTR lpszText, HWND hHost) : CXTPReportRecordItemText(lpszText), m_hHost(hHost) {}
    HWND GetHost() const { return m_hHost; }

private:
    HWND m_hHost;
};
class CRecordItemVirtualCheck : public CDatRecItemCheck {
    DECLARE_DYNAMIC(CRecordItemVirtualCheck)
public:
    CRecordItemVirtualCheck(int nChecked, LPCTSTR lpszCaption) : CDatRecItemCheck(nChecked != 0, lpszCaption) {}
};
class CRecordItemVirtualButton : public CDatRecItemButton {
    DECLARE_DYNAMIC(CRecordItemVirtualButton)
public:
    CRecordItemVirtualButton(CActionArgs* pActions, int nIconBase, int nFlags)
        : CDatRecItemButton(pActions), m_nIconBase(nIconBase), m_nFlags(nFlags) {}
    int GetIconBase() const { return m_nIconBase; }
    int GetFlags() const { return m_nFlags; }

private:
    int m_nIconBase;
    int m_nFlags;
};
