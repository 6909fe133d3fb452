#pragma once
// The setting of the strategy rules whose legs the customer composes: the
// sheet that hosts the setting pages, the picture cache of those pages, the
// one-page setting (a market view and a style give a strategy on the month
// the page picks) and its rule CRule34.
//
// The rule's wizard runs the sheet modally; each successful rebuild of the
// page copies the built legs into the rule, and Finish marks the rule's
// setting done, after which its Build gives those legs.
#include "trade/strategy/strategybuilder.h"
#include "trade/strategy/strategyrule.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"
#include "win32/tooltip.h"
#include "dizi/qvspinbox.h"

inline constexpr UINT kStrategySettingTemplate = 26010;
enum : UINT {
    IDC_3V_VIEW_FIRST = 1178,    // to 1182: the five views
    IDC_3V_STYLE_FIRST = 1183,   // and 1184: the two styles
    IDC_3V_RECALC = 1101,
    IDC_3V_PICTURE = 1151,
    IDC_3V_NONE = 1152,
    IDC_3V_NAME = 1153,
    IDC_3V_LEGS = 1225,
};
inline constexpr UINT IDS_3V_FINISH = 63565;
inline constexpr UINT IDS_3V_HINT = 63590;
inline constexpr UINT IDS_3V_COLUMN_SYMBOL = 63660;
inline constexpr UINT IDS_3V_COLUMN_VOL = 63661;

// A picture of a setting bitmap (strategy payoffs 64-67, views 26020,
// sub-choices 26021-26025, recompute 26026, view buttons 26027), cut from
// its strip at the bitmap's picture size; null for another id or when it
// does not load (tried again next time). Pictures stay the cache's.
HBITMAP Get3VIcon(UINT bitmapId, int index);

// The sheet of the setting pages (a wizard).
class C3VPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(C3VPropertySheet)
public:
    C3VPropertySheet(LPCSTR caption, CWnd* pParent);
    C3VWizardState& GetState() { return m_state; }

private:
    C3VWizardState m_state;
};

// The one-page setting.
class C3VStrategySetting : public CPropertyPage {
    DECLARE_DYNAMIC(C3VStrategySetting)
public:
    explicit C3VStrategySetting(CRuleBase* pRule);

    // The first checked view (5 none) and style (2 none).
    int GetView() const;
    int GetStyle() const;
    // The month and days bucket: the first month unless fewer than the
    // rule's roll days are left in it; bucket 3 when its days are unknown.
    void ChooseMonthAndBucket(int* month, int* bucket) const;
    // Builds the strategy of the choices; TRUE when it has legs (then the
    // rule holds them and Finish is offered).
    BOOL RebuildStrategy();
    const StrategyResult& GetResult() const { return m_result; }
    CListCtrl& GetLegList() { return m_list; }
    CToolTipCtrl& GetTips() { return m_tips; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void MarkHint();
    void SetWizardButtons(DWORD flags);

    CRuleBase* m_pRule;
    CListCtrl m_list;
    CToolTipCtrl m_tips;
    int m_nHint = 2;
    StrategyResult m_result;
};

// ---- the three-step wizard ----

inline constexpr UINT kStrategyTrendTemplate = 26011;
inline constexpr UINT kStrategyDetailTemplate = 26012;
inline constexpr UINT kStrategyResultTemplate = 26013;

// Step 1: one of the five market views.
class CTrendPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CTrendPropertyPage)
public:
    explicit CTrendPropertyPage(C3VWizardState* pState);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    C3VWizardState* m_pState;
    CToolTipCtrl m_tips;
};

class CTDetailListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CTDetailListCtrl)
};

// Step 2: the view's sub-choice and the inputs it asks for.
class CTDetailPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CTDetailPropertyPage)
public:
    CTDetailPropertyPage(C3VWizardState* pState, CRuleBase* pRule);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The inputs: ok, the index of the failing box and a code (0 ok, 1
    // empty, 2 invalid, 3 low above high).
    struct Check {
        BOOL ok;
        int index;
        int code;
    };
    Check ValidateInputs();
    // The price against the underlying's for the sub-choices that ask for a
    // price at or below (or at or above) it; FALSE after the message.
    BOOL CheckPriceSide();
    int GetValue(int n) const { return n >= 0 && n < 3 ? m_nValue[n] : 0; }
    CQVSpinBox& GetSpin(int n) { return m_spin[n]; }
    CTDetailListCtrl& GetList() { return m_list; }
    int GetLaidOutSubChoice() const { return m_nLaidOut; }
    CToolTipCtrl& GetTips() { return m_tips; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    BOOL ShowView();
    BOOL FillList();
    void OnSelect(int item);
    void LayOut(int view, int sub);
    void ShowError(const Check& check);
    int SelectedItem() const;

    C3VWizardState* m_pState;
    CRuleBase* m_pRule;
    int m_nShownView = 5;
    int m_nLaidOut = 6;
    int m_nValue[3] = {1, 1, 1};
    CTDetailListCtrl m_list;
    CImageList m_images;
    CQVSpinBox m_spin[3];
    CToolTipCtrl m_tips;
};

// Step 3: the strategy of the answers for a month and a style.
class C3VResultPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(C3VResultPropertyPage)
public:
    C3VResultPropertyPage(C3VWizardState* pState, CRuleBase* pRule);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Builds the strategy of the choices; TRUE when it has legs.
    BOOL Rebuild();
    const StrategyResult& GetResult() const { return m_result; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowChoices();
    void MarkHint();

    C3VWizardState* m_pState;
    CRuleBase* m_pRule;
    int m_nHint = 2;
    CToolTipCtrl m_tips;
    StrategyResult m_result;
};

// The rule set up by the three-step wizard.
class CRule33 : public CRuleBase {
    DECLARE_SERIAL(CRule33)
public:
    BOOL Build(int month) override;
    BOOL RunWizard(CWnd* parent, CWnd* owner, int index) override;
    BOOL IsFinished() const { return m_bFinished != 0; }

private:
    BYTE m_bFinished = 0;
};

// The rule set up by the one-page setting.
class CRule34 : public CRuleBase {
    DECLARE_SERIAL(CRule34)
public:
    BOOL Build(int month) override;
    BOOL RunWizard(CWnd* parent, CWnd* owner, int index) override;
    BOOL IsFinished() const { return m_bFinished != 0; }

private:
    BYTE m_bFinished = 0;
};

// The run-time classes of the rules with a setting (keeps them linked).
CRuntimeClass* const* WizardStrategyRuleClasses(int* count);
