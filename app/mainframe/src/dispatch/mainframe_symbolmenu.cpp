// CMainFrame: the pop-up menu of a symbol that panes show on a right click.
// The menu configuration gives the symbol menu of the symbol's type (built
// with the user's rights into the symbol pop-up table, ids 3501-4000); the
// frame adds the user's two custom symbol pages (6475, 6476), the symbol's
// web profile (8070) and the trade pane's buy and sell (6621, 6622).
#include "app/mainframe/mainframe.h"

#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "common/menu/menuitemdata.h"
#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "trade/orderentry/tradepanemanager.h"

#include <memory>

namespace {

constexpr UINT kStrCustomPage0 = 47092;
constexpr UINT kStrCustomPage1 = 47093;
constexpr UINT kStrWebProfile = 40049;
constexpr int kWebProfileGroup = 16;

} // namespace

CMenu* CMainFrame::CreateSymbolMenuFor(CStockAttr* attr) {
    if (!attr || !g_pStockMgr) return nullptr;
    CString id = attr->GetReadID();
    if (id.IsEmpty()) id = attr->GetID();
    BOOL authorized = FALSE;
    g_pStockMgr->IsSymbolExchAuthorized(id, &authorized);
    if (!authorized) return nullptr;
    return CreateSymbolMenu(attr->GetSymbolType(), attr->GetSubType(), id);
}

CMenu* CMainFrame::GetExtraPaneMenu(int, int) { return nullptr; }

CMenu* CMainFrame::CreateSymbolMenu(int symbolType, int subType, LPCSTR symbolId) {
    CMenuConfig* config = GetMenuConfig();
    if (!config || !m_menuBuilder) return nullptr;
    const CString symbol = symbolId ? symbolId : "";
    std::unique_ptr<CTopMenuData> node(config->GetSymbolMenu(symbolType, subType, symbol));
    if (!node) return nullptr;
    auto menu = std::make_unique<CMenu>();
    if (!menu->CreatePopupMenu()) return nullptr;
    // Each menu refills the table: an item of an older menu no longer resolves.
    CMenuCommandMap& table = m_menuBuilder->GetTable(CMenuBuilder::kSymbolMenuTable);
    table.Clear();
    m_menuBuilder->BuildMenuItem2(table, *node, *menu);
    if (g_pSysParam && !g_pSysParam->GetCustomPage0().IsEmpty())
        menu->AppendMenu(MF_STRING, kCmdSymbolFirstPage, CStrUtil::LoadResourceString(kStrCustomPage0));
    if (g_pSysParam && !g_pSysParam->GetCustomPage1().IsEmpty())
        menu->AppendMenu(MF_STRING, kCmdSymbolSecondPage, CStrUtil::LoadResourceString(kStrCustomPage1));
    CString profile;
    if (!symbol.IsEmpty() && CStaticKey::GetExtAttrField(symbol, kWebProfileGroup, "V1", profile) &&
        !profile.IsEmpty())
        menu->AppendMenu(MF_STRING, kCmdSymbolWebProfile, CStrUtil::LoadResourceString(kStrWebProfile));
    // Buy and sell of the menu's symbol when the current service trades it;
    // the symbol becomes the trade panes' context order.
    if (auto* trade = dynamic_cast<CTradePaneManager*>(m_tradePaneManager); trade && !symbol.IsEmpty())
        trade->AppendOrderItems(symbolType, subType, symbol, menu.get());
    // The items act on the pending symbol: the menu's own, so that a choice
    // never opens the symbol an earlier action left there.
    m_menuSymbol = symbol;
    m_pendingSymbol = symbol;
    return menu.release();
}
