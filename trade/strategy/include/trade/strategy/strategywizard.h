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

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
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
