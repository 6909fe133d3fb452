#pragma once
// Alert conditions of the signal and quote-list panes, and their text form.
//
// A condition is a numbered rule with a variant (kind), an on/off switch and
// integer parameters (thresholds). A settings record keeps an ordered list of
// them and stores it as one attribute:
//
//     id,kind,enabled,p1,p2,...;id,kind,enabled,p1,...
//
// (decimal, no spaces; the switch written as 0 or 1; a condition without
// parameters is left out). Reading is forgiving: a part that lacks fields
// keeps the values of the condition before it (the first starts from the
// defaults), a part without parameters repeats the parameters before it, a
// field that is not a number reads as 0 and an empty part (";;") is skipped.
//
// Conditions 1, 7 and 8 feed the special alert lists of Taiwan, Hong Kong and
// China: kind 0 the amount list, kind 1 the ratio list (SyncAlertLists).
#include "win32/afxcoll.h"

#include <vector>

class CAlertCondition {
public:
    CAlertCondition() = default;
    CAlertCondition(int id, int kind, int enabled) : m_id(id), m_kind(kind), m_enabled(enabled) {}
    // Copies all five fields, the list index too.
    CAlertCondition(const CAlertCondition&) = default;
    CAlertCondition(CAlertCondition&&) = default;
    CAlertCondition& operator=(const CAlertCondition&) = default;
    CAlertCondition& operator=(CAlertCondition&&) = default;

    // Id, kind, switch and parameters; the list index takes no part.
    bool operator==(const CAlertCondition& o) const {
        return m_id == o.m_id && m_kind == o.m_kind && m_enabled == o.m_enabled && m_params == o.m_params;
    }

    // Replaces the parameters with a copy of `params`.
    void SetParams(const std::vector<int>& params) { m_params = params; }

    int m_id = 0;
    int m_kind = 2;
    int m_enabled = 0;
    std::vector<int> m_params;
    int m_listIndex = -1;  // entry of the owner's alert-list ids this condition feeds; never stored
};

using CAlertConditionList = std::vector<CAlertCondition>;

class CButton;
class CDataExchange;
class CDeltaSpinBox;

// One control of a settings page that edits alert conditions: a check box
// (type 0) switches condition (conditionId, kind) on; a spin box (type 1,
// kind 2) edits one parameter of the condition whose check box is ownerId.
// `index` addresses the page's array of check boxes or spin boxes; `value`
// is the spin box's exchanged value (its default to start with).
struct AlertConditionControl {
    int conditionId;
    int kind;
    int type;
    int controlId;
    int ownerId;
    int index;
    int value;
    int minimum;
    int maximum;
    int decimals;
};

using AlertConditionControls = std::vector<AlertConditionControl>;

namespace alertcond {

// The first condition of `list` with that id and kind; null when none.
const CAlertCondition* FindCondition(const CAlertConditionList& list, int id, int kind);

// Appends the text form of `list` to `text`; FALSE (text untouched) for an
// empty list.
BOOL FormatAlertConditions(const CAlertConditionList& list, CString& text);
// Appends the conditions of `text` to `list`; FALSE for an empty text.
BOOL ParseAlertConditions(const CString& text, CAlertConditionList& list);
// Removes the six special alert-list ids from `alertIds`, then appends one for
// each enabled condition 1, 7 or 8 of kind 0 or 1 (pairs in the order 1, 7, 8)
// and sets that condition's list index to its entry; kinds other than 0 and 1
// get -1. Other and disabled conditions keep their list index.
void SyncAlertLists(CAlertConditionList& list, CStringArray& alertIds);
// Fills "%1", "%2", ... of `text` with the parameters of the first condition
// whose list index is `listIndex`; FALSE (text unchanged) when none has it.
// Higher numbers are filled first, so "%10" is never taken for "%1" and "0".
BOOL FillConditionText(const CAlertConditionList& list, int listIndex, CString& text);
// The name of alert list `id` as it is shown: for the six special lists the
// placeholders "%1", "%2", ... are filled with the parameters of the list's
// condition in `list` (an enabled one before a disabled one), else with the
// least value its settings start from; other names come back as they are.
// Shown names go through it after any fill of their own, so that no
// placeholder is ever shown.
CString AlertListCaption(const CAlertConditionList& list, const CString& id, const CString& name);
// TRUE when `id` is one of the six special alert-list ids.
BOOL IsConditionAlertList(const CString& id);

// ---- pages that edit conditions ----
// Data exchange of the controls: binds each check box, exchanges each spin
// box with its record's value, then validates the spin boxes of the checked
// and enabled boxes only (an unchecked condition's value is neither checked
// nor kept; a hidden one's cannot be corrected).
void ExchangeAlertConditionControls(CDataExchange* pDX, AlertConditionControls& controls, CButton* boxes,
                                    int boxCount, CDeltaSpinBox* spins);
// The exchanges of the quote service that the login's rights name, in the
// rights' order; 7 and 8 only with `hkChina`. FALSE when the exchange list
// cannot be read (the page then leaves its controls as they are); TRUE with
// no ids when the rights cannot be read.
BOOL PermittedConditionExchanges(BOOL hkChina, std::vector<int>& ids);
// Sets the check boxes and spin boxes from `list` (controls without a window
// are skipped); a condition missing from the list shows unchecked with the
// default values.
void LoadAlertConditions(const AlertConditionControls& controls, CButton* boxes, CDeltaSpinBox* spins,
                         const CAlertConditionList& list);
// One condition per check box in table order: checked ones take the spin
// boxes' values, unchecked ones keep the parameters stored in `old`.
CAlertConditionList SaveAlertConditions(const AlertConditionControls& controls, CButton* boxes,
                                        CDeltaSpinBox* spins, const CAlertConditionList& old);

} // namespace alertcond
