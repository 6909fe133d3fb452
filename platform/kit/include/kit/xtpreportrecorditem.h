#pragma once
// Record items: the cells of a report record. The base item keeps what every
// cell has (caption override, format string, colours, font, icon, check box,
// editability, item data, tooltip, hyperlinks, edit options); the text,
// number, date-time and preview items add their value and its formatting.
//
// An item belongs to one record (CXTPReportRecord::AddItem), which deletes it.
// Its index is its position in the record, matched against the columns' item
// indexes.
#include "kit/xtpreportdefs.h"
#include "win32/timeutil.h"

#include <vector>

class CXTPReportRecordItemConstraint;
class CXTPReportRecordItemConstraints;
struct XTPReportSortKeyReader;

// A span of the caption that acts as a link (the owner gets
// XTP_NM_REPORT_HYPERLINK when it is clicked).
class CXTPReportHyperlink : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportHyperlink)
public:
    CXTPReportHyperlink(int nHyperTextBegin = 0, int nHyperTextLen = 0);

    int m_nHyperTextBegin;  // first byte of the caption
    int m_nHyperTextLen;    // length in bytes
    CRect m_rcHyperSpot;    // where it was last drawn (client coordinates)
};

// The hyperlinks of an item; owns them.
class CXTPReportHyperlinks : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportHyperlinks)
public:
    CXTPReportHyperlinks() = default;
    ~CXTPReportHyperlinks() override;

    int GetSize() const { return static_cast<int>(m_arr.size()); }
    int GetCount() const { return GetSize(); }
    CXTPReportHyperlink* GetAt(int nIndex) const;
    int Add(CXTPReportHyperlink* pHyperlink);
    void RemoveAt(int nIndex);
    void RemoveAll();

private:
    std::vector<CXTPReportHyperlink*> m_arr;
};

// One choice of a constrained edit: its caption and its data.
class CXTPReportRecordItemConstraint : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportRecordItemConstraint)
public:
    CString m_strConstraint;
    DWORD_PTR m_dwData = 0;
    int GetIndex() const { return m_nIndex; }

private:
    int m_nIndex = -1;
    friend class CXTPReportRecordItemConstraints;
    friend class CXTPReportRecordItemEditOptions;
};

class CXTPReportRecordItemConstraints : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportRecordItemConstraints)
public:
    CXTPReportRecordItemConstraints() = default;
    ~CXTPReportRecordItemConstraints() override;
    int GetCount() const { return static_cast<int>(m_arr.size()); }
    CXTPReportRecordItemConstraint* GetAt(int nIndex) const;
    void RemoveAll();

private:
    std::vector<CXTPReportRecordItemConstraint*> m_arr;
    friend class CXTPReportRecordItemEditOptions;
};

// How an item (or every item of a column) is edited in place.
class CXTPReportRecordItemEditOptions : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPReportRecordItemEditOptions)
public:
    CXTPReportRecordItemEditOptions();
    ~CXTPReportRecordItemEditOptions() override;

    // A choice of the drop list; returns it.
    CXTPReportRecordItemConstraint* AddConstraint(LPCTSTR lpszConstraint, DWORD_PTR dwData = 0);
    CXTPReportRecordItemConstraints* GetConstraints() { return &m_constraints; }
    CXTPReportRecordItemConstraint* FindConstraint(DWORD_PTR dwData);
    CXTPReportRecordItemConstraint* FindConstraint(LPCTSTR lpszConstraint);
    // Shows a drop button that opens the list of constraints.
    void AddComboButton() { m_bComboButton = TRUE; }
    BOOL HasComboButton() const { return m_bComboButton; }

    BOOL m_bAllowEdit = TRUE;        // FALSE: the text cannot be typed (only chosen)
    BOOL m_bConstraintEdit = FALSE;  // TRUE: only a constraint's caption is accepted
    BOOL m_bSelectTextOnEdit = TRUE;
    int m_nMaxLength = 0;            // 0: no limit (bytes)
    BOOL m_bDigitsOnly = FALSE;      // TRUE: only digits can be typed (the item's or its column's)
    // TRUE (the item's or its column's): a drop list of constraints also takes
    // typed text (with m_bAllowEdit); it opens showing the item's caption even
    // when that is none of the constraints.
    BOOL m_bTypeInList = FALSE;

