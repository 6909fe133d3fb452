#pragma once
// CDatReportCtrl: the report grid of the trade windows on the kit's report
// control. It adds the library's header (CCustomReportHeader) and paint
// manager, the colour scheme, record placement (AddRecord2), check-column
// operations, cell tips asked of the parent for virtual rows, row links and
// record indexes asked of the parent, value pickers on cells, and a column
// layout (order, widths, visibility, sort) that is saved and read back as a
// text.
#include "kit/xtpreportcontrol.h"
#include "qvreport/reportcolors.h"
#include "qvreport/reportdefs.h"

class CDatReportCol;
class CCustomReportHeader;

// The library's row: the kit's row whose height is the paint manager's row
// height and whose tip test asks the record's item first.
class CDatReportRow : public CXTPReportRow {
    DECLARE_DYNCREATE(CDatReportRow)
public:
    int GetHeight(CDC* pDC, int nWidth) override;
    // Grids that lay their rows out themselves (the price ladder stretches
    // them) place the row here.
    void SetRect(const CRect& rc) { m_rcRow = rc; }
};

class CDatReportCtrl : public CXTPReportControl {
    DECLARE_DYNCREATE(CDatReportCtrl)
public:
    CDatReportCtrl();
    ~CDatReportCtrl() override;

    // Creates the grid: (parent, id, rectangle, button image width and
    // height, button image set, style). Installs the library's header and
    // paint manager. The image set is a bitmap of square cells as high as
    // the images; its images become the grid's icons (the action buttons'
    // pictures). Non-zero on success.
    BOOL Create(CWnd* pParentWnd, UINT nID, const RECT& rect, int cxImage, int cyImage, UINT nImageSet, DWORD dwStyle);
    using CXTPReportControl::Create;

    CSize GetImageSize() const { return m_szImage; }
    UINT GetImageSet() const { return m_nImageSet; }

    // ---- Colour scheme: the paint manager takes the colours the caller
    // hands over (copied; null: the library's defaults). GetColors gives
    // them back, null when none were given.
    void SetColors(const QvReportColors* pColors);
    const QvReportColors* GetColors() const { return m_bColors ? &m_colors : nullptr; }
    COLORREF GetUpColor() const;
    COLORREF GetDownColor() const;
    COLORREF GetFlatColor() const;

    // ---- Records
    // nFlag 1: appends (nPos -1) or inserts at nPos; nFlag 0: the record
    // replaces the record at nPos (which is deleted; its order is not). The
    // grid owns pRecord from here; FALSE (pRecord deleted) for a bad position.
    BOOL AddRecord2(CXTPReportRecord* pRecord, int nFlag, int nPos);
    // Sets every row's check item in a column (item index).
    void CheckAllItems(BOOL bCheck, int nItemIndex);
    void CheckItem(CXTPReportRecord* pRecord, int nItemIndex, BOOL bCheck);
    void ToggleCheckItem(CXTPReportRecord* pRecord, int nItemIndex);
    BOOL IsItemChecked(CXTPReportRecord* pRecord, int nItemIndex) const;
    // Focuses (and shows) the row of a record.
    BOOL HandleFocusRow(CXTPReportRecord* pRecord);
    // Widens the columns (all when bAll, else only auto-size ones) to their
    // widest text of the shown rows and the caption, plus range.second
    // pixels; range.first: one item index, -1 every column.
    void AdjustColWidth(BOOL bAll, std::pair<int, int> range);
    // The record index the parent gives for a shown row (WM_DATREPORT_COMMAND).
    LRESULT GetRecordIndex(int nRow) const;

    // ---- Column layout
    // "DRC1|item,width,visible;...|sortItem,direction": the columns in shown
    // order, then the sort (-1,0 none).
    CString GetColumnConfig() const;
    // Applies a layout text. Every column of the text must exist once and
    // every field be a number in range; otherwise FALSE and nothing changes.
    // Columns the text does not name keep their place after the named ones.
    BOOL SetColumnConfig(LPCTSTR lpszConfig);
    // Saved in and read from a settings file (section, key).
    BOOL SaveColumnConfig(LPCTSTR lpszFile, LPCTSTR lpszSection, LPCTSTR lpszKey) const;
    BOOL LoadColumnConfig(LPCTSTR lpszFile, LPCTSTR lpszSection, LPCTSTR lpszKey);

    CCustomReportHeader* GetCustomHeader() const;

    // ---- Drawing and tips
    CXTPReportRow* CreateRow() override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // Fills the picker of a cell's column for its row and offers its choices
    // in the cell's drop list. TRUE when the cell has a picker.
    BOOL PreparePicker(CXTPReportRow* pRow, CXTPReportColumn* pColumn);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSize(UINT nType, int cx, int cy);
    // DAT_NM_REFRESHWIDTHS to the parent (not while it is answering one).
    void AskRefreshWidths();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT AskParent(UINT nMessage, WPARAM wParam, LPARAM lParam) const;

    QvReportColors m_colors;
    bool m_bColors = false;
    CSize m_szImage{16, 16};
    UINT m_nImageSet = 0;
    std::vector<HICON> m_ownIcons;   // made from the image set, destroyed with the grid
    bool m_bAskingWidths = false;
    CSize m_szLastAsked;             // the size of the last resize that asked

    DECLARE_MESSAGE_MAP()
};
