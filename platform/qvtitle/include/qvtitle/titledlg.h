#pragma once
// The title library's dialogs: template and control ids. The calls are
// members of RODIvuviRer (qvtitle/qvtitle.h).
#include "win32/types.h"

namespace qvtitle {

// The column editor (resources/dialogs/9111-titleedit.xml).
inline constexpr UINT kEditDialog = 9111;
inline constexpr int kEditName = 1001;        // the set's name
inline constexpr int kEditCycle = 1002;       // refresh seconds
inline constexpr int kEditGroup = 1003;       // combo: field groups
inline constexpr int kEditFields = 1004;      // list: fields of the group
inline constexpr int kEditAdd = 1005;         // the field as a new column
inline constexpr int kEditStack = 1006;       // the field stacked in the selected column
inline constexpr int kEditRemove = 1007;      // removes the selected column
inline constexpr int kEditUp = 1008;
inline constexpr int kEditDown = 1009;
inline constexpr int kEditColumns = 1010;     // list: the columns ("買價一/買量一")
inline constexpr int kEditNote = 1011;        // static: a note (system sets)

// The list of column sets (resources/dialogs/9112-titlelist.xml).
inline constexpr UINT kListDialog = 9112;
inline constexpr int kListTitles = 1001;
inline constexpr int kListNew = 1002;
inline constexpr int kListEdit = 1003;
inline constexpr int kListDelete = 1004;

// Limits of the editor.
inline constexpr int kMaxColumns = 64;
inline constexpr int kMinCycle = 1;
inline constexpr int kMaxCycle = 3600;

} // namespace qvtitle
