// CMainFrame: command bars, menus and menu bar, tool bars, custom tool bars,
// the status bar and the keyboard shortcuts.
#include "app/mainframe/mainframe.h"
#include "app/mainframe/qvbarsmgr.h"

#include "common/frame/framemgrservices.h"
#include "common/controls/qvthemes.h"

#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "common/menu/menuitemdata.h"
#include "common/menu/modulemap.h"
#include "app/mainframe/screentabs.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/controls/qvtoolbar.h"
#include "common/controls/toolbarcustomize.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsdefs.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/afxext.h"

#include "common/menu/menuconfig_text.h"
#include "info/htmlviewwnd.h"
#include "pages/view/qvview.h"

#include <cstdlib>
#include <mutex>

namespace {

constexpr UINT kStrIdleMessage = 43784;
constexpr int kIdlePeriodSeconds = 300;
constexpr UINT kMainMenuResource = 2;   // the menu bar
constexpr const char* kMenuBarTitle = "SORVIK Menu";
constexpr UINT kCmdShowMenuBar = 6225;   // the menu bar in place of the easy bar
constexpr UINT kCmdShowEasyBar = 6226;   // the easy bar in place of the menu bar
constexpr UINT kCmdDataRefresh = 1932;   // the frame manager's data refresh
constexpr UINT kEasyBarId = 7010;
constexpr int kTimeSectionTool = 20;        // the drawing tool of the time-section window
constexpr UINT kCmdIdentityCheck = 6274;   // the identity check of the trade login
constexpr UINT kStrQueryMenu = 47451;
constexpr UINT kStrExtraScreen = 47601;
constexpr int kSalesMapId = 1500;
constexpr UINT kCmdReportFirst = 6275;   // 6275-6281: the account reports of modules 8-14
constexpr int kReportFirstModule = 8;
constexpr int kReportLastModule = 14;
constexpr UINT kAccelDefault = 15;
constexpr UINT kAccelViewsFirst = 16;

// The frame's tool bars by index: title string and tool-bar resource (one id).
struct ToolBarSpec {
    int index;
    UINT resource;
    XTPBarPosition position;
    DWORD docking;   // 0: the kit's default
    BOOL visible;
    CRuntimeClass* cls;   // the tool bar's class
};

const ToolBarSpec kMainBars[] = {
    {0, 6993, xtpBarTop, 0, TRUE, RUNTIME_CLASS(CQVToolBar)},
    {1, 6994, xtpBarTop, 0, TRUE, RUNTIME_CLASS(CQVToolBar)},
    {2, 6995, xtpBarTop, 0, TRUE, RUNTIME_CLASS(CQVToolBar)},
    {5, 7000, xtpBarFloating, 0x10, FALSE, RUNTIME_CLASS(CQVToolBar)},
    {6, 6992, xtpBarTop, 0, TRUE, RUNTIME_CLASS(CQVToolBar)},
};
const ToolBarSpec kOtherBars[] = {
    {7, 6999, xtpBarTop, 0x60, TRUE, RUNTIME_CLASS(CFullScreenToolBar)},
    {8, 7010, xtpBarTop, 0x60, TRUE, RUNTIME_CLASS(CWendoToolBar)},
    {9, 7001, xtpBarTop, 0x60, TRUE, RUNTIME_CLASS(CMatchReportToolBar)},
    {10, 7011, xtpBarTop, 0x60, FALSE, RUNTIME_CLASS(CHtmlToolBar)},
};

// Command ids of the frame's tool-bar resources. The menu buttons 5031-5039
// carry the nine top menus; the other bars are filled by the commands of the
// parts that own them.
// The easy bar ends with the switch to the full menu bar.
BOOL FrameToolBarResource(UINT id, XTP_TOOLBAR_RESOURCE& resource) {
    static const UINT kMenuButtons[] = {5031, 5032, 5033, 5034, 5035, 5036, 5037, 5038, 5039};
    resource = XTP_TOOLBAR_RESOURCE{};
    switch (id) {
    case 6999: resource.commands.assign(std::begin(kMenuButtons), std::end(kMenuButtons)); return TRUE;
    case 7010:
        // Then the searching symbol box with its buttons, the symbol-list
        // selector and the pane-type box.
        resource.commands.assign(std::begin(kMenuButtons), std::end(kMenuButtons));
        resource.commands.push_back(0);
        resource.commands.push_back(kCmdShowMenuBar);
        resource.commands.push_back(kCmdIdentityCheck);
        for (UINT group : {5011u, 5001u, 5021u}) {
            resource.commands.push_back(0);
            resource.commands.push_back(group);
        }
        return TRUE;
    case 6993:
        // The symbol-list selector and the pane-type box.
        resource.commands = {5001, 0, 5021};
        return TRUE;
    case 7000:
        // The quick symbol bar: the symbol box and its buttons.
        resource.commands = {5011};
        return TRUE;
    case 6992:
    case 6994:
        // The drawing-tool groups: lines, Fibonacci and analysis lines, marks.
        resource.commands = {6227, 6228, 6229};
        return TRUE;
    case 7001:
        // The fill-report bar: the symbol box (its report buttons and trade
        // views come with the bar's own controls).
        resource.commands = {5011};
        return TRUE;
    case 1014:
    case 1015:
    case 1016:
        // The trade group bar's images (normal, hot, checked) of groups 500-514.
        resource.nIDBitmap = id;
        resource.szButton = CSize(16, 16);
        for (UINT group = 500; group <= 514; ++group) resource.commands.push_back(group);
        return TRUE;
    case 6995:
    case 6997:
    case 6998:
    case 7011: return TRUE;
    default: return FALSE;
    }
}

// The items of the account-query pop-up: each entry of the chosen group names
// a further group by its address's query, and each entry of that one with
// an address is a report of module 8-14 (command 6275-6281). A module outside
// that range ends the filling.
void FillQueryMenu(CXTPControls* items, CMenuConfig* config, int groupId) {
    CModuleMap* map = config ? config->GetUrlMap(kSalesMapId) : nullptr;
    CModuleGroup group;
    if (!map || !map->GetGroup(groupId, group)) return;
    for (const CModuleItem& entry : group.m_items) {
        if (entry.m_strUrl.IsEmpty()) continue;
        CString address, query;
        menutext::SplitUrl(entry.m_strUrl, address, query);
        CModuleGroup reports;
        if (!map->GetGroup(std::atoi(query.GetString()), reports)) continue;
        for (const CModuleItem& report : reports.m_items) {
            if (report.m_strUrl.IsEmpty()) continue;
            CString module, rest;
            menutext::SplitUrl(report.m_strUrl, module, rest);
            const int number = std::atoi(module.GetString());
            if (number < kReportFirstModule || number > kReportLastModule) return;
            CString caption = report.m_strName;
            caption.Replace("&", "&&");
            if (CXTPControl* item =
                    items->Add(xtpControlButton, static_cast<int>(kCmdReportFirst) + number - kReportFirstModule))
                item->SetCaption(caption);
        }
    }
}

} // namespace

