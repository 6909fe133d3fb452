#pragma once
// Typed symbol text to one symbol id, and the small symbol texts around it.
//
// ResolveSymbolInput tries the symbol table, then the quote service's symbol
// search, and finally lets the user choose in the symbol search dialog. All
// symbol services are reached through the stock manager (g_pStockMgr): its
// symbol-list manager and symbol table. Everything runs on the UI thread.
#include "qvstock/qvdefs.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

class CStockMgr;

// Turns typed text ("2330.TW", "2330", "2330 <name>", a name) into one symbol
// id. TRUE when one was found or chosen in the search dialog (the id is then
// in `symbolId`); FALSE leaves `symbolId` unchanged (no symbol-list manager,
// or the dialog was cancelled).
BOOL ResolveSymbolInput(HWND hParent, const CString& text, CString& symbolId);
// ResolveSymbolInput, then the display text of the id; TRUE and both outputs
// set only when both succeed.
BOOL ResolveSymbolAndName(CWnd* pParent, const CString& text, CString& symbolId, CString& display);
// The same for an edit: an empty text is taken from the edit; on success the
// edit shows the display text. FALSE for an edit without a window.
BOOL ResolveSymbolInEdit(CWnd* pEdit, CWnd* pParent, const CString& text, CString& symbolId, CString& display);

// "<id> <name>" of a symbol record; the id shortened to its code when the
// record's exchange is a default exchange.
CString FormatSymbolInfoText(const SymbolInfo& info);
// FormatSymbolInfoText of the symbol library's record of an id.
BOOL GetSymbolInfoName(const CString& symbolId, CString& display);
// The name of a symbol through the stock manager's look-up.
BOOL GetSymbolName(CStockMgr* pStockMgr, const CString& symbolId, CString& name);
// The exchange part of an id ("TW" of "2330.TW"); empty when it has none.
CString GetSymbolExchangePart(const CString& symbolId);
// The caption of a symbol: its name; with bWithID "name(display id)". A symbol
// the look-up does not know gives the id itself.
CString GetSymbolCaption(const CString& symbolId, const CString& exchange = CString(), BOOL bWithID = FALSE,
                         BOOL bCheckExchange = TRUE);

// The symbol library's search dialogs of financial, commodity and option
// indicators, with the same arguments. FALSE only without a symbol-list
// manager; otherwise TRUE whatever the dialog answered (the callers judge by
// the out texts).
BOOL SearchFinancialIndicator(HWND hParent, const CString& text, CString& name, CString& code);
BOOL SearchCommodityIndicator(HWND hParent, const CString& text, CString& name, CString& code, const CString& title,
                              const CString& prompt, int infoType);
BOOL SearchOptionIndicator(HWND hParent, const CString& text, CString& name, CString& code, CString& extra);
