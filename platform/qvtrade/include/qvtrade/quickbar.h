#pragma once
// The order panels of the quick-trade bar, one per deal kind: the account of
// the kind, the symbol, the quantity and the kind's own inputs (trade type for
// stocks, open or close for futures and options, the time-in-force
// condition), with the quantity presets below. A panel completes the orders
// its host sends and tells its parent what the user asked for:
//   0x5CC wParam 0 a symbol was entered (lParam 0), 1 focus back to the
//         ladder, 2 refresh the orders; 0x5CD the side panel; 0x5CE focus.
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/gdi.h"

#include <memory>
#include <vector>

inline constexpr UINT WM_QTBAR_REQUEST = 0x5CC;     // wParam 0 symbol, 1 focus, 2 refresh
inline constexpr UINT WM_QTBAR_SIDEPANEL = 0x5CD;
inline constexpr UINT WM_QTBAR_FOCUS = 0x5CE;

// The values a panel keeps between sessions; a value a panel has no input
// for comes back as given.
struct QTBarLastInputs {
    int vol = 0;       // quantity (lots or contracts)
    int offset = 4;    // VT_OFFSET of futures and options; 4 none chosen
    int cond = 32;     // VT_COND character; ' ' none chosen
    int tt = 999;      // VT_TT of stocks; 999 none chosen
    int ot = 0;        // VT_OT
};

// The symbol entry of a panel: Enter reaches the panel as WM_COMMAND with
// the notification code kReturnKey.
class CQuickBarSymbolEdit : public CEdit {
public:
    static constexpr WORD kReturnKey = 0x7F01;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A button of a panel: Escape, Home and Insert, which a button does not use,
// go on to the bar that holds the panel, so that the quick-trade keys work
// while a panel's button has the focus.
class CQuickBarKeyButton : public CButton {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CQuickBarBase3 : public CWnd {
    DECLARE_DYNAMIC(CQuickBarBase3)
public:
    // Control ids inside a panel.
    enum : UINT {
        kAccountId = 30340, kSymbolId, kQtyId, kUnitId, kKindId, kCondId, kRefreshId, kSideId,
        kPresetFirst = 30350, kPresetCount = 8,
    };

    CQuickBarBase3();
    ~CQuickBarBase3() override;

    // The deal kind the panel orders (VT_DEAL).
    virtual int GetDeal() const = 0;

    // Creates the panel window (hidden) as a child of the bar.
    BOOL CtxCreate(int ctxId, CWnd* pParent);
    // The chosen account; FALSE without one.
    BOOL GetAccount(AccInfo& account) const;
    void SetVolArray(const CUIntArray& presets);
    // Lays the controls out for a font size (0 large, 1 middle, 2 small, 3
    // smallest): each control at least as wide as its text needs; when the
    // first row has no room for the quantity, it opens the second row.
    void ChangeFontAndShowHide(int sideBar, int fontSize);
    // The width the panel's controls take at a font size.
    int GetShowReportWidth(int fontSize) const;

    virtual void ShowSymbol(const CString& symbol);
    virtual void ClearBar();
    // Checks a typed symbol: a code or quote id the quote service knows and
    // that can be traded; rewrites it to the quote id and gives its deal
    // kind. FALSE for anything else.
    virtual BOOL CheckSymbol(CString& symbol, int& deal) const;
    virtual void SetLastInputs(const QTBarLastInputs& in);
    virtual void GetLastInputs(QTBarLastInputs& out) const;
    // Fills the account list; run once after creation.
    virtual void InitBar();
    // Completes an order with account, symbol, quantity and the panel's own
    // inputs; FALSE when one is missing or wrong.
    virtual BOOL FillOrder(COrder& order);
    // The symbol the user entered and its deal kind; FALSE when the text is
    // not a symbol the panel can order.
    virtual BOOL GetSymbol(CString& symbol, int& deal) const;
    // Takes preset 1-8 as the quantity; FALSE for a digit without a preset.
    virtual BOOL SelectPreset(int digit);
    // Login (flag 1: the accounts are read again) and logout (0: emptied).
    virtual void NotifyLogin(const void* login, int flag, int reserved);

    // The quantity shown (lots for stocks, contracts otherwise; 0 none or bad).
    long long GetQuantity() const;
    void SetQuantity(long long qty);
    const CString& GetShownSymbol() const { return m_strSymbol; }
    int GetAccountCount() const { return static_cast<int>(m_accounts.size()); }
    // The panel's own choice list (trade type or open/close) and condition.
    CComboBox& KindCombo() { return m_kind; }
    CComboBox& CondCombo() { return m_cond; }
    CEdit& SymbolEdit() { return m_symbol; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The account kind the panel lists (1 stock, 2 futures and options).
    virtual int AccountKind() const = 0;
    // Fills the kind combo; called once at creation.
    virtual void FillKinds() = 0;
    // The unit shown after the quantity.
    virtual UINT UnitString() const = 0;
    // The condition character chosen (ROD when none).
    char SelectedCond() const;
    void SelectCond(char cond);
    int SelectedKind(int fallback) const;
    void SelectKind(int value);
    void Layout();
    void ReloadAccounts();

    int m_nCtxId = 0;
    int m_nFontSize = 1;
    CString m_strSymbol;
    CUIntArray m_presets;
    std::vector<AccInfo> m_accounts;
    CComboBox m_account;
    CQuickBarSymbolEdit m_symbol;
    CEdit m_qty;
    CStatic m_unit;
    CComboBox m_kind;
    CComboBox m_cond;
    CQuickBarKeyButton m_refresh;
    CQuickBarKeyButton m_side;
    std::vector<std::unique_ptr<CQuickBarKeyButton>> m_presetButtons;
    CFont m_font;
};

// Taiwan stocks: trade type (cash, margin, short), condition, lots.
class CQuickBarStock3 : public CQuickBarBase3 {
    DECLARE_DYNCREATE(CQuickBarStock3)
public:
    int GetDeal() const override { return VT_DEAL_STOCK; }
    BOOL FillOrder(COrder& order) override;
    void SetLastInputs(const QTBarLastInputs& in) override;
    void GetLastInputs(QTBarLastInputs& out) const override;

protected:
    int AccountKind() const override { return 1; }
    void FillKinds() override;
    UINT UnitString() const override;
};

// Futures: open or close (or the service's choice), condition, contracts.
class CQuickBarFuture3 : public CQuickBarBase3 {
    DECLARE_DYNCREATE(CQuickBarFuture3)
public:
    int GetDeal() const override { return VT_DEAL_FUTURE; }
    BOOL FillOrder(COrder& order) override;
    void SetLastInputs(const QTBarLastInputs& in) override;
    void GetLastInputs(QTBarLastInputs& out) const override;

protected:
    int AccountKind() const override { return 2; }
    void FillKinds() override;
    UINT UnitString() const override;
};

// Options: as futures, ordered as options.
class CQuickBarOption3 : public CQuickBarFuture3 {
    DECLARE_DYNCREATE(CQuickBarOption3)
public:
    int GetDeal() const override { return VT_DEAL_OPTION; }
};

// One panel slot of a bar: the context id, the panel class and the panel
// once made (owned by whoever holds the record).
struct QTBarCtx3 {
    int nCtxId = 0;
    CRuntimeClass* pClass = nullptr;
    CQuickBarBase3* pBar = nullptr;
};

class QTBarCtxHelper {
public:
    // A new slot record for a deal kind (0 stock, 1 futures, 2 options) with
    // a context id; null for other kinds. The caller owns it.
    static QTBarCtx3* GetQTBarCtx3(int deal, int ctxId);
};