BOOL CMainFrame::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
    if (!SetupCommandBars()) return FALSE;
    if (!CreateStatusBar()) return FALSE;
    // The commands that may go on the custom tool bars (built once).
    GetCommandCatalogIds();
    // The trade panes, the side pane and the help pane are made by OnCreate
    // once the docking bars stand.
    if (!InitMenus()) return FALSE;
    if (!CreateMenuBar()) return FALSE;
    if (!CreateToolBars()) return FALSE;
    if (!CreateBookmarkBar()) return FALSE;
    if (!InitSymbolBox()) {
        CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame::InitSymbolEditComboBox() fail!");
        return FALSE;
    }
    return TRUE;
}

BOOL CMainFrame::CreateCommandBarsManager(CRuntimeClass* pClass) {
    if (!CXTPMDIFrameWnd::InitCommandBars(pClass)) return FALSE;
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return FALSE;
    bars->SetSite(this);
    bars->EnableDocking();
    return TRUE;
}

BOOL CMainFrame::SetupCommandBars() {
    static std::once_flag loader;
    std::call_once(loader, [] { XTPSetToolBarResourceLoader(FrameToolBarResource); });
    // The program's command bars: its own right-click menu of the tool bars.
    if (!CreateCommandBarsManager(RUNTIME_CLASS(CQVBarsMgr))) return FALSE;
    CXTPCommandBars* bars = GetCommandBars();
    // The main frames' own look of their tool-bar buttons.
    bars->SetPaintManager(new CQVMainFrameTheme);
    if (CXTPToolTipContext* tips = bars->GetToolTipContext()) {
        tips->SetStyle(static_cast<XTPToolTipStyle>(5));
        tips->ShowTitleAndDescription(FALSE, 1);
        tips->ShowImage(FALSE, 0);
        tips->SetMargin(CRect(2, 2, 2, 2));
        tips->SetMaxTipWidth(240);
        if (CXTPPaintManager* paint = bars->GetPaintManager()) tips->SetFont(paint->GetRegularFont());
    }
    CXTPCommandBarsOptions* options = bars->GetCommandBarsOptions();
    options->ShowKeyboardCues(static_cast<XTPKeyboardCuesShow>(2));
    LoadAccelerators();
    options->bAlwaysShowFullMenus = TRUE;
    options->bShowPopupBarToolTips = TRUE;
    options->bToolBarAccelTips = TRUE;
    options->bShowExpandButtonAlways = FALSE;
    options->bLargeIcons = FALSE;
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar() {
    if (!m_statusBar) m_statusBar = new CMainStatusBar;
    if (!m_statusBar->Create(this, 3, 0x50008200, kStatusBarId)) return FALSE;
    if (CXTPCommandBars* bars = GetCommandBars()) {
        if (CXTPPaintManager* paint = bars->GetPaintManager()) m_statusBar->SetFont(paint->GetRegularFont());
        m_statusBar->SetDrawDisabledText(TRUE);
        m_statusBar->SetCommandBars(bars);
        m_statusBar->SendMessage(SB_SETMINHEIGHT, 22, 0);
    }
    m_statusBar->SetIdlePeriod(kIdlePeriodSeconds);
    m_statusBar->SetIdleMessageId(kStrIdleMessage);
    // The connection states as the managers know them now; later changes are
    // reported by the managers.
    m_statusBar->SetConnectionState(IsPrimaryConnected() ? 4 : 0);
    // No trade connection is made by the frame: the trade indicator starts off.
    m_statusBar->SetTradeState(2);
    return TRUE;
}

BOOL CMainFrame::InitMenus() {
    // A new frame reads the menu configuration again (a frame made later
    // than the frame manager sees the document as it is now); when it cannot
    // be read the last contents stand.
    if (CMenuConfig* config = GetMenuConfig()) config->Load();
    if (!m_menuBuilder) m_menuBuilder = new CMenuBuilder();
    m_menuBuilder->InitTables();
    // The favourites table starts empty: the list is read again, from the
    // present user's folder, which the watcher watches from the first paint
    // on (OnAfterFirstPaint) or from the menu's first opening.
    m_bFavouritesLoaded.store(false);
    return TRUE;
}

BOOL CMainFrame::CreateMenuBar() {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars || !m_menuBuilder) return FALSE;
    // Menu resource 2 is the whole bar: its items 6450-6458 become the pop-ups
    // of the configured top menus while the bar is loaded (OnCreateControl).
    CXTPMenuBar* menuBar = bars->GetMenuBar();
    if (menuBar) {
        if (menuBar->IsTrackingMode()) menuBar->SetTrackingMode(FALSE);
        menuBar = bars->SetMenu(kMenuBarTitle, kMainMenuResource);
    } else {
        menuBar = bars->SetMenu(kMenuBarTitle, kMainMenuResource);
    }
    if (!menuBar) return FALSE;
    AdjustMenuBar(menuBar);
    menuBar->EnableDocking(xtpFlagStretched);
    menuBar->SetFlags(xtpFlagSmartLayout | xtpFlagHideMinimizeBox | xtpFlagHideMaximizeBox | xtpFlagHideMDIButtons, 0);
    // Fixed in its row: no style bits of the kit, no remembered width, no
    // customising.
    menuBar->m_dwStyle &= ~(0xFFFFu | (1u << 22));
    menuBar->m_nMRUWidth = 0;
    menuBar->m_bCustomizable = FALSE;
    m_bFavouritesLoaded.store(false);
    const BOOL built = m_menuBuilder->RebuildMenus(bars);
    AdjustMenuBarControls();
    return built;
}

