#pragma once
// Settings of the user pane (mode 13): a page of the maker's web server shown
// inside a pane of a page.
//
// Attributes, in write order: "LinkAddr" (the page's address, "about:blank"
// by default), "ShowScroll" (scroll bars, 1), "WFilterParam" (the parameters
// the warrant-search pages keep, one "query?parameter" entry per link, joined
// by ';'), "ActiveItem" (the shortcut item last chosen, 25220), "Collapse"
// (1 while the page is folded to a strip) and "PreClient" (the page's client
// rectangle before folding). Every attribute is optional on reading.
#include "pages/modes/modedata.h"

class CUserPaneModeData : public CModeData {
    DECLARE_DYNCREATE(CUserPaneModeData)
public:
    static constexpr int kDefaultActiveItem = 25220;

    CUserPaneModeData();

    void CopyFrom(const CModeData& other) override;
    // A parameter kept without its link key becomes the entry of the pane's
    // own link ("query?parameter").
    void Normalize() override;
    BOOL Save(IAttrSet* set, int version) override;
    BOOL Load(IAttrSet* set, int version) override;

    // Copies the six values (not the font set).
    void Assign(const CUserPaneModeData& other);

    CString GetLinkAddr() const { return m_linkAddr; }
    void SetLinkAddr(const CString& addr) { m_linkAddr = addr; }
    int GetShowScroll() const { return m_showScroll; }
    void SetShowScroll(int on) { m_showScroll = on; }
    CString GetFilterParam() const { return m_filterParam; }
    // An empty text keeps the stored one.
    void SetFilterParam(const CString& param);
    int GetActiveItem() const { return m_activeItem; }
    void SetActiveItem(int id) { m_activeItem = id; }
    int GetCollapse() const { return m_collapse; }
    void SetCollapse(int on) { m_collapse = on; }
    CRect GetPreClient() const { return m_preClient; }
    void SetPreClient(const CRect& r) { m_preClient = r; }

private:
    CString m_linkAddr = "about:blank";
    int m_showScroll = 1;
    CString m_filterParam;
    int m_activeItem = kDefaultActiveItem;
    int m_collapse = 0;
    CRect m_preClient;
};
