#pragma once
// Page rules: pages built for one task (warrant pages) name in their page
// record's Content which areas follow which event, as rules "key:actions"
// separated by ";", each action "text-<area index>". The handler keeps the
// rules of every tab of one page view and applies them when a pane reports a
// symbol, a list change ("SymbolListChange:<list text>") or a new sort (a
// text holding "sort"); with rules present they replace the page's own
// symbol and list synchronisation for that event.
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CListID;
class CPageRecord;
class CPageViewWnd;

struct CPageTriggerRule {
    CString key;      // "Warrant" or "Warrant_HK"
    CString actions;  // comma-separated action tokens
};

// The parts of a sort event "sort:<list>,<start>,<column>,<ascending>;Idxs:<i,j,..>";
// a part not present stays -1 (the list text empty).
struct CPageSortText {
    CString list;
    int screenStart = -1;
    int column = -1;
    int ascending = -1;
    CString indexes;
};

class CPageTriggerHandler {
public:
    CPageTriggerHandler();
    ~CPageTriggerHandler();
    CPageTriggerHandler(const CPageTriggerHandler&) = delete;
    CPageTriggerHandler& operator=(const CPageTriggerHandler&) = delete;

    // Adds the rules of the page's Content (kept rules stay); FALSE for no
    // page or an empty Content.
    BOOL AddPageRules(CPageRecord* page);
    // FALSE for an empty key or actions or a key other than "Warrant" and
    // "Warrant_HK".
    BOOL AddRule(const CString& key, const CString& actions);
    // FALSE without rules (the page then synchronises by itself); otherwise
    // every rule is applied in order and the answer is TRUE.
    BOOL HandleEvent(CListID* list, CPageViewWnd* view, const CString& event);

    int GetRuleCount() const { return static_cast<int>(m_rules.size()); }
    const CPageTriggerRule& GetRule(int i) const { return *m_rules[static_cast<size_t>(i)]; }

    // The area index of an action token: the decimal number after its first
    // "-", 0 without one.
    static int AreaOfToken(const CString& token);
    static CPageSortText ParseSortText(const CString& event);

private:
    void ApplyListChange(CPageViewWnd* view, const CString& listText, int area);
    void ApplySort(CPageViewWnd* view, CListID* list, const CString& event, int area);
    void PassSymbol(CPageViewWnd* view, const CString& token, const CString& symbol);

    std::vector<std::unique_ptr<CPageTriggerRule>> m_rules;
};
