#pragma once
// The two dialogs that edit the indicator of one sub chart of a K-line chart
// on a copy of that sub chart, written back only after OK:
//   - CIndicatorParamDlg (template 344): the parameters of the indicator the
//     sub chart shows;
//   - CIndicatorSelectDlg (template 343): every indicator in one numbered
//     list (typing its number picks it) with the parameters of the one
//     picked; it edits a sub chart or fills a newly added one.
// The rows shown for an indicator (labels, ranges) come from the indicator
// page's parameter map; an indicator shown for the first time starts from
// its defaults (those without, 1002, 1004, 1030 and 2001, from the record's
// remembered or per-frequency parameters). Both dialogs show the code
// of the indicators that take one (a compared symbol, or a financial,
// commodity, option or macro-economic series) with a search button (Alt+X),
// KDJ's choice of J and the compared symbol's choice of line or candles.
#include "chart/kchartmodedata.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvspinbox.h"
#include "dizi/qvtooltip.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

// The numbered indicator list: digits typed within 2 seconds of the first
// make one number (leading digits dropped while it exceeds the item count),
// which selects that item; the parent is told with message 0x5F4.
class CIndicatorListBox : public CListBox {
public:
    static constexpr UINT kSelectedMessage = 0x5F4;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // A clock for tests (the steady clock by default).
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // One typed character (what WM_CHAR does).
    void TypeChar(UINT ch);
    const CString& GetTyped() const { return m_typed; }

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    CString m_typed;
    std::chrono::steady_clock::time_point m_started{};
    bool m_begun = false;
    Clock m_clock;
};

class CIndicatorParamDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 344;
    static constexpr int kRows = 4;

    static constexpr UINT kSearchButton = 1104;
    static constexpr UINT kCodeEdit = 1125;
    // The indicator's name above its rows and the label of the code edit.
    static constexpr UINT kNameStatic = 1155;
    static constexpr UINT kCodeLabel = 1157;
    // KDJ's J: 3K - 2D (1178) or 3D - 2K (1179).
    static constexpr UINT kRadioA1 = 1178;
    static constexpr UINT kRadioA2 = 1179;
    // The compared symbol drawn as a line (1188) or as candles (1189).
    static constexpr UINT kRadioB1 = 1188;
    static constexpr UINT kRadioB2 = 1189;

    explicit CIndicatorParamDlg(CWnd* parent = nullptr, UINT templateId = kTemplate);
    ~CIndicatorParamDlg() override;

    // Works on a copy of sub chart `index` of the record's frequency.
    void SetData(CKChartModeData* record, int index);
    // Writes the copy back into sub chart `index` of the record's frequency.
    void GetData(CKChartModeData* record) const;
    const kchart::KChartSubChart& GetWork() const { return m_work; }
    // The indicator whose rows are shown; 0 for none.
    int GetShownIndicator() const { return m_shown; }

    // The code of the shown indicator (a symbol id for the compared symbol).
    const CString& GetCode() const { return m_code; }
    CQVToolTip* GetToolTip() const { return m_tip.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The search of the shown indicator's code (button 1104, Alt+X);
    // indicators without a code do nothing.
    void OnSearch();

    // The radio pairs: A is 1 or 2 when one of its buttons is checked, else
    // 0; B is 2 only for candles, else 1.
    void SetRadioA(int value);
    int GetRadioA() const;
    void SetRadioB(int value);
    int GetRadioB() const;
    void ShowRadioA(BOOL show);
    void ShowRadioB(BOOL show);

    // The parameter rows (0 to 3; other rows are ignored): a label (1151 +
    // row), a spin box (1121 + row) with its companion (1245 + row) and a
    // check box (1198 + row).
    // The label's text; the label, spin box and companion shown or hidden
    // together.
    void SetRowLabel(int row, BOOL show, const CString& text);
    void SetRowDecimals(int row, int places);
    void SetRowRange(int row, int minimum, int maximum);
    // The value, checked against the row's own range.
    void SetRowValue(int row, int value);
    // The value 2, checked against no range of the row's own (a row the
    // page does not use).
    void ResetRow(int row);
    // The four rows of `page` from `row0`: labels emptied and hidden with
    // their spin boxes and companions, then every row reset.
    void HideRows(int page, int row0);
    void SetCheckLabel(int row, BOOL show, const CString& text);
    void SetRowCheck(int row, BOOL flag);
    // The spin box and its companion only.
    void ShowRowSpin(int row, BOOL show);
    // The code group: label, edit 1125, search button and static 1156.
    void ShowSymbolGroup(BOOL show);
    void SetSymbolReadOnly(BOOL flag);
    // Keeps `code` as the dialog's code and shows its display text in edit
    // 1125: the symbol's for 37 (the code itself when it has none), the
    // series name of the indicator's info table for 38, 39, 40 and 46 (an
    // empty code, or one the table no longer has, becomes the table's first
    // code).
    void SetSymbolText(const CString& code, int id);
    // A page without parameters: rows hidden and reset, code group hidden;
    // the parameter dialog says so in its first row.
    void ShowEmptyPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCodeKillFocus();
    void OnDestroy();
    // The typed symbol of the compared-symbol indicator; TRUE when it
    // resolved (the edit then shows its name and the code is its id).
    BOOL ResolveTypedSymbol(const CString& text);
    // Creates the search button's tip and picture.
    void InitSearchButton();
    DECLARE_MESSAGE_MAP()
    // Shows the rows of an indicator with the values of `sub`.
    void ShowIndicator(int id, const kchart::KChartSubChart& sub);
    // Reads the rows, the radio choice and the code back into `sub`; with
    // `resolveTyped`, a typed symbol is looked up first: FALSE when it does
    // not resolve (the focus goes to it). Without, the last resolved code
    // is kept.
    BOOL ReadRows(kchart::KChartSubChart& sub, BOOL resolveTyped = TRUE);
    void SetCaptionFor(int id);

    UINT m_nameStatic = kNameStatic;
    UINT m_codeLabel = kCodeLabel;
    int m_index = -1;
    int m_freq = 0;
    CKChartModeData* m_record = nullptr;
    kchart::KChartSubChart m_work;
    int m_shown = 0;
    int m_rowCount = 0;
    // The next page shown has no values to show: its rows stay hidden.
    BOOL m_rowsUnfilled = FALSE;
    // The page shown is such a page: nothing of it is kept.
    BOOL m_pageUnfilled = FALSE;
    BOOL m_hasText = FALSE;
    CString m_shownText;
    CString m_code;
    CString m_failedText;
    // Set while a typed symbol is being looked up.
    BOOL m_resolving = FALSE;
    CQVIconButton m_search;
    std::unique_ptr<CQVToolTip> m_tip;
    std::array<CQVSpinBox, kRows> m_spin;
    std::array<int, kRows> m_min{};
    std::array<int, kRows> m_max{};
    std::array<bool, kRows> m_lineRow{};
};

class CIndicatorSelectDlg : public CIndicatorParamDlg {
public:
    static constexpr UINT kTemplate = 343;
    static constexpr UINT kListId = 1225;
    static constexpr UINT kSelectNameStatic = 1158;
    static constexpr UINT kSelectCodeLabel = 1155;

    explicit CIndicatorSelectDlg(CWnd* parent = nullptr);

    // As the parameter dialog's; a sub chart not shown is filled as a new one.
    void SetData(CKChartModeData* record, int index);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The list position of an indicator; -1 when it is not listed.
    int FindListPos(int id) const;
    CIndicatorListBox& GetList() { return m_list; }
    // Whether the sub chart was hidden (a new one) when the dialog opened.
    BOOL IsNew() const { return m_new; }

    // The selection of the list changed (also message 0x5F4 from the list).
    void OnSelChange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnListSelected(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // The parameters a listed indicator shows: those entered before in this
    // dialog, the sub chart's own for its indicator, else the record's.
    kchart::KChartSubChart ParamsFor(int id);

    // Gives the list a fixed-pitch face of the dialog font's size, so that
    // the names after the numbers ("%-3d") start in one column.
    void SetListFont();

    CIndicatorListBox m_list;
    CFont m_listFont;
    BOOL m_new = FALSE;
    std::map<int, kchart::KChartSubChart> m_store;
};