void CMainFrame::AdjustMenuBar(CXTPCommandBar* pMenuBar) {
    CXTPControls* controls = pMenuBar ? pMenuBar->GetControls() : nullptr;
    if (!controls) return;
    // The places of the top menus take the configured names; a place without
    // a configured menu goes.
    CMenuConfig* config = GetMenuConfig();
    for (int i = 0; i < kTopMenuCount; ++i) {
        CXTPControl* control = controls->FindControl(static_cast<int>(CMenuBuilder::kMenuBarFirstId + i));
        if (!control) continue;
        const CTopMenuData* node = config && i < config->GetTopMenuCount() ? config->GetTopMenu(i) : nullptr;
        CString caption;
        if (node && (!node->GetText(caption) || caption.IsEmpty())) caption = node->GetName();
        if (!node || caption.IsEmpty()) {
            controls->Remove(control);
            continue;
        }
        control->SetCaption(caption);
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(control))
            if (CXTPCommandBar* bar = popup->GetCommandBar()) bar->SetTitle(caption);
    }
    AdjustMenuBarForQuery(controls);
    AdjustMenuBarForAccount(controls);
    ApplyMenuVisibility(pMenuBar);
}

BOOL CMainFrame::WantsQueryMenu() {
    const ConnectState state = QVSGetConnState();
    return (state == 2 || state == 3) && GetAccountQueryKind() != 0;
}

