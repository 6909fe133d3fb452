// The option T-quote pane's settings command.
#include "panes/option/optionpanewnd.h"

#include "common/base/idlist.h"
#include "kit/xtpcommandbars.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionmodesheet.h"
#include "zirevu/dbchecker.h"

void COptionPaneWnd::OnSettings()
{
    COptionModeData* settings = GetSettings();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // Rotation and repaints hold while the sheet is open.
    m_bModalOpen = TRUE;
    COptionModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    m_bModalOpen = FALSE;
    if (result != IDOK) {
        RefreshAll();
        return;
    }
    const BOOL changed = SettingsChangeThePage(*settings, sheet.GetRecord());
    ApplyModeData(&sheet.GetRecord());
    // The grids start again at their first column, the panel shows the
    // first rows' contracts of the new arrangement.
    for (COptionQuoteGridWnd* grid : {&m_gridCall, &m_gridPut})
        grid->ResetScroll();
    settings->SetFirstCol(0);
    PassShowTypeToContractWnd();
    SendContractsToQuotePanel(TRUE, TRUE);
    Layout();
    RefreshAll();
    // Only a change of what the page shows marks it for saving.
    if (changed)
        SetPageModified(2, TRUE, 0);
}

BOOL COptionPaneWnd::SettingsChangeThePage(const COptionModeData& before, const COptionModeData& after)
{
    const BOOL ascendingBefore = before.m_priceSortType != 2;
    const BOOL ascendingAfter = after.m_priceSortType != 2;
    const BOOL arbitrageBefore = before.m_showArbitrage && before.m_showType == 1;
    const BOOL arbitrageAfter = after.m_showArbitrage && after.m_showType == 1;
    return !SameIdList(before.GetTitleID(), after.GetTitleID()) || before.GetType() != after.GetType() ||
           before.m_fieldType != after.m_fieldType || before.GetSymbolID().CompareNoCase(after.GetSymbolID()) != 0 ||
           before.GetFontSize() != after.GetFontSize() || before.GetTextFontFace() != after.GetTextFontFace() ||
           before.GetDigitFontFace() != after.GetDigitFontFace() || before.GetCycleMode() != after.GetCycleMode() ||
           before.m_showType != after.m_showType || ascendingBefore != ascendingAfter ||
           (before.m_showQuote != 0) != (after.m_showQuote != 0) || arbitrageBefore != arbitrageAfter ||
           // What the sheet edits besides: kept with the page even where the
           // view does not change at once, so that it is not lost.
           before.GetCycleSec() != after.GetCycleSec() || before.m_showArbitrage != after.m_showArbitrage ||
           before.GetSymbolGroupInfo() != after.GetSymbolGroupInfo() ||
           before.m_spreadQuoteType != after.m_spreadQuoteType || before.m_priceGapInfo != after.m_priceGapInfo;
}
