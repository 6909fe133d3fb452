#pragma once
// The tick chart's intraday indicator: which indicator ids (1 to 68) a symbol
// may use, by its symbol type and sub-type, and the dialog in which the user
// picks one (template 352).
//
// TickIndicatorCatalog holds, per symbol type, rows of {sub-type, id list}
// in the order they were added. A list is read from the front: -1 ends it,
// 75 is followed by two ids a and b and stands for every id from a to b, any
// other number is one id. The first row of a type has sub-type 603, which
// matches no symbol: it serves every sub-type without a row of its own.
// The name of indicator n is string 43300 + n.
//
// The tick pane also builds CTickIndicatorDlg without showing it, to check
// its indicator choice and default it when the symbol changes.
#include "win32/cstring.h"
#include "win32/dlg.h"

#include <map>
#include <vector>

class TickIndicatorCatalog {
public:
    static constexpr int kRangeMark = 75;
    static constexpr int kListEnd = -1;
    static constexpr int kFirstRowSubType = 603;
    static constexpr int kNoRow = -100;

    struct Row {
        int subType = kFirstRowSubType;
        std::vector<int> list;
    };

    TickIndicatorCatalog();

    // The row of a symbol: the first of its type with its sub-type, else
    // the first row of the type; null when the type has no row.
    const Row* FindRow(int symbolType, int subType) const;
    // 1 when the id is in the symbol's row, else 0 (also without a row).
    int IsIndicatorAllowed(int symbolType, int subType, int id) const;
    // The row's first id (a range's start); 0 for an empty row; kNoRow when
    // the type has no row.
    int GetDefaultIndicator(int symbolType, int subType) const;
    // Every id of the symbol's row in list order (a range in ascending order).
    std::vector<int> ListIndicators(int symbolType, int subType) const;

private:
    void Add(int symbolType, int subType, std::vector<int> list);
    std::multimap<int, Row> m_rows;
};

class CTickIndicatorDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 352;
    static constexpr int kShow = 1198;   // the show check box
    static constexpr int kList = 1225;   // the allowed indicators
    static constexpr UINT kNameBase = 43300;

    CTickIndicatorDlg(int show, int symbolType, int subType, int indicator, CWnd* parent);

    int IsIndicatorAllowed(int symbolType, int subType, int id) const {
        return m_catalog.IsIndicatorAllowed(symbolType, subType, id);
    }
    int GetDefaultIndicator(int symbolType, int subType) const {
        return m_catalog.GetDefaultIndicator(symbolType, subType);
    }
    const TickIndicatorCatalog& GetCatalog() const { return m_catalog; }
    // The show flag and the indicator id after the dialog closed.
    int GetShowFlag() const { return m_bShow; }
    int GetIndicatorID() const { return m_nIndID; }
    // The name of an indicator id.
    static CString GetIndicatorName(int id);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    int m_bShow;
    int m_nSymbolType;
    int m_nSubType;
    int m_nIndID;
    TickIndicatorCatalog m_catalog;
};