void CMainFrame::AdjustMenuBarForQuery(CXTPControls* controls) {
    // With a connection, an account-query service puts its pop-up on the bar
    // and the extra screens' controls go; without a service it is the other
    // way round. The walk ends at the account-query control.
    const ConnectState state = QVSGetConnState();
    const bool connected = state == 2 || state == 3;
    const bool query = GetAccountQueryKind() != 0;
    const CString extraScreen = CStrUtil::LoadResourceString(kStrExtraScreen);
    for (int i = 0; i < controls->GetCount();) {
        CXTPControl* control = controls->GetAt(i);
        if (control->GetID() == static_cast<int>(kQueryMenuControl)) {
            if (!connected || !query) {
                controls->Remove(control);
                return;
            }
            CXTPCommandBars* bars = GetCommandBars();
            CXTPPopupBar* popupBar = bars ? CXTPPopupBar::CreatePopupBar(bars) : nullptr;
            if (!popupBar) return;
            const CString title = CStrUtil::LoadResourceString(kStrQueryMenu);
            popupBar->SetTitle(title);
            FillQueryMenu(popupBar->GetControls(), GetMenuConfig(), GetReportMapId());
            auto* popup = new CXTPControlPopup;
            popup->SetControlType(xtpControlPopup);
            popup->SetCommandBar(popupBar);
            popupBar->InternalRelease();
            controls->Remove(control);
            controls->Add(popup, static_cast<int>(kQueryMenuControl), nullptr, i);
            popup->SetCaption(title);
            return;
        }
        if (!extraScreen.IsEmpty() && control->GetCaption().Find(extraScreen) >= 0 && !(connected && !query)) {
            controls->Remove(control);
            continue;
        }
        ++i;
    }
}

