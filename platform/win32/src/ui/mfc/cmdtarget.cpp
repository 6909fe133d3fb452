// Command targets and command-update objects (run-time classes are in the
// base library, src/base/cobject.cpp).
#include "win32/app.h"
#include "win32/menu.h"
#include "win32/msgmap.h"
#include "win32/wnd.h"

#include <QApplication>
#include <QGuiApplication>

// ----------------------------------------------------------------------------
// Command targets

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The entry with a null pfn is the terminator that AfxFindMessageEntry stops at, and the null
    // base pointer in the map ends the climb in OnCmdMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT message, UINT code, UINT id) {
    for (; e->pfn != nullptr; ++e) {
        // The first match in table order wins. The id range includes both ends, so an entry for
        // 100 to 110 takes 105 and 110. Entries with pRegistered set are skipped here.
        if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID && !e->pRegistered) return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT nMsg = 0;
    UINT code = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI is compared as a whole value, before the split. Other codes may carry a
    // message in the high word: 0x004EFFFE becomes message 0x004E (WM_NOTIFY) with code 0xFFFE,
    // while a plain 0 falls back to WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;
    // Maps are searched from the most derived class towards the base, so a derived entry hides a
    // base entry for the same command.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, nMsg, code, nID);
        if (!e) continue;
        // With pHandlerInfo the call is only a query: it reports the target and entry and runs no
        // handler. DoUpdate relies on this.
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = e;
            return TRUE;
        }
        AFX_MSGCALL call{nMsg, 0, 0, nID, code, pExtra, 0};
        if (code == CN_UPDATE_COMMAND_UI && nMsg == WM_COMMAND) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            // Cleared before the call because the handler may set it to decline the command. The
            // result is then FALSE, though the base maps are not searched any further.
            ui->m_bContinueRouting = FALSE;
            e->pfn(this, call);
            return !ui->m_bContinueRouting;
        }
        return e->pfn(this, call);
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() {
    // Passes 1 where EndWaitCursor passes -1, so the two calls have to be paired. Without an
    // application object they do nothing.
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}

// ----------------------------------------------------------------------------
// Command update

#define BM_SETCHECK_MSG 0x00F1

CCmdUI::CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu) return;  // pop-ups are not enabled by command id
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        if (!bOn && ::GetFocus() == m_pOther->GetSafeHwnd()) {
            // Move the focus off a control being disabled.
            HWND parent = ::GetParent(m_pOther->GetSafeHwnd());
            if (parent) ::SetFocus(parent);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        // A control gets the number itself, so 2 can show the indeterminate state; a menu item
        // knows only checked or unchecked.
        m_pOther->SendMessage(BM_SETCHECK_MSG, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu && !m_pSubMenu) {
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE;
        if (::GetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii)) {
            mii.fType |= MFT_RADIOCHECK;
            // The current type and state are read first so that the other bits survive. The radio
            // type stays on when the mark is cleared.
            mii.fState = bOn ? (mii.fState | MFS_CHECKED) : (mii.fState & ~static_cast<UINT>(MFS_CHECKED));
            ::SetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii);
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // ModifyMenu replaces the item's flags, so the old state is passed back in, without the
        // type bits that would conflict with MF_STRING.
        state &= ~static_cast<UINT>(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        CString cur;
        m_pOther->GetWindowText(cur);
        // Updates run repeatedly, so unchanged text is not set again, which would repaint the
        // control for nothing.
        if (cur != (text ? text : "")) m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and ids that are not commands
    m_bEnableChanged = FALSE;
    BOOL result = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // A handler that called Enable has made the decision, even if it let routing continue.
    // Otherwise the item is enabled exactly when a CN_COMMAND handler can be found.
    if (!result && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL handler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(handler);
    }
    return result;
}
