// The frame manager's own command bars: the menu bar "QVC Menu" (menu 2000)
// whose first pop-up is the system menu at the tray icon, the controls the
// frame manager makes for the command bars (the installed applications'
// pop-up, the volume multiplier gallery), the help entries of the installed
// applications, and the commands that run an application or its help.
#include "app/framemgr/framemgr.h"

#include "app/mainframe/qvbarsmgr.h"
#include "app/mainframe/mainframe.h"
#include "common/base/appwnd.h"
#include "common/controls/barcontrols.h"
#include "info/installedapps.h"
#include "app/managers/qvcmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/wnddc.h"
#include "win32/menu.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both the menu bar and each reload of the tray pop-up start from this one menu resource, whose
// first submenu must stay the system menu.
constexpr UINT kMenuFrameMgr = 2000;
constexpr DWORD kMenuBarFlag = 0x400;
constexpr UINT kStrRunFailed = 37171;
constexpr UINT kStrMultiplierFirst = 7003;
constexpr const char* kHelpFile = "Tarvel2005.chm";

} // namespace

// Needs the frame's window to exist. The order matters: the command bars come first, then the
// theme with its font, and the menu last, so that the menu is built under the finished theme. A
// FALSE after the first step leaves what was already set up in place.
BOOL CFrameMgr::CreateCommandBars() {
    if (!m_hWnd) return FALSE;
    if (!InitCommandBars(RUNTIME_CLASS(CQVBarsMgr))) return FALSE;
    CXTPCommandBars* bars = GetCommandBars();
    // The program's theme, on these command bars alone (the main frames keep
    // the kit's theme); its regular font is the edition's face at 9 points.
    auto* theme = new CQVFrameMgrTheme;
    bars->SetPaintManager(theme);
    LOGFONT lf{};
    CFont regular;
    if (CreateDefaultUIFont(&regular)) regular.GetLogFont(&lf);
    // Charset and weight are forced whatever the UI font says. If that font could not be made, the
    // rest of the structure stays zero and GDI picks the face and height.
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    theme->SetCommandBarsFontIndirect(&lf);
    CXTPMenuBar* menu = bars->SetMenu("QVC Menu", kMenuFrameMgr);
    if (!menu) return FALSE;
    menu->SetFlags(kMenuBarFlag);
    return TRUE;
}

// Looks the bar up afresh through the menu bar's first control. A missing menu bar, an empty one
// or a first control that is no pop-up all end in null, which callers must check.
CXTPPopupBar* CFrameMgr::GetTrayPopupBar() const {
    CXTPCommandBars* bars = GetCommandBars();
    CXTPMenuBar* menu = bars ? bars->GetMenuBar() : nullptr;
    CXTPControl* first = menu && menu->GetControlCount() > 0 ? menu->GetControl(0) : nullptr;
    auto* popup = dynamic_cast<CXTPControlPopup*>(first);
    return popup ? dynamic_cast<CXTPPopupBar*>(popup->GetCommandBar()) : nullptr;
}

// Rebuilds the pop-up from a fresh copy of the resource, so trade entries merged by an earlier
// call do not pile up. The merge changes only this temporary menu and so has to come before the
// bar loads it; the submenu belongs to "source" and is gone on return.
BOOL CFrameMgr::ReloadTrayPopupBar() {
    CXTPPopupBar* bar = GetTrayPopupBar();
    if (!bar) return FALSE;
    CMenu source;
    if (!source.LoadMenu(kMenuFrameMgr)) return FALSE;
    CMenu* system = source.GetSubMenu(0);
    if (!system) return FALSE;
    MergeTradeMenuIntoTray(*system);
    return bar->LoadMenu(system, TRUE);
}

