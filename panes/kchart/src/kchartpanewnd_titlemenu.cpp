// CKChartPaneWnd: the symbol menus of the chart's titles. A right click on
// the main symbol's caption opens the main frame's menu of the symbol with
// adding it to a list; on the compare symbol's caption of the two-symbol
// chart, the compare symbol's menu with choosing another compare symbol.
#include "panes/kchart/kchartpanewnd.h"
#include "common/frame/framebars.h"
#include "common/frame/framesymbolentry.h"

#include "common/base/appwnd.h"
#include "chart/duelchartwnd.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/symbol/symbolcombo.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "panes/quotelist/tradeorderentry.h"

namespace {

constexpr UINT kCmdAddToList = 6118;
constexpr UINT kStrAddToList = 40031;
constexpr UINT kCmdCompareSymbol = 8641;
constexpr UINT kStrCompareSymbol = 43681;

// The menu text of a string whose tip follows a full stop.
CString ItemText(UINT id) {
    CString text = CStrUtil::LoadResourceString(id);
    const int dot = text.Find('.');
    if (dot > 0) text = text.Left(dot);
    return text;
}

// The main frame's symbol boxes stop their pending search and close their
// drop-down lists, so that the menu opens alone.
void CloseFrameSymbolBoxes(IFrameBars* main) {
    if (!main) return;
    for (int i = 0; i < IFrameBars::kToolBarCount; ++i) {
        CXTPToolBar* bar = main->GetToolBar(i);
        auto* combo = bar ? dynamic_cast<CXTPControlComboBox*>(
                                bar->FindControl(xtpControlError, IFrameSymbolEntry::kSymbolComboEnter, FALSE, TRUE))
                          : nullptr;
        if (!combo) continue;
        if (CWnd* edit = combo->GetEditCtrl(); edit && edit->GetSafeHwnd()) edit->KillTimer(CGLNSymbolEdit::kSearchTimer);
        if (combo->GetDroppedState()) combo->ShowDropDown(FALSE);
    }
}

} // namespace

CRect CKChartPaneWnd::TitleSymbolRect(int which) const {
    if (!m_chart || !m_chart->GetSafeHwnd()) return CRect();
    CRect r;
    if (which == kMainTitleSymbol) r = m_chart->GetCaptionRect();
    else if (which == kCompareTitleSymbol) r = m_chart->GetSecondCaptionRect();
    if (r.IsRectEmpty()) return CRect();
    m_chart->ClientToScreen(&r);
    return r;
}

CStockKey* CKChartPaneWnd::TitleSymbolKey(int which) const {
    if (which == kMainTitleSymbol) return m_key;
    if (which != kCompareTitleSymbol) return nullptr;
    auto* duel = dynamic_cast<CDuelChartWnd*>(m_chart);
    return duel && duel->IsTwoSymbols() ? duel->GetSecondKey() : nullptr;
}

int CKChartPaneWnd::TitleSymbolAt(CPoint screen) const {
    for (int which : {kMainTitleSymbol, kCompareTitleSymbol})
        if (TitleSymbolKey(which) && TitleSymbolRect(which).PtInRect(screen)) return which;
    return kNoTitleSymbol;
}

std::unique_ptr<CMenu> CKChartPaneWnd::BuildTitleSymbolMenu(int which) {
    CKChartModeData* data = GetChartModeData();
    CStockKey* key = TitleSymbolKey(which);
    if (!data || !key) return nullptr;
    std::unique_ptr<CMenu> menu(BuildSymbolMenu(key));
    if (!menu) {
        // No menu of the symbol's type (or no main frame): the pane's own
        // items of the symbol stand alone.
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) return nullptr;
    }
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    if (which == kMainTitleSymbol)
        menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
    else
        menu->AppendMenu(MF_STRING, kCmdCompareSymbol, ItemText(kStrCompareSymbol));
    AppendSymbolCmdMenuItem(menu.get());
    if (WantsCompanionItems(key)) AppendCompanionMenuItems(menu.get());
    CListID list = data->GetWatchListID();
    SetCurrentSymbol(key, list.IsEmpty() ? nullptr : &list, CString());
    TrimMenuForSimpleMode(menu.get());
    return menu;
}

BOOL CKChartPaneWnd::ShowTitleSymbolMenu(int which) {
    std::unique_ptr<CMenu> menu = BuildTitleSymbolMenu(which);
    if (!menu) return FALSE;
    CStockKey* key = TitleSymbolKey(which);
    const CRect caption = TitleSymbolRect(which);
    // The compare symbol may change with the choice: its code is taken now.
    CStockKey chosenKey;
    if (key) chosenKey.Setup(key->GetID());
    CWnd* main = GetMainFrame();
    CWnd* owner = main ? main : this;
    HWND self = m_hWnd;
    if (which == kMainTitleSymbol) {
        CloseFrameSymbolBoxes(dynamic_cast<IFrameBars*>(main));
        m_titleMenuOpen = TRUE;
    }
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, caption.left, caption.bottom, owner);
    if (!::IsWindow(self)) return TRUE;
    m_titleMenuOpen = FALSE;
    menu.reset();
    if (chosen != 0) {
        // The main frame sends the command back to the active pane; without
        // one the pane answers it itself.
        if (!main || !DispatchSymbolCommand(chosen, &chosenKey)) SendMessage(WM_COMMAND, chosen, 0);
    }
    // The symbol menu's buy and sell go with it.
    ITradeOrderEntry::DropMenuContexts();
    return TRUE;
}
