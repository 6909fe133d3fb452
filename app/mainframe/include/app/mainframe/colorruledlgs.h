#pragma once
// The colour rule dialogs of the settings menu.
//
// CFieldColorDlg edits, for the three colour-scheme styles side by side, the
// colour rule of every quote field (a fixed colour or a rule code -1, -2,
// -3), one field group of the title library at a time. CCategoryColorDlg
// edits the name colour of every symbol category. The caller constructs the
// dialog, gives it the rows (SetRows) and the palettes of the three style
// columns (SetColumnPalette 0-2), runs it with qvDoModal and after OK takes
// the rows back (GetRows); the rows are edited in the dialog's own copy only.
#include "common/paint/colorcelllist.h"
#include "kit/xtheaderctrl.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <map>
#include <vector>

// A row exchanged with the caller: the first column's text, one value per
// style (a COLORREF or, for field rules, a rule code) and the row's key (the
// field id from 1, or the category's index from 0).
struct ColorRuleRow {
    CString name;
    int value[3] = {0, 0, 0};
    int key = 0;
};

class CFieldColorDlg;
class CCategoryColorDlg;

// The list of the field dialog: a cell holds a colour or "-1", "-2", "-3".
class CFieldColorList : public CColorCellListCtrl {
public:
    BOOL GetCellValue(int row, int column, int* value) override;
    BOOL OpenEditor(int row, int column) override;
    CString FormatValue(int value) override;
    int ParseValue(const CString& text) override;
    // Asks the owner dialog for a cell's palette, default and row key.
    virtual BOOL GetOwnerEditInfo(int row, int column, int* count, const COLORREF** palette, int* defaultValue,
                                  int* key);

    CFieldColorDlg* m_owner = nullptr;
};

class CCategoryColorList : public CColorCellListCtrl {
public:
    BOOL GetEditInfo(int row, int column, int* count, const COLORREF** palette, COLORREF* defaultColor) override;

    CCategoryColorDlg* m_owner = nullptr;
};

// What both dialogs share: the rows, the palettes, the column layout.
class CColorRuleDlgBase : public CDialog {
public:
    static constexpr UINT kListId = 1225;
    static constexpr UINT kResetId = 1101;
    static constexpr int kMaxStyleColumnWidth = 150;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const ColorRuleRow& GetRow(int i) const { return m_rows[static_cast<size_t>(i)]; }
    const std::vector<COLORREF>& GetPalette(int column) const { return m_palettes[column]; }

protected:
    CColorRuleDlgBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    // The row and palette exchange both dialogs offer (SetRows,
    // SetColumnPalette, GetRows).
    BOOL StoreRows(int count, const ColorRuleRow* rows);
    BOOL StorePalette(int column, int count, const COLORREF* colors);
    int CopyRowsOut(int count, ColorRuleRow* rows) const;
    // Column 0 takes `firstWidth` (or, with -1, the width of its contents)
    // and the rest of the client width; the three style columns share what
    // is left, at most 150 pixels each.
    void LayoutColumns(CListCtrl& list, int firstWidth);
    void InsertColumns(CColorCellListCtrl& list, UINT firstCaption);
    void FinishList(CColorCellListCtrl& list, int firstWidth);

    std::vector<ColorRuleRow> m_rows;
    std::vector<COLORREF> m_palettes[3];
    CXTHeaderCtrl m_header;
};

class CFieldColorDlg : public CColorRuleDlgBase {
public:
    static constexpr UINT kTemplate = 360;
    static constexpr UINT kGroupComboId = 1275;
    explicit CFieldColorDlg(CWnd* parent);
    // FALSE (nothing changed) for no rows; otherwise the rows are copied.
    BOOL SetRows(int count, const ColorRuleRow* rows);
    // FALSE for a column outside 0-2, no colours.
    BOOL SetColumnPalette(int column, int count, const COLORREF* colors);
    // Copies at most `count` rows into `rows`; the number copied.
    int GetRows(int count, ColorRuleRow* rows) const;

    // A cell's palette, default (-1) and row key; FALSE for a column outside
    // 1-3 or a row outside the rows shown.
    BOOL GetCellEditInfo(int row, int column, int* count, const COLORREF** palette, int* defaultValue, int* key);
    // Shows the fields of a title-library group that take a colour rule and
    // have a row.
    void ShowFieldGroup(int groupId);
    int GetShownCount() const { return static_cast<int>(m_shown.size()); }
    const ColorRuleRow* GetShownRow(int i) const { return m_shown[static_cast<size_t>(i)]; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnGroupChosen();
    void OnCellChosen();
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    CFieldColorList m_list;
    CComboBox m_groups;
    std::map<int, int> m_rowOfKey;          // field id to index of m_rows
    std::vector<ColorRuleRow*> m_shown;     // list row N is m_shown[N]
};

class CCategoryColorDlg : public CColorRuleDlgBase {
public:
    static constexpr UINT kTemplate = 359;
    explicit CCategoryColorDlg(CWnd* parent);
    // FALSE (nothing changed) for no rows; otherwise the rows are copied.
    BOOL SetRows(int count, const ColorRuleRow* rows);
    // FALSE for a column outside 0-2, no colours.
    BOOL SetColumnPalette(int column, int count, const COLORREF* colors);
    // Copies at most `count` rows into `rows`; the number copied.
    int GetRows(int count, ColorRuleRow* rows) const;

    // A column's palette and default (white, black, black).
    BOOL GetCellEditInfo(int row, int column, int* count, const COLORREF** palette, COLORREF* defaultColor);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCellChosen();
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    CCategoryColorList m_list;
};
