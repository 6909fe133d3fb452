#pragma once
// CTradeViewWnd: the page window of module 23 ("module://23?<set>"): one
// CDatViewWnd showing the trade view set the address names (a query that is
// no number shows set 0). The tab it showed is remembered per main frame,
// screen and set for the program's run, so that the module opened again on
// the same screen opens on that tab. While it is shown, the font commands
// and the symbol-entry commands of the main frame are disabled.
#include "pages/view/childviewwnd.h"

#include <string>

class CDatViewWnd;

class CTradeViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CTradeViewWnd)
public:
    static constexpr UINT kHostId = 9911;

    CTradeViewWnd();
    ~CTradeViewWnd() override;

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Reads the document's set and shows it (on the remembered tab).
    void LoadFromDocument();
    CDatViewWnd* GetHost() const { return m_pHost; }
    // The remembered tab of a key (main frame, screen, set); -1 for none.
    static int FindHostTab(const std::string& key);
    static void SaveHostTab(const std::string& key, int tab);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // "<frame>_<screen>_<set>", or empty without a child frame.
    std::string HostTabKey(int nSetId) const;

    CDatViewWnd* m_pHost = nullptr;
};
