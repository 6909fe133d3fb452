#pragma once
// CHtmlExternal: the host interface that the scripts of a page shown in a
// CQVHtmlCtrl reach as `window.external`.
//
// The interface has 59 operations in a fixed slot order; pages call them by
// name (window.external.SetPageInfo(...)) or by slot
// (window.external.Call(0, ...)). Each call runs synchronously on the
// user-interface thread and its answer goes straight back to the script:
//
//   - texts are passed by reference; an out text or out int is filled by the
//     host. In the script an out-parameter is an object whose `value` the
//     call sets (and whose `value` is the text the host starts from), or is
//     left out;
//   - the script's return value is the operation's int result, or, for an
//     operation without a result, its out value (undefined when it has none).
//
// Slots 11, 12 and 13 are also called by the control itself: load progress,
// document complete and before-navigate (whose out cancel stops a top-level
// navigation).
//
// Every operation here answers "not available": a host overrides the ones it
// implements (an operation it overrides to do nothing is then quietly a
// no-op). A script calling an operation that its host did not override gets
// an exception saying so; the host call itself is harmless.
#include "win32/afx.h"

class CHtmlExternal {
public:
    virtual ~CHtmlExternal() = default;

    virtual void SetPageInfo(CString& address, CString& title);                              // 0
    virtual void SetPageContext(CString& area, CString& symbol, CString& mode);              // 1
    virtual void QuerySymbol(CString& query, CString& a2, CString& a3, CString& out);        // 2
    virtual void OpenSymbol(CString& text, CString& mode);                                   // 3
    virtual void OpenSymbolChart(CString& text, CString& letter);                            // 4
    virtual void AddSymbolsToGroup(CString& symbols, CString& a2);                           // 5
    virtual void ShowSymbolInput(CString& text);                                             // 6
    virtual void SetSharedValues(CString& first, CString& second, CString& third);           // 7
    virtual void GetSharedValue(int index, CString& out);                                    // 8
    virtual void SetNeighbourSymbols(CString& previous, CString& next);                      // 9
    virtual void GetBrowserSize(CString& out);                                               // 10
    virtual void OnProgress(int progress, int maximum);                                      // 11
    virtual void OnDocumentComplete(CString& address);                                       // 12
    virtual void OnBeforeNavigate(CString& address, int flags, CString& targetFrame, CString& postData,
                                  CString& headers, BOOL* cancel);                           // 13
    virtual void IsActiveView(int* active);                                                  // 14
    virtual void ShowSymbolMenu(CString& symbol);                                            // 15
    virtual void SetNamedValue(CString& name, CString& value);                               // 16
    virtual void GetNamedValue(CString& name, CString& out);                                 // 17
    virtual void OnWriteLog(CString& text);                                                  // 18
    virtual void GetHtmlData(CString& name1, CString& name2, CString& name3, CString& out);  // 19
    virtual void AddHtmlData(CString& name1, CString& name2, CString& name3);                // 20
    virtual void RemoveHtmlData(CString& name1, CString& name2, CString& name3);             // 21
    virtual void ClearHtmlData(CString& name1, CString& name2, CString& name3);              // 22
    virtual void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out);  // 23
    virtual int SetStyleMode(CString& a, CString& b);                                        // 24
    virtual void OpenUrl(CString& address);                                                  // 25
    virtual void OpenSymbolDefault(CString& text);                                           // 26
    virtual void SetParamsFromPage(CString& first, CString& second, CString& third);         // 27
    virtual void GetParamsForPage(CString& first, CString& second, CString& third, CString& out);  // 28
    virtual void RegistryValueExists(CString& path, int* exists);                            // 29
    virtual void DownloadToTemp(CString& a1, CString& address, CString& a3, int* done);      // 30
    virtual void RefreshLayout();                                                            // 31
    virtual int SubscribeQuotes(CString& symbols);                                           // 32
    virtual int AddTick(CString& symbol, CString& tickTypes);                                // 33
    virtual void ReleaseQuotes();                                                            // 34
    virtual void RemoveTick(CString& symbol, CString& a2);                                   // 35
    virtual int ReadQuote(CString& symbols, CString& fields, CString& out);                  // 36
    virtual int ReadTick(CString& symbol, CString& fields, CString& range, CString& out);    // 37
    virtual void OpenTypedUrl(CString& parameter);                                           // 38
    virtual void SetDetailParamsFromPage(CString& first, CString& second, CString& third);   // 39
    virtual void GetDetailParamsForPage(CString& first, CString& second, CString& third, CString& out);  // 40
    virtual void GetSymbolGroups(CString& a1, CString& out);                                 // 41
    virtual void GetAccountHoldings(CString& account, CString& out);                         // 42
    virtual void ShowSymbolList(CString& symbols);                                           // 43
    virtual void Reserved44(CString& a1);                                                    // 44
    virtual void Reserved45(CString& a1, CString& a2);                                       // 45
    virtual void Reserved46(CString& a1, CString& a2);                                       // 46
    virtual void SelectMenu(CString group, CString item);                                    // 47
    virtual void SetMenuContent(CString& text);                                              // 48
    virtual void SetMenuSubstitutions(CString& text);                                        // 49
    virtual void SetMenuSecondContent(CString& text);                                        // 50
    virtual void GetSymbolDisplayName(CString& symbol, CString& out);                        // 51
    virtual void SetPageKeyMap(CString& text);                                               // 52
    virtual int ReadSymbolQuoteJSON(CString& json);                                          // 53
    virtual int AddTickJSON(CString& json);                                                  // 54
    virtual void ReleaseSymbolQuoteJSON();                                                   // 55
    virtual void Reserved56(CString& a1, CString& a2);                                       // 56
    virtual int ReadQuoteJSON(CString& json, CString& out);                                  // 57
    virtual int ReadTickJSON(CString& json, CString& out);                                   // 58

    static constexpr int kSlotCount = 59;

protected:
    // Called by every operation that the host did not override.
    static void NotAvailable(int slot);
};
