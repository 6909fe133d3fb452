// The main frame's trade page.
#include "trade/orderentry/tradepage.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/frame/framestatusbar.h"
#include "trade/connection/tradepageframe.h"

#include "qvtrade/order.h"
#include "common/menu/tradeconfigkeys.h"
#include "kit/xtppropexchange.h"
#include "trade/orderentry/datview.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"

#include <memory>

int GroupKindToServiceMask(int group) {
    switch (group) {
    case 0: case 4: case 5: case 6: return 1;
    case 1: case 2: case 7: return 14;
    case 9: case 10: return 16;
    case 11: return 32;
    case 12: return 64;
    default: return 0;
    }
}

CDatView* ShowTradePage(CWnd* pFrame, int nKind) {
    auto* screens = dynamic_cast<IFramePages*>(pFrame);
    auto* trade = dynamic_cast<ITradePageFrame*>(pFrame);
    auto* bars = dynamic_cast<IFrameBars*>(pFrame);
    if (!screens || !trade || !bars || !pFrame->m_hWnd)
        return nullptr;
    CTradePanes* panes = CTradePanes::Of(pFrame, TRUE);
    if (!panes || panes->GetCount() == 0)
        return nullptr;
    // The current service's layout is read before the page is made: the page
    // takes its shared bar from it.
    CTradePaneContext* pane = panes->Find(-1);
    if (pane && !pane->IsLoaded())
        pane->LoadAppProp();
    if (!screens->HasScreenFrame(kTradePageScreen) && !screens->CreateScreen(kTradePageScreen))
        return nullptr;
    auto* view = dynamic_cast<CDatView*>(trade->GetTradeView());
    if (!view || !view->m_hWnd)
        return nullptr;
    screens->ActivateScreen(kTradePageScreen, TRUE, FALSE);
    if (CWnd* bar = bars->GetStatusBarWnd(); bar && bar->m_hWnd)
        dynamic_cast<IFrameStatusBar*>(bar)->SelectScreen(kTradePageScreen);
    if (nKind < 0 && view->GetCurrentKind() >= kTradeGroupNone && pane && pane->IsLoaded()) {
        // Shown without a group: the layout's start group (InitDoc) when the
        // layout has it, else stock trading.
        DWORD initDoc = kTradeGroupFirstId;
        pane->SetLoading(TRUE);
        PX_DWord(pane, szTcInitDoc, initDoc, kTradeGroupFirstId);
        nKind = CTradeGroupDoc::Load(pane, initDoc) ? static_cast<int>(initDoc) - kTradeGroupFirstId : 0;
    }
    if (nKind >= 0 && nKind < kTradeGroupNone && nKind != view->GetCurrentKind())
        view->SwitchGroup(nKind);
    return view;
}

LRESULT HandleTradeJump(CWnd* pFrame, WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
    const int kind = static_cast<short>(LOWORD(wParam));
    CDatView* view = ShowTradePage(pFrame, kind);
    if (!view)
        return 0;
    view->JumpToView(wParam, reinterpret_cast<LPARAM>(order.release()));
    return 1;
}