private:
    CXTPReportRecordItemConstraints m_constraints;
    BOOL m_bComboButton = FALSE;
};

class CXTPReportRecordItem : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPReportRecordItem)
public:
    CXTPReportRecordItem();
    ~CXTPReportRecordItem() override;

    // The text shown for this item in a column: the caption set with
    // SetCaption when there is one, else the item's own formatting.
    virtual CString GetCaption(CXTPReportColumn* pColumn);
    // Fixes the shown text (an empty text goes back to the item's formatting).
    virtual void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
    // Orders two items of a column: negative, 0 or positive. The base compares
    // captions.
    virtual int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);

    // Grouping: rows whose items give equal group captions share a group.
    // A non-zero GetGroupCaptionID is a string resource id that replaces the
    // caption (and groups by the id).
    virtual CString GetGroupCaption(CXTPReportColumn* pColumn);
    virtual int CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);
    virtual int GetGroupCaptionID(CXTPReportColumn* pColumn) { return 0; }

    // Called for this item's cell after the record's GetItemMetrics.
    virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {}
    // Draws the cell (background, check box, icon, caption); returns the width used.
    virtual int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs);
    // Draws the caption of metrics->strText into pDrawArgs->rcItem.
    virtual void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);

    // Mouse: a click toggles an editable check box; a click on a hyperlink
    // notifies the owner. OnMouseMove gets the window's mouse flags.
    virtual void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
    virtual void OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs);
    virtual void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) {}
    // An in-place edit ended with this text: the value is taken over.
    virtual void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText);
    // A choice of the constraint list was taken.
    virtual void OnConstraintChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint);

    virtual BOOL IsPreviewItem() const { return FALSE; }

    // Identity
    CXTPReportRecord* GetRecord() const { return m_pRecord; }
    int GetIndex() const { return m_nIndex; }

    // Look (XTP_REPORT_COLOR_DEFAULT: the paint manager's colour)
    void SetTextColor(COLORREF clrText) { m_clrText = clrText; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetBackgroundColor(COLORREF clrBackground) { m_clrBackground = clrBackground; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBold(BOOL bBold = TRUE) { m_bBoldText = bBold; }
    BOOL IsBold() const { return m_bBoldText; }
    // A font of the caller's that outlives the item; null: the paint manager's.
    void SetFont(CFont* pFont) { m_pFontCaption = pFont; }
    CFont* GetFont() const { return m_pFontCaption; }
    // DT_LEFT/DT_CENTER/DT_RIGHT, or -1 to follow the column.
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
    int GetAlignment() const { return m_nAlignment; }
    void SetIconIndex(int nIconIndex) { m_nIconIndex = nIconIndex; }
    int GetIconIndex() const { return m_nIconIndex; }
    // printf-style format of the item's value (text: "%s").
    void SetFormatString(LPCTSTR strFormat) { m_strFormatString = strFormat ? strFormat : ""; }
    CString GetFormatString() const { return m_strFormatString; }
    void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
    virtual CString GetTooltip() const { return m_strTooltip; }

    // Check box
    void HasCheckbox(BOOL bHasCheckbox) { m_bHasCheckbox = bHasCheckbox; }
    BOOL GetHasCheckbox() const { return m_bHasCheckbox; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    BOOL IsChecked() const { return m_bChecked; }

    // Editing and focus
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetFocusable(BOOL bFocusable) { m_bFocusable = bFocusable; }
    BOOL IsFocusable() const { return m_bFocusable; }
    // The item's own edit options (made on first use when bCreate), else the
    // column's.
    CXTPReportRecordItemEditOptions* GetEditOptions(CXTPReportColumn* pColumn, BOOL bCreate = TRUE);

    void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
    DWORD_PTR GetItemData() const { return m_dwData; }

    // Hyperlinks (made on first use)
    CXTPReportHyperlinks* GetHyperlinks();
    int GetHyperlinksCount() const { return m_pHyperlinks ? m_pHyperlinks->GetSize() : 0; }
    int AddHyperlink(CXTPReportHyperlink* pHyperlink) { return GetHyperlinks()->Add(pHyperlink); }
    // The hyperlink drawn under a client point, or -1.
    int HitTestHyperlink(CPoint ptClient) const;

protected:
    CXTPReportRecord* m_pRecord = nullptr;
    int m_nIndex = -1;
    CString m_strCaption;
    CString m_strFormatString;
    CString m_strTooltip;
    COLORREF m_clrText = XTP_REPORT_COLOR_DEFAULT;
    COLORREF m_clrBackground = XTP_REPORT_COLOR_DEFAULT;
    BOOL m_bBoldText = FALSE;
    CFont* m_pFontCaption = nullptr;
    int m_nAlignment = -1;
    int m_nIconIndex = XTP_REPORT_NOICON;
    BOOL m_bHasCheckbox = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bEditable = TRUE;
    BOOL m_bFocusable = TRUE;
    DWORD_PTR m_dwData = 0;
    CXTPReportHyperlinks* m_pHyperlinks = nullptr;
    CXTPReportRecordItemEditOptions* m_pEditOptions = nullptr;

    friend class CXTPReportRecord;
    friend struct XTPReportSortKeyReader;
};

class CXTPReportRecordItemText : public CXTPReportRecordItem {
    DECLARE_DYNCREATE(CXTPReportRecordItemText)
public:
    CXTPReportRecordItemText(LPCTSTR szText = "");

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) override;

    virtual void SetValue(LPCTSTR szText) { m_strText = szText ? szText : ""; }
    virtual CString GetValue() const { return m_strText; }

protected:
    CString m_strText;

    friend struct XTPReportSortKeyReader;
};

class CXTPReportRecordItemNumber : public CXTPReportRecordItem {
    DECLARE_DYNCREATE(CXTPReportRecordItemNumber)
public:
    CXTPReportRecordItemNumber(double dValue = 0, LPCTSTR strFormat = "%0.f");

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) override;

    virtual void SetValue(double dValue) { m_dValue = dValue; }
    virtual double GetValue() const { return m_dValue; }

protected:
    double m_dValue;

    friend struct XTPReportSortKeyReader;
};