LRESULT CMainFrame::OnCreateControl(WPARAM, LPARAM lParam) {
    auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    if (cc && cc->bToolBar) {
        // The program's bars make their groups and styles first.
        if (auto* bar = dynamic_cast<CQVToolBar*>(cc->pCommandBar); bar && bar->OnCreateControl(cc) && !cc->pControl &&
            GetCommandCatalogKind(static_cast<UINT>(cc->nID)) != 1)
            return 1;
        // The drawing-tool group buttons.
        if (CXTPControl* group = CreateToolGroupButton(*cc)) {
            cc->pControl = group;
            return 1;
        }
        if (cc->nID == 6150) {
            cc->pControl = CreateModeListControl(*cc);
            return cc->pControl ? 1 : 0;
        }
        // Buttons whose pop-ups fill when they open.
        if (const int type = GetToolBarPopupType(cc->nID); type != xtpControlError) {
            cc->controlType = static_cast<XTPControlType>(type);
            return 1;
        }
        return 0;
    }
    if (!cc) return 0;
    if (cc->nID == 6150 || cc->nID == 5071) {
        cc->pControl = cc->nID == 6150 ? CreateModeListControl(*cc) : CreateBusyAnimationControl();
        return cc->pControl ? 1 : 0;
    }
    if (cc->nID == 6799) return CreateTradeMenuControl(cc) ? 1 : 0;
    if (cc->nID >= 6911 && cc->nID <= 6913) return CreateTradeSubMenuControl(cc) ? 1 : 0;
    if (cc->nID < static_cast<int>(CMenuBuilder::kMenuBarFirstId) || cc->nID > static_cast<int>(CMenuBuilder::kMenuBarLastId))
        return 0;
    // A place of a top menu: a plain pop-up with the item's caption and the
    // top menu (as built now; the menu builder attaches it again on every
    // rebuild).
    auto* popup = new CXTPControlPopup;
    popup->SetControlType(xtpControlPopup);
    popup->SetID(cc->nID);
    popup->SetCaption(cc->strCaption.GetString());
    popup->SetCommandBar(GetTopMenu(cc->nID - static_cast<int>(CMenuBuilder::kMenuBarFirstId)));
    if (CXTPCommandBar* bar = popup->GetCommandBar())
        bar->SetTitle(CXTPPaintManager::StripMnemonics(cc->strCaption.GetString()));
    cc->pControl = popup;
    return 1;
}

void CMainFrame::OnShowMenuBar() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPToolBar* easy = m_toolBars[kEasyBar];
    if (!bars || !easy || !bars->GetMenuBar()) return;
    easy->SetVisible(FALSE);
    bars->GetMenuBar()->SetVisible(TRUE);
    RecalcLayout();
}

void CMainFrame::OnUpdateShowMenuBar(CCmdUI* pCmdUI) {
    CXTPToolBar* easy = m_toolBars[kEasyBar];
    pCmdUI->Enable(easy != nullptr);
    pCmdUI->SetCheck(!easy || !easy->IsVisible());
}

void CMainFrame::OnShowEasyBar() {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPToolBar* easy = m_toolBars[kEasyBar];
    if (!bars || !easy) return;
    easy->SetVisible(TRUE);
    if (CXTPMenuBar* menuBar = bars->GetMenuBar()) menuBar->SetVisible(FALSE);
    RecalcLayout();
}

void CMainFrame::OnUpdateShowEasyBar(CCmdUI* pCmdUI) {
    CXTPToolBar* easy = m_toolBars[kEasyBar];
    pCmdUI->Enable(easy != nullptr);
    pCmdUI->SetCheck(easy && easy->IsVisible());
}

