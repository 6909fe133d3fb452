// The main frame's colour preset commands.
#include "app/mainframe/mainframe.h"

#include "common/colorset.h"

void CMainFrame::OnColorPreset(UINT nID)
{
    if (nID < kCmdColorPresetFirst || nID > kCmdColorPresetLast)
        return;
    m_colorPreset = static_cast<int>(nID - kCmdColorPresetFirst);
    if (m_colorSet) {
        // The scheme shows preset 0 for the numbers it has no colours of;
        // the style number stays the one chosen.
        m_colorSet->SelectPreset(m_colorPreset);
        m_colorSet->SetPreset(m_colorPreset);
    }
    SendMessageToDescendants(kMsgColorsChanged, 0, 0, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void CMainFrame::OnUpdateColorPreset(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pCmdUI->m_nID == kCmdColorPresetFirst + static_cast<UINT>(m_colorPreset));
}
