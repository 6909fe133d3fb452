#pragma once
// The settings of a news pane (mode 11): how the pane presents news (1 the
// headline list, 2 the list with the story below it, 3 a scrolling strip of
// headlines, 4 the story only), how list and story share the height, which
// headlines pass (providers, categories, the symbols of a watch list), the
// strip's speed and whether the list shows its caption bar.
//
// Stored as the pane's "Mode" element in the page XML. "Type", "Speed",
// "TopSize", "DownSize", the three filter switches and both code arrays are
// required on reading: a record without them refuses to load (and with it the
// page). A record read without "ShowDetailWnd" shows the story (1), while a
// new record starts without it (0).
#include "pages/modes/modedata.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"

class CNewsModeData : public CModeData {
    DECLARE_DYNCREATE(CNewsModeData)
public:
    CNewsModeData();
    CNewsModeData(const CNewsModeData&) = delete;
    // Copies the font and every news field; assigning a record to itself
    // does nothing.
    CNewsModeData& operator=(const CNewsModeData& other);

    // ---- the base's operations ----
    // The base's normalisation, then the watch list is entered (when it
    // carries its own symbols) and checked against the symbol-list manager
    // (an invalid one becomes the default group list).
    void Normalize() override;
    void CopyFrom(const CModeData& other) override;
    void ResetFont() override;
    // The part before the first ';' and '|': the word "ALL" (string 43696)
    // drops every filter; a provider code the user may see becomes the one
    // provider of the provider filter; anything else changes nothing.
    void ApplyCommandText(const CString& text, int flag) override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;
    CListID* GetListID(int checkFlag) override;
    void SetListID(CListID& id) override;
    BOOL HasListID() const override { return TRUE; }
    // Drops the font unless UseUserFont, the watch list unless UseUserList.
    void StripUserSettings() override;

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int GetSpeed() const { return m_speed; }
    void SetSpeed(int speed) { m_speed = speed; }
    // The split shares; a zero sum, or a share below 0, resets both to 1.
    void GetSplitSizes(int& top, int& down);
    void SetSplitSizes(int top, int down) {
        m_topSize = top;
        m_downSize = down;
    }
    const CStringArray& GetProviderList() const { return m_providers; }
    const CStringArray& GetCategoryList() const { return m_categories; }
    void SetProviderList(const CStringArray& codes) { m_providers.Copy(codes); }
    void SetCategoryList(const CStringArray& codes) { m_categories.Copy(codes); }
    int GetFilterSymbol() const { return m_filterSymbol; }
    int GetFilterProvider() const { return m_filterProvider; }
    int GetFilterCat() const { return m_filterCat; }
    void SetFilterSymbol(int on) { m_filterSymbol = on ? 1 : 0; }
    void SetFilterProvider(int on) { m_filterProvider = on ? 1 : 0; }
    void SetFilterCat(int on) { m_filterCat = on ? 1 : 0; }
    int GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(int on) { m_showTitle = on ? 1 : 0; }
    int GetShowDetailWnd() const { return m_showDetail; }
    void SetShowDetailWnd(int on) { m_showDetail = on ? 1 : 0; }
    const CListID& GetWatchListID() const { return m_watchList; }

    // The names that are current provider codes (those the user may see), in
    // the providers' order, each at most once.
    static void KeepKnownProviders(const CStringArray& names, CStringArray& out);
    // Enters a watch list that carries its own symbols (list type 1) into the
    // symbol-list manager, so that checking it keeps it.
    void UnbindWatchList() { RegisterListID(m_watchList); }
    void RebindWatchList() { RebindSymbolList(m_watchList); }

private:
    int m_topSize = 1;
    int m_downSize = 1;
    CListID m_watchList;
    int m_type = 1;
    int m_speed = 2;
    CStringArray m_providers;
    CStringArray m_categories;
    int m_filterSymbol = 0;
    int m_filterProvider = 0;
    int m_filterCat = 0;
    int m_showTitle = 1;
    int m_showDetail = 0;
};
