#pragma once
// The numbered choice list of a K-line chart (template 342): a list of
// items, each "n  name", picked with the mouse, the arrow keys or by typing
// its number. A choice provider gives the items, the title and the current
// position, and turns a picked position into a value that it reads from and
// writes into a K-line settings record. Two providers: the chart frequency
// and the main chart's kind.
#include "panes/kchart/indicatordlg.h"
#include "win32/dlg.h"

#include <vector>

class CKChartModeData;

class CChoiceProvider {
public:
    virtual ~CChoiceProvider() = default;
    // List position of the current value; -1 for none.
    virtual int GetCurSel() const { return -1; }
    // Takes the value at a list position (one that stands for none leaves
    // the value as it is).
    virtual void Select(int pos) { (void)pos; }
    virtual void ReadSettings(CKChartModeData& record) { (void)record; }
    virtual void WriteSettings(CKChartModeData& record) const { (void)record; }
    // Builds the item texts and the title.
    virtual void FillItems() {}

    // ReadSettings, then FillItems.
    void Prepare(CKChartModeData& record);
    void GetItems(std::vector<CString>& out) const { out = m_items; }
    CString GetTitle() const { return m_title; }
    // "%-3d" of pos + 1, two blanks and the name; the name alone for a
    // position outside 0 to count - 1.
    static CString FormatItem(int pos, int count, const CString& name);

protected:
    std::vector<CString> m_items;
    CString m_title;
};

// The chart frequency, in the display order of the frequency menus.
class CFreqChoiceProvider : public CChoiceProvider {
public:
    int GetCurSel() const override;
    void Select(int pos) override;
    void ReadSettings(CKChartModeData& record) override;
    void WriteSettings(CKChartModeData& record) const override;
    void FillItems() override;
    int GetValue() const { return m_value; }

private:
    int m_value = 1;
};

// The main chart's kind: positions 0-4 are kinds 0-4, 5 the three-line
// break (6) and 6 the sub charts alone (5).
class CChartTypeChoiceProvider : public CChoiceProvider {
public:
    static int TypeAt(int pos);
    // Position of a kind; 1 for a kind outside 0-6.
    static int PositionOf(int type);
    int GetCurSel() const override;
    void Select(int pos) override;
    void ReadSettings(CKChartModeData& record) override;
    void WriteSettings(CKChartModeData& record) const override;
    void FillItems() override;
    int GetValue() const { return m_value; }

private:
    int m_value = 1;
};

class CChoiceListDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 342;
    static constexpr UINT kListId = 1225;
    static constexpr UINT kFrameId = 1151;

    explicit CChoiceListDlg(CWnd* parent = nullptr);
    // The provider stays the caller's; set before DoModal.
    void SetProvider(CChoiceProvider* provider) { m_provider = provider; }
    CIndicatorListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnListSelected(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // Shrinks the list, its frame and the dialog to the items plus one line.
    void FitToItems();

    CChoiceProvider* m_provider = nullptr;
    CIndicatorListBox m_list;
    // The list's font with fixed-width digits, so the numbers line up.
    CFont m_listFont;
};
