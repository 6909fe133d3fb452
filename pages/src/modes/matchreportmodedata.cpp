// Settings of the fill-report pane.
#include "pages/modes/matchreportmodedata.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "zirevu/attrset.h"

IMPLEMENT_DYNCREATE(CMatchReportModeData, CModeData)

CMatchReportModeData::CMatchReportModeData() : CModeData(14) {}

void CMatchReportModeData::Assign(const CMatchReportModeData& other)
{
    if (&other == this)
        return;
    m_showType = other.m_showType;
    m_showTitle = other.m_showTitle;
    m_speed = other.m_speed;
    m_accounts.Copy(other.m_accounts);
    SetFontSize(other.GetFontSize());
    SetTextFontFace(other.GetTextFontFace());
    SetDigitFontFace(other.GetDigitFontFace());
    m_disType.Copy(other.m_disType);
    m_bid = other.m_bid;
}

void CMatchReportModeData::CopyFrom(const CModeData& other)
{
    const auto* src = dynamic_cast<const CMatchReportModeData*>(&other);
    if (!src)
        return;
    CModeData::Assign(other);
    Assign(*src);
}

void CMatchReportModeData::Normalize()
{
    if (m_accounts.GetSize() > kMaxAccounts)
        m_accounts.RemoveAt(kMaxAccounts, m_accounts.GetSize() - kMaxAccounts);
    CModeData::Normalize();
}

BOOL CMatchReportModeData::GetDisType(CUIntArray* out)
{
    if (!out)
        return FALSE;
    if (m_disType.GetSize() == 0) {
        m_disType.Add(1);
        m_disType.Add(2);
    }
    out->Copy(m_disType);
    return TRUE;
}

BOOL CMatchReportModeData::SetDisType(const CUIntArray* kinds)
{
    if (!kinds)
        return FALSE;
    m_disType.Copy(*kinds);
    return TRUE;
}

BOOL CMatchReportModeData::GetAccounts(CStringArray* out) const
{
    if (!out)
        return FALSE;
    out->RemoveAll();
    CString branch;
    if (QueryReportBranch(g_pStockMgr, FALSE, branch) && branch != m_bid)
        return FALSE;
    out->Append(m_accounts);
    return TRUE;
}

BOOL CMatchReportModeData::SetAccounts(const CStringArray* accounts)
{
    if (!accounts)
        return FALSE;
    m_accounts.Copy(*accounts);
    return TRUE;
}

BOOL CMatchReportModeData::Save(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        SaveFontAttrs(set);
        h.SetAttr("ShowType", m_showType);
        h.SetAttr("ShowTitle", m_showTitle);
        SaveAccountsAttr(g_pStockMgr, m_accounts, set);
        h.SetAttr("Speed", m_speed);
        h.SetAttr("DisType", m_disType);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CMatchReportModeData::Load(IAttrSet* set, int /*version*/)
{
    try {
        CAttrSetHelper h(set);
        LoadFontAttrs(set);
        h.GetOptionalAttr("ShowType", m_showType, 0);
        h.GetOptionalAttr("ShowTitle", m_showTitle, 1);
        LoadAccountsAttr(g_pStockMgr, m_bid, m_accounts, set);
        h.GetOptionalAttr("Speed", m_speed, 2);
        m_disType.RemoveAll();
        h.GetOptionalAttr("DisType", m_disType);
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
