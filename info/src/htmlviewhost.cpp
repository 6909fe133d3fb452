// The page host operations of the web page view that reach the symbol
// services: the symbol search, adding symbols to a group, the symbol's
// pop-up menu and the user's symbol groups.
#include "info/htmlviewwnd.h"

#include "common/base/appwnd.h"
#include "common/frame/framesymbolentry.h"
#include "common/stock/stockmgr.h"

#include "kit/xtpcommandbars.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "zirevu/dbchecker.h"

#include <memory>

void CHtmlViewWnd::QuerySymbol(CString& query, CString&, CString&, CString& out)
{
    // One dialog at a time: the search opens only while no other is open.
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    out.Empty();
    if (!g_pStockMgr || !GetSafeHwnd())
        return;
    CString chosen;
    if (CQVSymbolListMgr::DoSearchUI(g_pStockMgr->GetSymbolListMgr(), "", query, GetSafeHwnd(), TRUE, chosen))
        out = chosen;
}

void CHtmlViewWnd::AddSymbolsToGroup(CString& symbols, CString&)
{
    CSingleDBChecker checker;
    if (!checker.Check(this) || symbols.IsEmpty() || !g_pStockMgr)
        return;
    CQVSymbolListMgr::DoGroupSymbolAdd(g_pStockMgr->GetSymbolListMgr(), g_pStockMgr->GetSymbolTableMgr(),
                                       GetSafeHwnd(), symbols);
}

void CHtmlViewWnd::ShowSymbolMenu(CString& symbol)
{
    CWnd* mainWnd = MainFrame();
    auto* main = dynamic_cast<IFrameSymbolEntry*>(mainWnd);
    if (symbol.IsEmpty() || !main || !g_pStockMgr)
        return;
    CStockKey* raw = nullptr;
    if (!g_pStockMgr->NewStockKey(symbol, &raw, 1) || !raw) {
        delete raw;
        return;
    }
    const std::unique_ptr<CStockKey> key(raw);
    key->UpdateQuote();
    // Only a symbol the quote store knows (its field 1) has a menu.
    CString known;
    if (!CStaticKey::GetFieldString(symbol, 1, known) || known.IsEmpty())
        return;
    const std::unique_ptr<CMenu> menu(main->CreateSymbolMenu(key->GetSymbolType(), key->GetSubType(), symbol));
    if (!menu)
        return;
    main->SetMenuSymbol(symbol);
    CPoint at;
    ::GetCursorPos(&at);
    // The chosen item goes to the main frame as its command.
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, mainWnd);
}

void CHtmlViewWnd::GetSymbolGroups(CString&, CString& out)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    // "name:id,id,...", the user's lists in their order, ";" between them.
    const int count = lists->GetQVSymbolListCount(LISTTYPE_USER);
    bool first = true;
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        CString ids;
        if (!lists->GetQVSymbolListInfo(i, &info, LISTTYPE_USER) || !lists->GetSymbolList(info.id, ids, LISTTYPE_USER))
            continue;
        CString entry;
        entry.Format("%s:%s", info.name, ids.GetString());
        // ";" goes before each entry after the first, so that a list that
        // cannot be read leaves none at the end.
        if (!first)
            out += ";";
        out += entry;
        first = false;
    }
}