int CMainFrame::ToolBarOfToggle(UINT nID) {
    switch (nID) {
    case 6211:
    case 6214: return 0;
    case 6212: return 1;
    case 6213: return 2;
    case 6215: return kCustomBar0;
    case 6216: return kCustomBar1;
    case 6222: return kLeftBar;
    default: return -1;
    }
}

void CMainFrame::OnToggleToolBar(UINT nID) {
    CXTPToolBar* bar = GetToolBar(ToolBarOfToggle(nID));
    if (!bar) return;
    bar->SetVisible(!bar->IsVisible());
    RecalcLayout();
}

void CMainFrame::OnUpdateToggleToolBar(CCmdUI* pCmdUI) {
    CXTPToolBar* bar = GetToolBar(ToolBarOfToggle(pCmdUI->m_nID));
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}

void CMainFrame::OnDataRefresh() {
    if (CWnd* mgr = GetFrameMgrWindow()) mgr->SendMessage(WM_COMMAND, kCmdDataRefresh, 0);
}

static CXTPToolBar* AddToolBar(CXTPCommandBars* bars, CXTPToolBar*& slot, UINT resource, XTPBarPosition position,
                               CRuntimeClass* cls) {
    if (slot) {
        bars->Remove(slot);
        slot = nullptr;
    }
    CXTPToolBar* bar = bars->Add(CStrUtil::LoadResourceString(resource), position, cls);
    if (!bar) return nullptr;
    bar->SetBarID(resource);
    if (!bar->LoadToolBar(resource, FALSE)) {
        bars->Remove(bar);
        return nullptr;
    }
    if (auto* qv = dynamic_cast<CQVToolBar*>(bar)) qv->FinishControls();
    slot = bar;
    return bar;
}

BOOL CMainFrame::CreateToolBars() {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return FALSE;
    for (const ToolBarSpec& entry : kMainBars) {
        CXTPToolBar* bar = AddToolBar(bars, m_toolBars[entry.index], entry.resource, entry.position, entry.cls);
        if (!bar) return FALSE;
        // A bar of command bars that cannot be customised cannot be either.
        if (!bars->IsCustomizable()) bar->EnableCustomization(FALSE);
        if (entry.docking) bar->EnableDocking(entry.docking);
        bar->SetVisible(entry.visible);
    }
    for (const ToolBarSpec& entry : kOtherBars) {
        CXTPToolBar* bar = AddToolBar(bars, m_toolBars[entry.index], entry.resource, entry.position, entry.cls);
        if (!bar) return FALSE;
        bar->EnableDocking(entry.docking);
        bar->SetVisible(entry.visible);
    }
    // The easy bar and the full-screen bar carry the top menus: one pop-up
    // button per configured top menu.
    CMenuConfig* config = GetMenuConfig();
    for (int index : {static_cast<int>(kEasyBar), static_cast<int>(kFullScreenBar)}) {
        CXTPControls* controls = m_toolBars[index]->GetControls();
        for (int i = 0; i < kTopMenuCount; ++i) {
            CXTPControl* button = controls->FindControl(static_cast<int>(CMenuBuilder::kToolBarFirstId + i));
            if (!button) continue;
            const CTopMenuData* node = config ? config->GetTopMenu(i) : nullptr;
            if (!node) {
                controls->Remove(button);
                continue;
            }
            CString caption;
            if (!node->GetText(caption) || caption.IsEmpty()) caption = node->GetName();
            button = controls->SetControlType(button, xtpControlPopup);
            if (button) {
                button->SetCaption(caption);
                button->SetStyle(xtpButtonCaption);
            }
        }
    }
    if (CXTPControl* full = m_toolBars[kEasyBar]->GetControls()->FindControl(static_cast<int>(kCmdShowMenuBar)))
        full->SetStyle(xtpButtonCaption);
    if (CXTPControl* check = m_toolBars[kEasyBar]->GetControls()->FindControl(static_cast<int>(kCmdIdentityCheck)))
        check->SetStyle(xtpButtonCaption);
    UpdateMultiAccountButton();
    if (m_menuBuilder) {
        m_menuBuilder->AttachMenusToBar(m_toolBars[kEasyBar], CMenuBuilder::kToolBarFirstId, CMenuBuilder::kToolBarLastId);
        m_menuBuilder->AttachMenusToBar(m_toolBars[kFullScreenBar], CMenuBuilder::kToolBarFirstId,
                                        CMenuBuilder::kToolBarLastId);
    }
    m_toolBars[kFullScreenBar]->SetVisible(FALSE);
    LoadCustomBars();
    for (int i = 0; i < 2; ++i)
        if (m_customBars[i].commands.GetSize() > 0 && !BuildCustomToolBar(i, FALSE)) return FALSE;
    return TRUE;
}

