// Page set record: the root of a page document.
#include "pages/pagesetrecord.h"

#include "pages/pagerecord.h"

#include "msxml/com.h"
#include "win32/timeutil.h"
#include "zirevu/attrset.h"

#include <cstdint>
#include <cstring>
#include <new>

CPageSetRecord::CPageSetRecord() = default;

CPageSetRecord::CPageSetRecord(const CPageSetRecord& other)
    : m_nTabCount(other.m_nTabCount), m_nActive(other.m_nActive), m_nSystem(other.m_nSystem),
      m_bSaveAsSystem(other.m_bSaveAsSystem), m_nLock(other.m_nLock), m_nShowTab(other.m_nShowTab),
      m_nSyncSymbol(other.m_nSyncSymbol), m_nRotate(other.m_nRotate), m_nRotateTimer(other.m_nRotateTimer)
{
    for (const CPageRecord* p : other.m_pages)
        m_pages.push_back(p ? new CPageRecord(*p) : nullptr);
}

CPageSetRecord::~CPageSetRecord()
{
    RemoveAllPages();
}

void CPageSetRecord::RemoveAllPages()
{
    for (CPageRecord* p : m_pages)
        delete p;
    m_pages.clear();
}

void CPageSetRecord::AddPage(int index, CPageRecord* page)
{
    if (index < 0 || index > static_cast<int>(m_pages.size()))
        m_pages.push_back(page);
    else
        m_pages.insert(m_pages.begin() + index, page);
    ++m_nTabCount;
}

CPageRecord* CPageSetRecord::GetPage(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(i)];
}

BOOL CPageSetRecord::AllPagesEmpty() const
{
    for (const CPageRecord* p : m_pages)
        if (p && !p->IsEmpty())
            return FALSE;
    return TRUE;
}

BOOL CPageSetRecord::Load(IAttrSet* root, BOOL systemPage, BOOL checkSum)
{
    if (!root)
        return FALSE;
    try {
        CAttrSetHelper h(root);
        CString versionText;
        if (!root->GetAttribute("Version", versionText))
            return FALSE;
        UINT version = 0;
        h.GetAttr("Version", version);
        if (version < 100 || version > 116)
            return FALSE;
        if (version >= 103 && !systemPage && checkSum) {
            CString stored;
            root->GetAttribute("CheckSum", stored);
            if (stored.IsEmpty() || stored != ComputePageCheckSum(root->GetXml()))
                return FALSE;
        }
        RemoveAllPages();
        if (!LoadTabs(root, systemPage, static_cast<int>(version)))
            return FALSE;
        if (systemPage)
            m_nSystem = 1;
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CPageSetRecord::LoadTabs(IAttrSet* root, BOOL systemPage, int version)
{
    CAttrSetHelper h(root);
    int pageNo = -1, active = -1;
    h.GetOptionalAttr("PageNo", pageNo, -1);
    h.GetOptionalAttr("Active", active, -1);
    h.GetOptionalAttr("ShowTab", m_nShowTab, 0);
    h.GetOptionalAttr("Lock", m_nLock, 0);
    h.GetOptionalAttr("System", m_nSystem, 0);
    h.GetOptionalAttr("SyncSymbol", m_nSyncSymbol, 0);
    h.GetOptionalAttr("Rotate", m_nRotate, 0);
    h.GetOptionalAttr("RotateTimer", m_nRotateTimer, 3);
    if (pageNo == -1) {
        auto* page = new (std::nothrow) CPageRecord;
        if (!page)
            return FALSE;
        if (!page->Load(root, systemPage, version)) {
            delete page;
            return FALSE;
        }
        m_pages.push_back(page);
        m_nTabCount = 1;
        m_nActive = 0;
        return TRUE;
    }
    m_nTabCount = pageNo;
    m_nActive = active;
    for (int i = 0; i < pageNo; ++i) {
        CString index;
        index.Format("%d", i);
        IAttrSetPtr child(root->GetChild("Pages", "Index", index), false);
        if (!child)
            continue;
        auto* page = new (std::nothrow) CPageRecord;
        if (!page)
            return FALSE;
        page->Load(child, systemPage, version);  // kept with what it read
        m_pages.push_back(page);
    }
    return TRUE;
}

BOOL CPageSetRecord::Save(IAttrSet* root) const
{
    if (!root)
        return FALSE;
    try {
        CAttrSetHelper h(root);
        h.SetAttr("Version", kPageFormatVersion);
        if (m_bSaveAsSystem) {
            SYSTEMTIME st{};
            GetLocalTime(&st);
            CString date;
            date.Format("%d%d%d", st.wYear, st.wMonth, st.wDay);
            h.SetAttr("FileDate", date);
        }
        h.SetAttr("PageNo", m_nTabCount);
        h.SetAttr("Active", m_nActive);
        if (m_nShowTab) h.SetAttr("ShowTab", m_nShowTab);
        if (m_nLock) h.SetAttr("Lock", m_nLock);
        if (m_nSystem) h.SetAttr("System", m_nSystem);
        if (m_nSyncSymbol) h.SetAttr("SyncSymbol", m_nSyncSymbol);
        if (m_nRotate) h.SetAttr("Rotate", m_nRotate);
        h.SetAttr("RotateTimer", m_nRotateTimer);
        for (int i = 0; i < m_nTabCount; ++i) {
            CString index;
            index.Format("%d", i);
            IAttrSetPtr child(root->GetChild("Pages", "Index", index), false);
            const CPageRecord* page = GetPage(i);
            if (!child || !page || !page->Save(child, m_bSaveAsSystem))
                return FALSE;
        }
        h.SetAttr("CheckSum", ComputePageCheckSum(root->GetXml()));
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

CString ComputePageCheckSum(const CString& xml)
{
    const char* text = xml.GetString();
    const char* gt = std::strchr(text, '>');
    if (!gt)
        return CString();
    uint32_t acc = 0;
    unsigned n = 0;
    for (const char* p = gt + 1; *p; ++p) {
        const char c = *p;
        if (c == '\'' || c == '"' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        const auto v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
        acc ^= v << (8 * (n % 4));
        ++n;
    }
    CString s;
    s.Format("%04x", acc);
    return s;
}
