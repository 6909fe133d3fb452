#pragma once
// The order-entry settings: a sheet over a copy of the trade library's order
// settings with the price-side page (25165: the price rule of each market the
// active service trades), the route page (25167: where an order started from
// a quote window goes) and the after-order page (25168: the after-order
// options of each market the customer's accounts trade). Pages that were
// never opened leave their part of the copy unchanged.
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"

#include <map>
#include <memory>
#include <vector>

class CTradePriceSetting;

inline constexpr UINT kTradeSettingPriceTemplate = 25165;
inline constexpr UINT kTradeSettingRouteTemplate = 25167;
inline constexpr UINT kTradeSettingAfterTemplate = 25168;

class CTradeSettingTabBase : public CPropertyPage {
    DECLARE_DYNAMIC(CTradeSettingTabBase)
public:
    explicit CTradeSettingTabBase(UINT nTemplate) : CPropertyPage(nTemplate) {}
    virtual void LoadFromSetting() {}
    BOOL IsInitialised() const { return m_bInit; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    CTradePriceSetting* Setting() const;
    // The page's market box (1275), null when the page has none.
    CComboBox* Market() const;
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInit = FALSE;
    mutable CComboBox m_market;
};

// The price side of each market (setting types of the listed markets).
class CTradeSettingTab : public CTradeSettingTabBase {
    DECLARE_DYNAMIC(CTradeSettingTab)
public:
    CTradeSettingTab() : CTradeSettingTabBase(kTradeSettingPriceTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;
    // The setting types listed, in list order.
    const std::vector<int>& GetListedTypes() const { return m_listed; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int SelectedType() const;
    void ShowRule();
    std::vector<int> m_listed;
    std::map<int, int> m_rules;
};

class CTradeToBarSettingTab : public CTradeSettingTabBase {
    DECLARE_DYNAMIC(CTradeToBarSettingTab)
public:
    // The check box of the symbol box's order entry.
    static constexpr UINT kPriceToOrderCheck = 1181;
    CTradeToBarSettingTab() : CTradeSettingTabBase(kTradeSettingRouteTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int m_nRoute = 0;
    int m_nPaneType = 0;
    BOOL m_bPriceToOrder = FALSE;
};

class CTradeAfterSettingTab : public CTradeSettingTabBase {
    DECLARE_DYNAMIC(CTradeAfterSettingTab)
public:
    enum : int { kMarketStock = 0, kMarketFutures = 1, kMarketOverseas = 4 };
    CTradeAfterSettingTab() : CTradeSettingTabBase(kTradeSettingAfterTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;
    const std::vector<int>& GetListedMarkets() const { return m_listed; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    int SelectedMarket() const;
    void ShowValue();
    std::vector<int> m_listed;
    std::map<int, DWORD> m_values;
};

class CTradeSettingDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CTradeSettingDlg)
public:
    enum : int { kPagePrice = 1, kPageRoute = 4, kPageAfter = 8 };
    enum : UINT { IDC_RESET = 5052 };

    CTradeSettingDlg(const CString& caption, CWnd* pParent, int pageFlags);
    ~CTradeSettingDlg() override;
    void SetSetting(CTradePriceSetting* setting) { m_pSetting = setting; }
    CTradePriceSetting* GetSetting() const { return m_pSetting; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CTradeSettingTab> m_price;
    std::unique_ptr<CTradeToBarSettingTab> m_route;
    std::unique_ptr<CTradeAfterSettingTab> m_after;
    CTradePriceSetting* m_pSetting = nullptr;
    CButton m_keys[4];
    CButton m_reset;
};

// Main frame command 6423: the sheet over a copy of the trade library's
// settings; on OK the copy is taken over and saved. The sheet's result.
int RunTradeSetting(CWnd* pOwner);