BOOL CMainFrame::BuildCustomToolBar(int index, BOOL bSetButtons) {
    CXTPCommandBars* bars = GetCommandBars();
    if ((index != 0 && index != 1) || !bars) return FALSE;
    CustomBar& custom = m_customBars[index];
    CXTPToolBar*& slot = m_toolBars[kCustomBar0 + index];
    if (custom.commands.GetSize() == 0) {
        if (slot) bars->Remove(slot);
        slot = nullptr;
        return TRUE;
    }
    BOOL visible = TRUE;
    if (slot) {
        visible = slot->IsVisible();
    } else {
        const UINT id = 6997 + index;
        slot = bars->Add(CStrUtil::LoadResourceString(id), xtpBarTop, RUNTIME_CLASS(CQVToolBar));
        if (!slot) return FALSE;
        slot->SetBarID(id);
        bSetButtons = TRUE;
    }
    slot->ShowTextBelowIcons(custom.textOption == 2);
    auto* qv = dynamic_cast<CQVToolBar*>(slot);
    if (qv) qv->SetTextStyle(custom.textOption);
    if (bSetButtons && qv) qv->RemoveGroups();
    if (bSetButtons && !slot->SetButtons(custom.commands.GetData(), static_cast<int>(custom.commands.GetSize())))
        return FALSE;
    if (qv) qv->FinishControls();
    slot->SetVisible(visible);
    return TRUE;
}

void CMainFrame::LoadAccelerators() {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars || !bars->GetShortcutManager()) return;
    const UINT id = g_pSysParam && g_pSysParam->GetKeyBoardType() == 1 ? kAccelViewsFirst : kAccelDefault;
    HACCEL table = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    bars->GetShortcutManager()->SetDefaultAccelerator(table);
    bars->GetShortcutManager()->Reset();
    // An HTML page filters the keys it takes anew.
    auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
    if (auto* html = view ? dynamic_cast<CHtmlViewWnd*>(reinterpret_cast<CWnd*>(view->GetChildWnd())) : nullptr;
        html && html->GetSafeHwnd())
        html->ApplyKeyboardFilter();
}

void CMainFrame::OnReloadAccelerators() {
    LoadAccelerators();
    if (m_screenMode == 0) SaveBarLayout();
}

void CMainFrame::ForgetBars() {
    if (m_favouritesWatcher) m_favouritesWatcher->Stop();
    for (CXTPToolBar*& bar : m_toolBars) bar = nullptr;
    m_bookmarkBar = nullptr;
    m_bookmarkBarCommands.clear();
    m_bookmarkMenuCommands.clear();
}

