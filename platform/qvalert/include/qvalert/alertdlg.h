#pragma once
// The alert windows: template and control ids. The calls are members of
// CQvAlertMgr (qvalert/alertmgr.h).
#include "win32/types.h"

namespace qvalert {

// The alert set-up dialog (resources/dialogs/9121-alertsetup.xml).
inline constexpr UINT kSetupDialog = 9121;
inline constexpr int kSetupList = 1001;      // every alert: code, name, condition, state
inline constexpr int kSetupSymbol = 1002;    // edit: the symbol of a new alert
inline constexpr int kSetupKind = 1003;      // combo: the condition (kSetupConditions order)
inline constexpr int kSetupValue = 1004;     // edit: its value
inline constexpr int kSetupAdd = 1005;
inline constexpr int kSetupDelete = 1006;
inline constexpr int kSetupToggle = 1007;    // switches the selected alert on or off
inline constexpr int kSetupCount = 1008;     // static: number of alerts

// The conditions of the combo, in order: kind and code.
struct SetupCondition {
    int kind;
    int code;
};
inline constexpr SetupCondition kSetupConditions[] = {{48, 0}, {48, 1}, {48, 2}, {49, 0}, {50, 0}, {50, 1}};

// The alert history window (resources/dialogs/9122-alerthistory.xml).
inline constexpr UINT kHistoryDialog = 9122;
inline constexpr int kHistoryList = 1001;    // time, code, name, condition, price, volume
inline constexpr int kHistoryClear = 1002;
inline constexpr int kHistoryCount = 1003;
inline constexpr int kHistoryOrder = 1004;   // order entry for the selected alert

} // namespace qvalert
