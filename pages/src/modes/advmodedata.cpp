// Settings of the market advance/decline pane.
#include "pages/modes/advmodedata.h"

#include "msxml/com.h"
#include "zirevu/attrset.h"

namespace {
constexpr int kMaxAdvID = 12;
}

IMPLEMENT_DYNCREATE(CAdvModeData, CModeData)

CAdvModeData::CAdvModeData() : CModeData(3) {}

void CAdvModeData::Normalize()
{
    CModeData::Normalize();
    if (m_advID <= 0 || m_advID > kMaxAdvID) {
        m_advID = 1;
        m_type = 2;
    }
}

void CAdvModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CAdvModeData*>(&other);
    if (!src)
        return;
    Assign(other);
    m_showTitle = src->m_showTitle;
    m_advID = src->m_advID;
    m_type = src->m_type;
    m_overlap = src->m_overlap;
    m_lineWidth = src->m_lineWidth;
}

BOOL CAdvModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.SetAttr("ShowTitle", m_showTitle);
        SaveFontAttrs(set);
        if (m_advID != 0)
            h.SetAttr("AdvID", m_advID);
        if (m_type != 2)
            h.SetAttr("Type", m_type);
        if (m_overlap != 0)
            h.SetAttr("Overlap", m_overlap);
        if (m_lineWidth != 2)
            h.SetAttr("LineWidth", m_lineWidth);
        SaveUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CAdvModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        h.GetAttr("ShowTitle", m_showTitle);
        LoadFontAttrs(set);
        h.GetOptionalAttr("AdvID", m_advID, 0);
        h.GetOptionalAttr("Type", m_type, 2);
        h.GetOptionalAttr("Overlap", m_overlap, 0);
        h.GetOptionalAttr("LineWidth", m_lineWidth, 2);
        LoadUserSwitches(set);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
