// Settings of the user pane.
#include "pages/modes/userpanemodedata.h"

#include "common/paint/splitstring.h"
#include "msxml/com.h"
#include "zirevu/attrset.h"

IMPLEMENT_DYNCREATE(CUserPaneModeData, CModeData)

CUserPaneModeData::CUserPaneModeData() : CModeData(13) {}

void CUserPaneModeData::Assign(const CUserPaneModeData& other)
{
    if (&other == this)
        return;
    m_linkAddr = other.m_linkAddr;
    m_showScroll = other.m_showScroll;
    m_filterParam = other.m_filterParam;
    m_activeItem = other.m_activeItem;
    m_collapse = other.m_collapse;
    m_preClient = other.m_preClient;
}

void CUserPaneModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CUserPaneModeData*>(&other);
    if (!src)
        return;
    CModeData::Assign(other);
    Assign(*src);
}

void CUserPaneModeData::SetFilterParam(const CString& param)
{
    if (!param.IsEmpty())
        m_filterParam = param;
}

void CUserPaneModeData::Normalize()
{
    CModeData::Normalize();
    if (m_filterParam.IsEmpty() || m_filterParam.Find("?<![CDATA") >= 0)
        return;
    CStringArray parts;
    SplitString(m_linkAddr, parts, '?', TRUE);
    if (parts.GetSize() != 2)
        return;
    CString entry;
    entry.Format("%s?%s", parts[1].GetString(), m_filterParam.GetString());
    m_filterParam = entry;
}

BOOL CUserPaneModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.SetAttr("LinkAddr", m_linkAddr);
        h.SetAttr("ShowScroll", m_showScroll);
        h.SetAttr("WFilterParam", m_filterParam);
        h.SetAttr("ActiveItem", m_activeItem);
        h.SetAttr("Collapse", m_collapse);
        h.SetAttr("PreClient", m_preClient);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CUserPaneModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.GetOptionalAttr("LinkAddr", m_linkAddr, "about:blank");
        h.GetOptionalAttr("ShowScroll", m_showScroll, 1);
        h.GetOptionalAttr("WFilterParam", m_filterParam, "");
        h.GetOptionalAttr("ActiveItem", m_activeItem, kDefaultActiveItem);
        h.GetOptionalAttr("Collapse", m_collapse, 0);
        h.GetOptionalAttr("PreClient", m_preClient, CRect());
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
