#pragma once
// The quick report pane's settings dialog (mode 15): a working copy of the
// pane's CQuickReportModeData edited on one page (dialog 330).
//
// The page picks the report kind: orders (1178) or fills (1179) of the
// market chosen in their combo (1275, 1276), holdings (1181, combo 1278),
// futures open interest (1182), overseas holdings (1183) or the mini trade
// view (1186) with its sync type (combo 1279). The markets offered are those
// the active trading service's account can trade; the market combos are shown
// only to the system-page editor, otherwise the kind follows the combo's
// selection of the page itself.
#include "pages/modes/modesheet.h"
#include "trade/reports/quickreportmodedata.h"

class CQuickReportPropertyPage : public CModePropertyPage {
public:
    static constexpr UINT kTemplate = 330;
    CQuickReportPropertyPage() : CModePropertyPage(kTemplate) {}

    BOOL OnInitDialog() override;
    void InitControls() override;
    void LoadSettings() override;
    void SaveSettings() override;
    void ReadModeData(CModeData* data) override;
    void WriteModeData(CModeData* data) override;
    BOOL ApplyChanges() override;
    void OnOK() override { ApplyChanges(); }
    BOOL OnApply() override { return ApplyChanges(); }

    // The kind and sync type the page holds at the moment.
    int GetKind() const { return m_nKind; }
    int GetSyncType() const { return m_nSyncType; }
    // The account's market bits (1 stock, 2 futures and options, 16
    // overseas) and the system-page switch; read from the trading service
    // and the program unless set before the page opens.
    void SetAccountSupport(int support, bool editSystemPage);

    // The market combos (orders, fills, holdings) and the sync-type combo.
    CComboBox& GetCombo(UINT id);

protected:
    // The same page on another dialog template (the page wizard's).
    explicit CQuickReportPropertyPage(UINT templateId) : CModePropertyPage(templateId) {}
    void DoDataExchange(CDataExchange* pDX) override;
    void ArrangeForAccount();
    void FillMarketCombos();
    void FillSyncTypeCombo();
    void CheckKindRadio();
    void OnKindChanged();
    void OnSyncTypeChanged();
    DECLARE_MESSAGE_MAP()

private:
    CQuickReportModeData* Record() const;
    CComboBox m_orders, m_fills, m_holdings, m_sync;
    int m_nKind = 0;
    int m_nSyncType = -1;
    int m_nSyncTradeBar = 0;
    int m_nSupport = -1;       // -1: ask the trading service
    bool m_bEditSystemPage = false;
    bool m_bSupportSet = false;
};

class CQuickReportPropertySheet : public CModePropertySheet {
public:
    static constexpr int kMode = 15;
    explicit CQuickReportPropertySheet(CWnd* parent);
    ~CQuickReportPropertySheet() override;

    CQuickReportModeData& GetRecord() { return m_record; }
    CQuickReportPropertyPage& GetPage() { return m_page; }

    void OnRestoreDefault() override;
    BOOL OnSaveAsDefault() override;
    CModeData* GetModeData() override { return &m_record; }

private:
    CQuickReportModeData m_record;
    CQuickReportPropertyPage m_page;
};
