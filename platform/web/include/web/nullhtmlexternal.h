/*
 * Answers page scripts quietly: the overrides have empty bodies or return 0, so a call never
 * reaches the base class's NotAvailable and the script gets no exception. Nothing here writes to
 * an argument, so an out text or out int keeps whatever the caller put in it before the call. The
 * class holds no state and asks for no order of calls. A derived host replaces single operations
 * and the rest stay silent.
 */
#pragma once
// CNullHtmlExternal: a page host whose every operation quietly does nothing
// (operations with a result answer 0), for windows that show pages of their
// own making and offer the page no services. A host derives from it and
// overrides the few operations it answers.
#include "web/htmlexternal.h"

// An operation added to CHtmlExternal needs an override here too, or hosts derived from this class
// would fall back to the base answer and scripts would get its exception. Keeping `override` on
// each line makes the compiler reject a signature that drifts from the base.
class CNullHtmlExternal : public CHtmlExternal {
public:
    void SetPageInfo(CString&, CString&) override {}
    void SetPageContext(CString&, CString&, CString&) override {}
    void QuerySymbol(CString&, CString&, CString&, CString&) override {}
    void OpenSymbol(CString&, CString&) override {}
    void OpenSymbolChart(CString&, CString&) override {}
    void AddSymbolsToGroup(CString&, CString&) override {}
    void ShowSymbolInput(CString&) override {}
    void SetSharedValues(CString&, CString&, CString&) override {}
    // The out text is not cleared: a script that passes an object whose `value` is "x" still finds
    // "x" there afterwards.
    void GetSharedValue(int, CString&) override {}
    void SetNeighbourSymbols(CString&, CString&) override {}
    void GetBrowserSize(CString&) override {}
    void OnProgress(int, int) override {}
    void OnDocumentComplete(CString&) override {}
    // `cancel` is left unwritten, so this host never stops a navigation; the caller's initial
    // value decides.
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}
    void IsActiveView(int*) override {}
    void ShowSymbolMenu(CString&) override {}
    void SetNamedValue(CString&, CString&) override {}
    void GetNamedValue(CString&, CString&) override {}
    void OnWriteLog(CString&) override {}
    void GetHtmlData(CString&, CString&, CString&, CString&) override {}
    void AddHtmlData(CString&, CString&, CString&) override {}
    void RemoveHtmlData(CString&, CString&, CString&) override {}
    void ClearHtmlData(CString&, CString&, CString&) override {}
    void GetEnvValue(CString&, CString&, CString&, CString&) override {}
    // For operations with an int result the script sees the number 0, not undefined.
    int SetStyleMode(CString&, CString&) override { return 0; }
    void OpenUrl(CString&) override {}
    void OpenSymbolDefault(CString&) override {}
    void SetParamsFromPage(CString&, CString&, CString&) override {}
    void GetParamsForPage(CString&, CString&, CString&, CString&) override {}
    // `exists` is not set to 0 here, so the caller has to initialise it before reading it.
    void RegistryValueExists(CString&, int*) override {}
    void DownloadToTemp(CString&, CString&, CString&, int*) override {}
    void RefreshLayout() override {}
    int SubscribeQuotes(CString&) override { return 0; }
    int AddTick(CString&, CString&) override { return 0; }
    void ReleaseQuotes() override {}
    void RemoveTick(CString&, CString&) override {}
    int ReadQuote(CString&, CString&, CString&) override { return 0; }
    int ReadTick(CString&, CString&, CString&, CString&) override { return 0; }
    void OpenTypedUrl(CString&) override {}
    void SetDetailParamsFromPage(CString&, CString&, CString&) override {}
    void GetDetailParamsForPage(CString&, CString&, CString&, CString&) override {}
    void GetSymbolGroups(CString&, CString&) override {}
    void GetAccountHoldings(CString&, CString&) override {}
    void ShowSymbolList(CString&) override {}
    void Reserved44(CString&) override {}
    void Reserved45(CString&, CString&) override {}
    void Reserved46(CString&, CString&) override {}
    // The two texts come by value, unlike in the other operations; an override taking CString&
    // would not match the base.
    void SelectMenu(CString, CString) override {}
    void SetMenuContent(CString&) override {}
    void SetMenuSubstitutions(CString&) override {}
    void SetMenuSecondContent(CString&) override {}
    void GetSymbolDisplayName(CString&, CString&) override {}
    void SetPageKeyMap(CString&) override {}
    int ReadSymbolQuoteJSON(CString&) override { return 0; }
    int AddTickJSON(CString&) override { return 0; }
    void ReleaseSymbolQuoteJSON() override {}
    void Reserved56(CString&, CString&) override {}
    int ReadQuoteJSON(CString&, CString&) override { return 0; }
    int ReadTickJSON(CString&, CString&) override { return 0; }
};
