// The mode number → settings class and pane window class tables, filled by
// the families that own the classes (see modeclasstable.h).
#include "pages/modes/modeclasstable.h"

#include "pages/modes/modedata.h"

namespace {

// A registration into one slot of a table: only a mode inside 0..17 whose
// slot is still empty takes a class.
BOOL RegisterInto(CRuntimeClass* (&table)[kPaneModeCount], int mode, CRuntimeClass* cls)
{
    if (mode < 0 || mode > kMaxPaneMode || !cls || table[mode])
        return FALSE;
    table[mode] = cls;
    return TRUE;
}

CRuntimeClass* (&PaneClasses())[kPaneModeCount]
{
    static CRuntimeClass* classes[kPaneModeCount] = {};
    return classes;
}

} // namespace

CModeClassTable::CModeClassTable() : m_classes{} {}

CModeClassTable& CModeClassTable::Table()
{
    static CModeClassTable table;
    return table;
}

const CModeClassTable& CModeClassTable::Get() { return Table(); }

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

BOOL CModeClassTable::Register(int mode, CRuntimeClass* settingsClass)
{
    return RegisterInto(Table().m_classes, mode, settingsClass);
}

CRuntimeClass* GetPaneClass(int mode)
{
    if (mode < 0 || mode > kMaxPaneMode)
        return nullptr;
    return PaneClasses()[mode];
}

BOOL RegisterPaneClass(int mode, CRuntimeClass* paneClass) { return RegisterInto(PaneClasses(), mode, paneClass); }
