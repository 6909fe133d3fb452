#pragma once
// The trade-safety settings: a sheet of pages (stocks 25180, futures and
// options 25181, overseas 25184, the shared page 25185) over a copy of the
// trade library's order settings (CTradePriceSetting), and the products
// dialog (25182) of the stock page's blocked and allowed products. A page
// that was opened applies its switches on OK and keeps the sheet open,
// telling why, when a switch's limit or choice is missing. The reset button
// clears every switch but the overseas one.
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"

#include <memory>
#include <vector>

class CTradePriceSetting;

inline constexpr UINT kTradeSafeStockTemplate = 25180;
inline constexpr UINT kTradeSafeTFXTemplate = 25181;
inline constexpr UINT kTradeSafeProdTemplate = 25182;
inline constexpr UINT kTradeSafeHKTemplate = 25184;
inline constexpr UINT kTradeSafeShareTemplate = 25185;

class CTradeSafeTab : public CPropertyPage {
    DECLARE_DYNAMIC(CTradeSafeTab)
public:
    explicit CTradeSafeTab(UINT nTemplate) : CPropertyPage(nTemplate) {}
    // Shows the edited settings (after set-up and after a reset).
    virtual void LoadFromSetting() {}
    BOOL IsInitialised() const { return m_bInit; }

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    // The settings the sheet edits (null: nothing to load or save).
    CTradePriceSetting* Setting() const;
    BOOL Checked(UINT id) const;
    void Check(UINT id, BOOL on);
    void Enable(UINT id, BOOL on);
    // The edit's text as a signed number (0 when it is not one).
    int Number(UINT id) const;
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInit = FALSE;
};

class CTradeSafeStockTab : public CTradeSafeTab {
    DECLARE_DYNAMIC(CTradeSafeStockTab)
public:
    CTradeSafeStockTab() : CTradeSafeTab(kTradeSafeStockTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;
    const std::vector<CString>& GetNoProducts() const { return m_noProd; }
    const std::vector<CString>& GetUseProducts() const { return m_useProd; }
    // The products dialog's answer (the lists as they are to be kept).
    void SetProducts(const std::vector<CString>& blocked, const std::vector<CString>& allowed);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateEnables();
    void ShowLists();
    void OnProducts();
    std::vector<CString> m_noProd;
    std::vector<CString> m_useProd;
};

class CTradeSafeTFXTab : public CTradeSafeTab {
    DECLARE_DYNAMIC(CTradeSafeTFXTab)
public:
    CTradeSafeTFXTab() : CTradeSafeTab(kTradeSafeTFXTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateEnables();
};

class CTradeSafeHKTab : public CTradeSafeTab {
    DECLARE_DYNAMIC(CTradeSafeHKTab)
public:
    CTradeSafeHKTab() : CTradeSafeTab(kTradeSafeHKTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMode(int mode);
};

// The login service's automatic-trade value (user information 18): "1"
// when programs may send orders of the customer's, "0" otherwise; 0 when
// the login service holds none.
inline constexpr int kAutoTradeSlot = 18;
int TradeSafeAutoTrade();
void SetTradeSafeAutoTrade(int on);

// The page of all markets: the confirmation before an order is sent (1198)
// and the automatic-trade value (1199).
class CTradeSafeShareTab : public CTradeSafeTab {
    DECLARE_DYNAMIC(CTradeSafeShareTab)
public:
    CTradeSafeShareTab() : CTradeSafeTab(kTradeSafeShareTemplate) {}
    void LoadFromSetting() override;
    BOOL OnApply() override;
};

class CTradeSafeSettingDlg : public CPropertySheet {
    DECLARE_DYNAMIC(CTradeSafeSettingDlg)
public:
    enum : int { kPageStock = 1, kPageTFX = 2, kPageHK = 4, kPageShare = 8 };
    enum : UINT { IDC_RESET = 5052, IDC_KEY_S = 1115, IDC_KEY_T = 1116 };

    // Page flags 0: every page.
    CTradeSafeSettingDlg(const CString& caption, CWnd* pParent, int pageFlags);
    ~CTradeSafeSettingDlg() override;

    void SetSetting(CTradePriceSetting* setting) { m_pSetting = setting; }
    CTradePriceSetting* GetSetting() const { return m_pSetting; }
    // Clears the switches (after asking) and reloads the opened pages.
    void Reset(BOOL ask);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<std::unique_ptr<CTradeSafeTab>> m_tabs;
    CTradePriceSetting* m_pSetting = nullptr;
    CButton m_keyS, m_keyT, m_reset;
};

// The products dialog: both lists edited together (a product added to one
// side leaves the other).
class CTradeSafeProdDlg : public CDialog {
    DECLARE_DYNAMIC(CTradeSafeProdDlg)
public:
    enum : UINT {
        IDC_NO_EDIT = 1121, IDC_USE_EDIT = 1122, IDC_NO_FIND = 1101, IDC_NO_ADD = 1102, IDC_NO_REMOVE = 1103,
        IDC_USE_FIND = 1104, IDC_USE_ADD = 1105, IDC_USE_REMOVE = 1106, IDC_NO_LIST = 1225, IDC_USE_LIST = 1226,
    };
    CTradeSafeProdDlg(const std::vector<CString>& blocked, const std::vector<CString>& allowed, CWnd* pParent);
    const std::vector<CString>& GetNoProducts() const { return m_side[0].ids; }
    const std::vector<CString>& GetUseProducts() const { return m_side[1].ids; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    struct Side {
        UINT edit, list;
        std::vector<CString> ids;
        CString symbol;   // the symbol id last looked up
    };
    BOOL LookUp(int side);
    void Add(int side);
    void Remove(int side);
    void Refresh(int side);
    CListCtrl m_lists[2];
    Side m_side[2];
};

// The display name of a product's trade id (its symbol's name; the id itself
// when the symbol table does not know it).
CString TradeSafeProductName(const CString& tradeId);

// Main frame command 6424: the sheet over a copy of the trade library's
// settings, with the pages of the active service's markets; on OK the copy
// is taken over and saved. The sheet's result (0 when it did not open).
int RunTradeSafeSetting(CWnd* pOwner);