class CXTPReportRecordItemDateTime : public CXTPReportRecordItem {
    DECLARE_DYNCREATE(CXTPReportRecordItemDateTime)
public:
    CXTPReportRecordItemDateTime();
    explicit CXTPReportRecordItemDateTime(COleDateTime odtValue);

    CString GetCaption(CXTPReportColumn* pColumn) override;
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
    void OnEditChanged(XTP_REPORTRECORDITEM_CLICKARGS* pItemArgs, LPCTSTR szText) override;

    virtual void SetValue(const COleDateTime& odtValue) { m_odtValue = odtValue; }
    virtual COleDateTime GetValue() const { return m_odtValue; }

protected:
    COleDateTime m_odtValue;
};

// A text shown under the record's row across all columns (when the control
// shows previews). The record keeps it apart from its column items.
class CXTPReportRecordItemPreview : public CXTPReportRecordItem {
    DECLARE_DYNCREATE(CXTPReportRecordItemPreview)
public:
    CXTPReportRecordItemPreview(LPCTSTR szPreviewText = "");

    BOOL IsPreviewItem() const override { return TRUE; }
    CString GetCaption(CXTPReportColumn* pColumn) override;
    virtual void SetPreviewText(LPCTSTR strText) { m_strPreviewText = strText ? strText : ""; }
    virtual CString GetPreviewText() const { return m_strPreviewText; }
    // Height of the preview text wrapped to nWidth (0 when empty).
    virtual int GetPreviewHeight(CDC* pDC, CXTPReportRow* pRow, int nWidth);

protected:
    CString m_strPreviewText;
};
