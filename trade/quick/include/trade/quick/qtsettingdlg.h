#pragma once
// The settings sheet of a quick-trade window, over a working copy of its
// QTModeData: page 1 the quantity presets, how a click on the ladder places
// orders, the order confirmation and spread orders; page 2 the hot keys;
// page 3 the font size and the colours of the ladder. Each page has a
// defaults button (1101). The caller adopts the copy when the sheet ends
// with IDOK.
#include "common/paint/colorcelllist.h"
#include "kit/xtheaderctrl.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"

#include <map>
#include <vector>

class QTModeData;

inline constexpr UINT kQTModePage1Template = 11055;
inline constexpr UINT kQTModePage2Template = 11056;
inline constexpr UINT kQTModePage3Template = 11057;

class CQTModePP_1 : public CPropertyPage {
    DECLARE_DYNAMIC(CQTModePP_1)
public:
    enum : UINT {
        kFirstPresetId = 1121,  // 1121-1128
        kRBtnDelId = 1198,
        kSingleClickId = 1178,
        kDoubleClickId = 1179,
        kConfirmId = 1199,
        kSpreadId = 1200,
        kSpreadPtId = 1275,
        kSpreadNumId = 1276,
        kDefaultsId = 1101,
    };
    static constexpr int kPresets = 8;
    static constexpr unsigned kMaxPreset = 100;

    CQTModePP_1();
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnOK() override;
    // Checks the presets: 0 and the focus on the first failing edit after its
    // message, else 1 with the values in `values`.
    int ValidatePresets(unsigned values[kPresets]);
    // Saves the page into the sheet's record; 0 when a preset is refused.
    int SaveSettings();
    void SetDefaultSetting();
    void OnCheckWindowConfirmCheck();
    // Page 2 turns the spread controls off while hot keys are on.
    void EnableSpreadControls(BOOL enable);
    // The spread-order value the page saves (and its check box), as page 2
    // turns hot keys on (0) or off again (the value from before).
    void SetSpreadOrderField(int value);
    int GetDblClk() const { return m_nDblClk; }
    int GetShowCom() const { return m_nShowCom; }
    int GetSpreadOrder() const { return m_nSpreadOrder; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    QTModeData* Settings() const;
    void LoadPage();

    unsigned m_presets[kPresets] = {};
    int m_nDblClk = 1;
    int m_nRBtnDel = 0;
    int m_nShowCom = 0;
    int m_nSpreadOrder = 0;
};

class CQTModePP_2 : public CPropertyPage {
    DECLARE_DYNAMIC(CQTModePP_2)
public:
    enum : UINT { kListId = 1225, kEnableId = 1198, kDefaultsId = 1101 };
    static constexpr int kRows = 9;

    CQTModePP_2();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnOK() override;
    // From the record (0) or from a fresh record's defaults (1).
    void LoadPage(int defaults);
    void SaveSettings();
    void OnEnableCheck();
    void SetDefaultSetting();
    int GetKeyEnable() const { return m_nKeyEnable; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    QTModeData* Settings() const;
    void UncheckedPath();
    CListCtrl m_list;
    CXTHeaderCtrl m_header;
    int m_nKeyEnable = 0;
    int m_nRememberedSpread = 0;
};

// The colour list of page 3: the palette offered is the window's colour
// scheme's, the default colour that of the item's column. The rule values
// -1, -2 and -3 show as "-1", "-2" and "-3" and read back as themselves; any
// other text shorter than six characters reads as -1.
class CQTColorList : public CColorCellListCtrl {
public:
    BOOL GetEditInfo(int row, int column, int* count, const COLORREF** palette, COLORREF* defaultColor) override;
    CString FormatValue(int value) override;
    int ParseValue(const CString& text) override;
    // Every colour cell reads, the rule values included.
    BOOL GetCellValue(int row, int column, int* value) override;
    static bool IsRuleValue(int value) { return value >= -3 && value <= -1; }
    std::vector<COLORREF> m_palette;
    std::vector<COLORREF> m_defaults[2];   // per row: background, text colour
};

class CQTModePP_3 : public CPropertyPage {
    DECLARE_DYNAMIC(CQTModePP_3)
public:
    enum : UINT { kListId = 1225, kFontSizeId = 1275, kDefaultsId = 1101 };
    static constexpr int kItems = 14;
    struct ColorItem {
        CString label;
        COLORREF back = 0;
        COLORREF text = 0;
        int index = 0;
    };

    CQTModePP_3();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnOK() override;
    void OnReset() override;
    void LoadPage(int defaults);
    void SaveSettings();
    void SetDefaultSetting();
    void OnColorChosen();
    const ColorItem& GetItem(int i) const { return m_items[static_cast<size_t>(i)]; }
    int GetFontSize() const { return m_nFontSize; }
    // The default background of item `i` (the trade colour table).
    static COLORREF DefaultBack(int i);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    QTModeData* Settings() const;
    void FillList();
    void LayoutColumns();
    CQTColorList m_list;
    CXTHeaderCtrl m_header;
    std::vector<ColorItem> m_items;
    std::map<int, size_t> m_byIndex;
    int m_nFontSize = 1;
};

class CQTSettingDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CQTSettingDlg)
public:
    CQTSettingDlg(LPCSTR caption, CWnd* pParent);
    ~CQTSettingDlg() override;
    void SetSettings(QTModeData* settings) { m_pSettings = settings; }
    QTModeData* GetSettings() const { return m_pSettings; }
    CQTModePP_1& Page1() { return m_page1; }
    CQTModePP_2& Page2() { return m_page2; }
    CQTModePP_3& Page3() { return m_page3; }

private:
    CQTModePP_1 m_page1;
    CQTModePP_2 m_page2;
    CQTModePP_3 m_page3;
    QTModeData* m_pSettings = nullptr;
};
