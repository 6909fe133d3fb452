// Settings of the trade pane.
#include "pages/modes/tradepanemodedata.h"

#include "common/paint/splitstring.h"

IMPLEMENT_DYNCREATE(CTarvelTradePaneModeData, CModeData)

CTarvelTradePaneModeData::CTarvelTradePaneModeData() : CModeData(17) {}

void CTarvelTradePaneModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CTarvelTradePaneModeData*>(&other);
    if (!src)
        return;
    CModeData::Assign(other);
    if (src == this)
        return;
    m_address = src->m_address;
    m_option = src->m_option;
    m_text = src->m_text;
    m_number = src->m_number;
    m_value = src->m_value;
    m_rect = src->m_rect;
    m_value2 = src->m_value2;
}

void CTarvelTradePaneModeData::Normalize()
{
    CModeData::Normalize();
    if (m_text.IsEmpty() || m_text.Find("?<![CDATA") >= 0)
        return;
    CStringArray parts;
    SplitString(m_address, parts, '?', TRUE);
    if (parts.GetSize() != 2)
        return;
    CString text;
    text.Format("%s?%s", parts[1].GetString(), m_text.GetString());
    m_text = text;
}

BOOL CTarvelTradePaneModeData::Save(IAttrSet*, int) { return TRUE; }

BOOL CTarvelTradePaneModeData::Load(IAttrSet*, int) { return TRUE; }