// Uses the general help entry as a placeholder: its caption, icon and group mark pass to one entry
// per application, then it is removed. A second call on the same bar finds no placeholder and
// changes nothing. With a null or empty table the placeholder still goes and nothing takes its
// place.
void CFrameMgr::AddInstalledAppHelp(CXTPPopupBar* bar, const CInstalledAppTable* apps) {
    if (!bar) return;
    CXTPControls* controls = bar->GetControls();
    CXTPControl* help = controls->FindControl(xtpControlButton, static_cast<int>(kCmdHelpFile), TRUE, FALSE);
    if (!help) return;
    const CString caption = help->GetCaption();
    const int icon = help->GetIconId();
    const BOOL group = help->GetBeginGroup();
    BOOL first = TRUE;
    if (apps)
        for (CInstalledApp* app : apps->InOrder()) {
            // The help id is the application's command less 100, so 1903 gives 1803;
            // OnInstalledAppHelp adds the 100 back. The position is asked for again on each pass
            // because every insertion pushes the placeholder down: at index 5 the first entry
            // takes 5, the next 6, which keeps the table's order.
            CXTPControl* entry =
                controls->Add(xtpControlButton, app->m_nCommandId - 100, nullptr, controls->IndexOf(help));
            CString text;
            text.Format("%s %s", caption.GetString(), app->m_strName.GetString());
            entry->SetCaption(text);
            entry->SetIconId(icon);
            // Only the first entry inherits the separator, otherwise a line would split the
            // applications from each other.
            if (first && group) entry->SetBeginGroup(TRUE);
            first = FALSE;
        }
    controls->Remove(help);
}

// Lists only applications whose m_nExeCheck is not zero, the same test that enables their commands
// in OnUpdateRunInstalledApp; keep the two alike.
CXTPControl* CFrameMgr::MakeInstalledAppsPopup(CXTPCommandBars* bars, const CInstalledAppTable* apps,
                                               const CString& caption) {
    CXTPControlPopup* control = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
    if (apps)
        for (CInstalledApp* app : apps->InOrder())
            if (app->m_nExeCheck != 0)
                popup->GetControls()->Add(xtpControlButton, app->m_nCommandId)->SetCaption(app->m_strName);
    popup->SetTitle(CXTPPaintManager::StripMnemonics(caption.GetString()));
    control->SetCommandBar(popup);
    // Drops the creator's reference once the control holds the bar; released before SetCommandBar,
    // the pop-up would be destroyed too early.
    popup->InternalRelease();
    control->SetCaption(caption);
    control->SetTag(CQVFrameMgrTheme::kFramedPopupTag);
    return control;
}

CXTPControl* CFrameMgr::MakeMultiplierGallery(CXTPCommandBars* bars, const CString& caption, CFont* font) {
    // The width w fits the caption: at least 111 pixels.
    int textWidth = 0;
    {
        // The inner block gives the screen DC back as soon as the text is measured, and the
        // caller's font is selected out before that. Without a font the DC's default one is
        // measured.
        CWindowDC dc(nullptr);
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        textWidth = dc.GetTextExtent(CXTPPaintManager::StripMnemonics(caption.GetString())).cx;
        if (old) dc.SelectObject(old);
    }
    const CXTPPaintManager* pm = XTPPaintManager();
    const int margins = pm ? 2 * pm->m_nPopupBarTextPadding : 16;
    // With margins of 16, a caption of 60 pixels needs 100 and gets 111, while one of 90 gets 130.
    const int w = std::max(111, textWidth + 24 + margins);
    auto* gallery = new CXTPControlGallery;
    // The scroll bar's width is added on top of w, so that three items of w / 3 still fit beside
    // it: 3 * 37 = 111.
    gallery->SetControlSize(CSize(w + ::GetSystemMetrics(SM_CXVSCROLL), 125));
    CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(bars, kGalleryItems);
    items->SetItemSize(CSize(w / 3, 24));
    // Item 1 takes its text from the resources and a full row to itself, above the label.
    CXTPControlGalleryItem* reset =
        items->AddItem(new CQVGalleryItem(1, CStrUtil::LoadResourceString(kStrMultiplierFirst)));
    reset->SetSize(CSize(w, 24));
    items->AddLabel(CXTPPaintManager::StripMnemonics(caption.GetString()));
    // The nine items fill three rows of three. Each id equals the number shown, so the chosen id
    // can be used as the multiplier directly.
    for (int i = 2; i <= 10; ++i) {
        CString text;
        text.Format("%d", i);
        items->AddItem(new CQVGalleryItem(i, text));
    }
    gallery->SetItems(items);
    items->InternalRelease();
    // Choosing an item executes the gallery as the command of its items.
    gallery->SetID(kGalleryItems);
    gallery->SetCaption(caption);
    return gallery;
}

