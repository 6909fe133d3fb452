// Settings of the index ticker bar pane.
#include "pages/modes/barmodedata.h"

#include "msxml/com.h"
#include "zirevu/attrset.h"

IMPLEMENT_DYNCREATE(CBarModeData, CModeData)

CBarModeData::CBarModeData() : CModeData(2)
{
    m_barIDs.Add(3);
    m_select.Add(3);
}

void CBarModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CBarModeData*>(&other);
    if (!src)
        return;
    Assign(other);
    m_showTitle = src->m_showTitle;
    m_barIDs.Copy(src->m_barIDs);
    m_select.Copy(src->m_select);
}

BOOL CBarModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.SetAttr("ShowTitle", m_showTitle);
        SaveFontAttrs(set);
        h.SetAttr("BarID", m_barIDs);
        h.SetAttr("Select", m_select);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CBarModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.GetAttr("ShowTitle", m_showTitle);
        LoadFontAttrs(set);
        h.GetAttr("BarID", m_barIDs);
        h.GetAttr("Select", m_select);
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
