// The mode number → settings class and pane window class tables.
//
// The settings and window classes of the panes live beside their panes; a
// class that is not part of this program leaves its entry null, so that its
// mode is never offered and its stored settings are kept as read.
#include "pages/modeclasstable.h"

#include "pages/advmodedata.h"
#include "pages/barmodedata.h"
#include "pages/multichartmodedata.h"

#if __has_include("panes/tickmodedata.h")
#include "panes/tickmodedata.h"
#define SORVIK_HAS_TICK_MODE_DATA 1
#endif
#if __has_include("panes/tickpanewnd.h")
#include "panes/tickpanewnd.h"
#define SORVIK_HAS_TICK_PANE 1
#endif
#if __has_include("pages/unassignedpanewnd.h")
#include "pages/unassignedpanewnd.h"
#define SORVIK_HAS_UNASSIGNED_PANE 1
#endif

CModeClassTable::CModeClassTable() : m_classes{}
{
#ifdef SORVIK_HAS_TICK_MODE_DATA
    m_classes[1] = RUNTIME_CLASS(CTickModeData);
#endif
    m_classes[2] = RUNTIME_CLASS(CBarModeData);
    m_classes[3] = RUNTIME_CLASS(CAdvModeData);
    m_classes[12] = RUNTIME_CLASS(CMultiChartModeData);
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
#ifdef SORVIK_HAS_UNASSIGNED_PANE
        RUNTIME_CLASS(CUnassignedPaneWnd),
#else
        nullptr,
#endif
#ifdef SORVIK_HAS_TICK_PANE
        RUNTIME_CLASS(CTickPaneWnd),
#else
        nullptr,
#endif
        // 2..17: the panes of the later modes join as they are built.
    };
    if (mode < 0 || mode > kMaxPaneMode)
        return nullptr;
    return classes[mode];
}
