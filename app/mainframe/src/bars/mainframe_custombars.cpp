// The main frame's customisation of its two user tool bars.
#include "app/mainframe/mainframe.h"

#include "common/controls/toolbarcustomize.h"
#include "qvcommon/qvcommon.h"
#include "zirevu/dbchecker.h"

void CMainFrame::OnCustomizeToolBars()
{
    // Only with the command bars and commands that may be placed.
    if (!GetCommandBars() || GetCommandCatalogIds().GetSize() == 0)
        return;
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CToolbarCustomizeSheet sheet(this, &GetCommandCatalogIds(), GetCommandBars());
    for (int i = 0; i < 2; ++i) {
        CToolbarCustomizePage* page = sheet.GetCustomizePage(i);
        page->m_ids.RemoveAll();
        page->m_ids.Append(m_customBars[i].commands);
        page->m_nTextStyle = m_customBars[i].textOption;
    }
    if (qvDoModal(&sheet) != IDOK)
        return;
    for (int i = 0; i < 2; ++i) {
        CToolbarCustomizePage* page = sheet.GetCustomizePage(i);
        CustomBar& bar = m_customBars[i];
        BOOL same = page->m_nTextStyle == bar.textOption && page->m_ids.GetSize() == bar.commands.GetSize();
        for (INT_PTR k = 0; same && k < page->m_ids.GetSize(); ++k) same = page->m_ids[k] == bar.commands[k];
        if (same)
            continue;   // the bar stays as it is
        bar.commands.RemoveAll();
        bar.commands.Append(page->m_ids);
        bar.textOption = page->m_nTextStyle;
        BuildCustomToolBar(i, TRUE);
    }
    SaveCustomBars();
    RecalcLayout();
    // The symbol-list bars follow the active pane again.
    RefreshSymbolBars();
}
