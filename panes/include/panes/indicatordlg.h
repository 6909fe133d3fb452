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
// the record's remembered or default parameters.
#include "chart/kchartmodedata.h"
#include "dizi/qvspinbox.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <array>
#include <chrono>
#include <functional>
#include <map>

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

    explicit CIndicatorParamDlg(CWnd* parent = nullptr, UINT templateId = kTemplate);

    // Works on a copy of sub chart `index` of the record's frequency.
    void SetData(CKChartModeData* record, int index);
    // Writes the copy back into sub chart `index` of the record's frequency.
    void GetData(CKChartModeData* record) const;
    const kchart::KChartSubChart& GetWork() const { return m_work; }
    // The indicator whose rows are shown; 0 for none.
    int GetShownIndicator() const { return m_shown; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Shows the rows of an indicator with the values of `sub`.
    void ShowIndicator(int id, const kchart::KChartSubChart& sub);
    // Reads the rows back into `sub`; FALSE when a typed symbol does not
    // resolve (the focus goes to it).
    BOOL ReadRows(kchart::KChartSubChart& sub);
    void SetCaptionFor(int id);

    int m_index = -1;
    int m_freq = 0;
    CKChartModeData* m_record = nullptr;
    kchart::KChartSubChart m_work;
    int m_shown = 0;
    int m_rowCount = 0;
    BOOL m_hasText = FALSE;
    CString m_shownText;
    std::array<CQVSpinBox, kRows> m_spin;
    std::array<int, kRows> m_min{};
    std::array<int, kRows> m_max{};
    std::array<bool, kRows> m_lineRow{};
};

class CIndicatorSelectDlg : public CIndicatorParamDlg {
public:
    static constexpr UINT kTemplate = 343;
    static constexpr UINT kListId = 1225;

    explicit CIndicatorSelectDlg(CWnd* parent = nullptr);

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

    CIndicatorListBox m_list;
    BOOL m_new = FALSE;
    std::map<int, kchart::KChartSubChart> m_store;
};
