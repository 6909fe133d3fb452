#pragma once
// The symbol-list library's dialogs. The calls themselves are static members
// of CQVSymbolListMgr (qvsymbol/qvsymbol.h); this header names the dialog
// templates and their controls.
#include "qvsymbol/qvsymbol.h"

namespace qvsymbolui {

// The symbol search dialog (resources/dialogs/9101-symbolsearch.xml).
inline constexpr UINT kSearchDialog = 9101;
inline constexpr int kSearchPrompt = 1000;   // static: what may be typed
inline constexpr int kSearchEdit = 1001;     // the typed text
inline constexpr int kSearchList = 1002;     // results: code, name, market
inline constexpr int kSearchCount = 1003;    // static: number of results

// The list chooser (resources/dialogs/9102-symbollistselect.xml).
inline constexpr UINT kSelectDialog = 9102;
inline constexpr int kSelectList = 1002;     // kind and name of each list

// The add-to-list dialog (resources/dialogs/9103-symboladd.xml).
inline constexpr UINT kAddDialog = 9103;
inline constexpr int kAddSymbol = 1000;      // static: code and name of the symbol
inline constexpr int kAddList = 1002;        // the user's lists

// The list editor (resources/dialogs/9104-symbollistedit.xml).
inline constexpr UINT kListEditDialog = 9104;
inline constexpr int kListEditLists = 1001;     // the user's lists (the default one marked)
inline constexpr int kListEditName = 1002;      // edit: name for a new list or a rename
inline constexpr int kListEditNew = 1003;
inline constexpr int kListEditRename = 1004;
inline constexpr int kListEditDelete = 1005;
inline constexpr int kListEditDefault = 1006;   // makes the selected list the default
inline constexpr int kListEditSymbols = 1010;   // the symbols of the selected list
inline constexpr int kListEditCount = 1011;     // static: number of symbols
inline constexpr int kListEditCode = 1012;      // edit: a code to add
inline constexpr int kListEditAdd = 1013;
inline constexpr int kListEditSearch = 1014;    // the symbol search, its choice added
inline constexpr int kListEditRemove = 1015;
inline constexpr int kListEditUp = 1016;
inline constexpr int kListEditDown = 1017;

// The indicator search (resources/dialogs/9107-indicatorsearch.xml).
inline constexpr UINT kIndiDialog = 9107;
inline constexpr int kIndiPrompt = 1000;     // static: what may be typed
inline constexpr int kIndiEdit = 1001;       // the typed text
inline constexpr int kIndiList = 1002;       // rows: code, name, category
inline constexpr int kIndiCount = 1003;      // static: number of rows shown

// At most this many results are listed (the best ones).
inline constexpr int kSearchMaxResults = 200;

} // namespace qvsymbolui
