// The mode number → settings class and pane window class tables.
//
// The settings and window classes of the panes live beside their panes; a
// mode whose classes are not built yet has a null entry, so that it is never
// offered and its stored settings are kept as read.
#include "pages/modes/modeclasstable.h"

#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/modes/tradepanemodedata.h"
#include "pages/modes/userpanemodedata.h"

#include "chart/kchartmodedata.h"
#include "info/newsmodedata.h"
#include "pages/view/unassignedpanewnd.h"
#include "panes/adv/advpanewnd.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "panes/kchart/kchartpanewnd.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "panes/indexbar/barpanewnd.h"
#include "panes/multichart/multichartpanewnd.h"
#include "panes/user/userpanewnd.h"
#include "panes/news/newspanewnd.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/quotelist/quotepanewnd.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/timesales/timesalespanewnd.h"
#include "panes/sector/sectorpanewnd.h"
#include "trade/fillbar/matchreportpanewnd.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpanewnd.h"

CModeClassTable::CModeClassTable() : m_classes{}
{
    m_classes[1] = RUNTIME_CLASS(CTickModeData);
    m_classes[2] = RUNTIME_CLASS(CBarModeData);
    m_classes[3] = RUNTIME_CLASS(CAdvModeData);
    m_classes[4] = RUNTIME_CLASS(CQuoteModeData);
    m_classes[5] = RUNTIME_CLASS(RAZModeData);
    m_classes[6] = RUNTIME_CLASS(COptionModeData);
    m_classes[7] = RUNTIME_CLASS(CBidAskModeData);
    m_classes[8] = RUNTIME_CLASS(CSignalModeData);
    m_classes[9] = RUNTIME_CLASS(CSectorModeData);
    m_classes[10] = RUNTIME_CLASS(CKChartModeData);
    m_classes[11] = RUNTIME_CLASS(CNewsModeData);
    m_classes[12] = RUNTIME_CLASS(CMultiChartModeData);
    m_classes[13] = RUNTIME_CLASS(CUserPaneModeData);
    m_classes[14] = RUNTIME_CLASS(CMatchReportModeData);
    m_classes[15] = RUNTIME_CLASS(CQuickReportModeData);
    m_classes[16] = RUNTIME_CLASS(CEffectModeData);
    m_classes[17] = RUNTIME_CLASS(CTarvelTradePaneModeData);
}

const CModeClassTable& CModeClassTable::Get()
{
    static const CModeClassTable table;
    return table;
}

CRuntimeClass* CModeClassTable::GetClass(int mode)
{
    if (mode < 0 || mode > kMaxPaneMode)
        return nullptr;
    return Get().m_classes[mode];
}

CModeData* CModeClassTable::CreateModeData(int mode)
{
    CRuntimeClass* cls = GetClass(mode);
    if (!cls)
        return nullptr;
    CObject* object = cls->CreateObject();
    auto* data = dynamic_cast<CModeData*>(object);
    if (!data)
        delete object;
    return data;
}

CRuntimeClass* GetPaneClass(int mode)
{
    static CRuntimeClass* const classes[kPaneModeCount] = {
        RUNTIME_CLASS(CUnassignedPaneWnd),
        RUNTIME_CLASS(CTickPaneWnd),
        RUNTIME_CLASS(CBarPaneWnd),
        RUNTIME_CLASS(CAdvPaneWnd),
        RUNTIME_CLASS(CQuotePaneWnd),
        RUNTIME_CLASS(RAZPaneWnd),
        RUNTIME_CLASS(COptionPaneWnd),
        RUNTIME_CLASS(CBidAskPaneWnd),
        RUNTIME_CLASS(CSignalPaneWnd),
        RUNTIME_CLASS(CSectorPaneWnd),
        RUNTIME_CLASS(CKChartPaneWnd),
        // 11..17: the panes of the other modes join as they are built.
    };
    if (mode < 0 || mode > kMaxPaneMode)
        return nullptr;
    if (mode == 11)
        return RUNTIME_CLASS(CNewsPaneWnd);
    if (mode == 13)
        return RUNTIME_CLASS(CUserPaneWnd);
    if (mode == 16)
        return RUNTIME_CLASS(CEffectPaneWnd);
    if (mode == 14)
        return RUNTIME_CLASS(CMatchReportPaneWnd);
    if (mode == 15)
        return RUNTIME_CLASS(CQuickReportPaneWnd);
    if (mode == 12)
        return RUNTIME_CLASS(CMultiChartPaneWnd);
    return classes[mode];
}