LRESULT CFrameMgr::OnInitCommandsPopup(WPARAM, LPARAM lParam) {
    AddInstalledAppHelp(reinterpret_cast<CXTPPopupBar*>(lParam), m_pInstalledApps.get());
    return 0;
}

// Returns 1 when it has put a control of its own into pControl, and 0 to leave the creation to the
// kit. Requests without a command bar fall back to the frame manager's own bars.
LRESULT CFrameMgr::OnCreateControl(WPARAM, LPARAM lParam) {
    auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    if (!cc) return 0;
    CXTPCommandBars* bars = cc->pCommandBar ? cc->pCommandBar->GetCommandBars() : GetCommandBars();
    if (cc->nID == static_cast<int>(kCmdInstalledApps)) {
        cc->pControl = MakeInstalledAppsPopup(bars, m_pInstalledApps.get(), cc->strCaption);
        return 1;
    }
    if (cc->nID == static_cast<int>(kCmdMultiplierGallery)) {
        // The caption is measured in the regular font of the bar's own theme, as the gallery's
        // width depends on it.
        CXTPPaintManager* pm = cc->pCommandBar ? cc->pCommandBar->GetPaintManager() : XTPPaintManager();
        cc->pControl = MakeMultiplierGallery(bars, cc->strCaption, pm ? pm->GetRegularFont() : nullptr);
        return 1;
    }
    return 0;
}

LRESULT CFrameMgr::OnAfterCreateControl(WPARAM, LPARAM lParam) {
    auto* cc = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    // Both bounds are exclusive: ids 2002 to 3499 lose their caption, 2001 and 3500 keep theirs.
    if (cc && cc->nID > 2001 && cc->nID < 3500 && cc->pControl) cc->pControl->SetCaption("");
    return 0;
}

LRESULT CFrameMgr::OnUninitCommandsPopup(WPARAM, LPARAM) { return 0; }

// ---- installed applications and the help file (1800-1809, 1900-1909, 1934) ----

void CFrameMgr::OnRunInstalledApp(UINT nID) {
    CInstalledApp* app = m_pInstalledApps ? m_pInstalledApps->Find(nID) : nullptr;
    if (app && app->Run(""))
        return;
    CString text;
    // The resource string is itself the format, so a translation must keep exactly one string
    // placeholder. An id that matches no application gives an empty name.
    text.Format(CStrUtil::LoadResourceString(kStrRunFailed).GetString(), app ? app->m_strName.GetString() : "");
    ShowTopMostMessage(text, 0);
}

void CFrameMgr::OnUpdateRunInstalledApp(CCmdUI* pCmdUI) {
    CInstalledApp* app = m_pInstalledApps ? m_pInstalledApps->Find(pCmdUI->m_nID) : nullptr;
    pCmdUI->Enable(app && app->m_nExeCheck != 0);
}

void CFrameMgr::OnInstalledAppHelp(UINT nID) {
    // Undoes the offset from AddInstalledAppHelp: 1803 looks up 1903. An unknown application, or
    // one whose help does not open, falls through to the general help file, which is why these
    // entries are always enabled.
    CInstalledApp* app = m_pInstalledApps ? m_pInstalledApps->Find(nID + 100) : nullptr;
    if (app && app->OpenHelp(""))
        return;
    OnHelpFile();
}

void CFrameMgr::OnUpdateInstalledAppHelp(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CFrameMgr::OnHelpFile() { QVSWinExec(GetQvAppId(), kHelpFile, ""); }

void CFrameMgr::OnUpdateHelpFile(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPrimaryConnected()); }

// The gallery's choice is read by whoever tracked it; it is always offered.
void CFrameMgr::OnUpdateMultiplierGallery(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