void CMainFrame::HideBar(CControlBar* pBar, int) {
    // Only with the drawing tools' manager is a floating bar hidden here.
    if (!m_toolMgr || !pBar) return;
    // Closing a floating bar (the time-section window above all) ends the
    // time-section tool: it is taken off its pane, no tool stays chosen and
    // the active pane's tool buttons and record say so.
    if (m_toolMgr->GetCurrentToolID() == kTimeSectionTool) {
        if (CToolPaneBase* pane = m_toolMgr->GetToolPane()) m_toolMgr->CancelTool(pane);
        m_toolMgr->SetCurrentTool(0);
        OnPaneToolMessage(kTimeSectionTool, MAKELPARAM(0, 1));
    }
    if (pBar->m_hWnd) ShowControlBar(pBar, FALSE, FALSE);
}

void CMainFrame::ShowBar(CWnd* pBar, BOOL bShow) {
    if (!pBar || !pBar->m_hWnd) return;
    // A drawing in progress (tool 20) ends, the pointer tool is chosen and
    // the tool option bar goes, before the bar changes.
    if (m_toolMgr) {
        if (m_toolMgr->GetCurrentToolID() == 20)
            if (CToolPaneBase* pane = m_toolMgr->GetToolPane()) m_toolMgr->CancelTool(pane);
        m_toolMgr->SetCurrentTool(0);
    }
    HideToolOptionBar(TRUE);
    if (auto* control = dynamic_cast<CControlBar*>(pBar)) ShowControlBar(control, bShow, FALSE);
    else if (auto* tool = dynamic_cast<CXTPToolBar*>(pBar)) tool->SetVisible(bShow);
    else pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CMainFrame::SetPreviewState(BOOL bLeaving) {
    CXTPCommandBars* bars = GetCommandBars();
    if (!bLeaving) {
        // Entering: hide the menu bar, the tool bars and the control bars
        // that show now, and remember them.
        m_previewHiddenToolBars.clear();
        m_previewHiddenControlBars.clear();
        for (int i = 0; bars && i < bars->GetCount(); ++i) {
            CXTPToolBar* bar = bars->GetAt(i);
            if (bar && bar->IsVisible()) {
                m_previewHiddenToolBars.push_back(bar);
                bar->SetVisible(FALSE);
            }
        }
        if (bars && bars->GetMenuBar() && bars->GetMenuBar()->IsVisible()) {
            m_previewHiddenToolBars.push_back(bars->GetMenuBar());
            bars->GetMenuBar()->SetVisible(FALSE);
        }
        for (CControlBar* bar : {m_inspectorBar, m_messageBar, m_htmlBar, m_noticeBar, m_newsBar, m_fillReportBar}) {
            if (bar && bar->m_hWnd && bar->IsWindowVisible()) {
                m_previewHiddenControlBars.push_back(bar);
                ShowControlBar(bar, FALSE, TRUE);
            }
        }
        // The status bar and the docked trade panes give the preview their room too.
        ShowBarsForPreview(FALSE);
    } else {
        for (CXTPToolBar* bar : m_previewHiddenToolBars) bar->SetVisible(TRUE);
        for (CControlBar* bar : m_previewHiddenControlBars)
            if (bar->m_hWnd) ShowControlBar(bar, TRUE, TRUE);
        m_previewHiddenToolBars.clear();
        m_previewHiddenControlBars.clear();
        ShowBarsForPreview(TRUE);
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(2))));
    }
    RecalcLayout();
}

void CMainFrame::SetTradeViewBarState(BOOL bHide) {
    if (CXTPToolBar* bar = m_toolBars[kFillReportBar]) bar->SetVisible(!bHide);
    // The trade-pane buttons make way for a trade view set too (the trade
    // screen keeps its own state of them).
    if (TabKind(m_currentScreen) != 3) ShowTradePaneButtons(bHide);
}

void CMainFrame::RefreshState(int) {
    OnUpdateFrameTitle(TRUE);
    RefreshStatusBar();
}

void CMainFrame::RefreshStatusBar() {
    if (m_statusBar && m_statusBar->m_hWnd) m_statusBar->Invalidate();
}
