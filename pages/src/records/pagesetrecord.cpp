// Page set record: the root of a page document, its tabs and their limits.
#include "pages/records/pagesetrecord.h"

#include "pages/records/pagerecord.h"

#include "common/base/appwnd.h"
#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "win32/timeutil.h"
#include "zirevu/attrset.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

CString IndexText(int i)
{
    CString s;
    s.Format("%d", i);
    return s;
}

// A string resource with its "%s" replaced by the texts in order.
CString FormatReason(UINT id, const CString& a1, const CString& a2)
{
    CString format;
    if (!format.LoadString(id))
        format.Format("Error %u", id);
    const CString args[2] = {a1, a2};
    std::string out;
    int next = 0;
    const char* s = format.GetString();
    for (size_t i = 0; s[i]; ++i) {
        if (s[i] == '%' && s[i + 1] == 's') {
            if (next < 2)
                out += args[next].GetString();
            ++next;
            ++i;
        } else {
            out += s[i];
        }
    }
    return CString(out.c_str());
}

} // namespace

// A page set starts on its first tab (a document read from a file takes its
// own "Active").
CPageSetRecord::CPageSetRecord() : m_nActive(0) {}

CPageSetRecord::CPageSetRecord(const CPageSetRecord& other)
    : m_nTabCount(other.m_nTabCount), m_nActive(other.m_nActive), m_nSystem(other.m_nSystem),
      m_bSaveAsSystem(other.m_bSaveAsSystem), m_nLock(other.m_nLock), m_nShowTab(other.m_nShowTab),
      m_nSyncSymbol(other.m_nSyncSymbol), m_nRotate(other.m_nRotate), m_nRotateTimer(other.m_nRotateTimer)
{
    for (const CPageRecord* p : other.m_pages) {
        if (!p) {
            m_pages.push_back(nullptr);
            continue;
        }
        auto* copy = new (std::nothrow) CPageRecord(*p);
        if (!copy) {
            _qvSetErrCode(kPageErrMemory);
            break;
        }
        m_pages.push_back(copy);
    }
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

BOOL CPageSetRecord::InsertPage(int index, CPageRecord* page)
{
    if (!page)
        return FALSE;
    if (index >= 0 && index < static_cast<int>(m_pages.size()))
        m_pages.insert(m_pages.begin() + index + 1, page);
    else
        m_pages.push_back(page);
    ++m_nTabCount;
    return TRUE;
}

void CPageSetRecord::InsertPageAt(int index, CPageRecord* page)
{
    if (index < 0 || index > static_cast<int>(m_pages.size()))
        m_pages.push_back(page);
    else
        m_pages.insert(m_pages.begin() + index, page);
}

BOOL CPageSetRecord::RemovePage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || !m_pages[static_cast<size_t>(index)])
        return FALSE;
    delete m_pages[static_cast<size_t>(index)];
    m_pages.erase(m_pages.begin() + index);
    return TRUE;
}

CPageRecord* CPageSetRecord::GetPage(int i) const
{
    if (i < 0 || i >= m_nTabCount || i >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(i)];
}

CPageRecord* CPageSetRecord::GetActivePage() const
{
    if (m_nActive < 0 || m_nActive >= m_nTabCount)
        return nullptr;
    return GetPage(m_nActive);
}

BOOL CPageSetRecord::IsEmpty() const
{
    for (int i = 0; i < m_nTabCount; ++i) {
        const CPageRecord* p = GetPage(i);
        if (p && !p->IsEmpty())
            return FALSE;
    }
    return TRUE;
}

int CPageSetRecord::GetPaneCount() const
{
    int count = 0;
    for (int i = 0; i < m_nTabCount; ++i)
        if (const CPageRecord* p = GetPage(i))
            count += p->GetPaneCount();
    return count;
}

BOOL CPageSetRecord::HasPageName(const CString& name) const
{
    for (int i = 0; i < m_nTabCount; ++i) {
        const CPageRecord* p = GetPage(i);
        if (!p)
            break;
        if (p->GetName() == name)
            return TRUE;
    }
    return FALSE;
}

BOOL CPageSetRecord::CheckPaneLimit(int extra) const
{
    if (GetPaneCount() + extra <= kMaxPagePanes)
        return FALSE;
    CString format, text;
    if (!format.LoadString(35092))
        format = "%d";
    text.Format(format.GetString(), kMaxPagePanes);
    ShowMessageStr(nullptr, text, 0);
    return TRUE;
}

// ------------------------------------------------------------------- reading

BOOL CPageSetRecord::Fail(int reason, const CString& arg, const CString& arg2)
{
    m_nLoadError = reason;
    m_strLoadErrorArg = arg;
    m_strLoadErrorArg2 = arg2;
    return FALSE;
}

CString CPageSetRecord::GetLoadErrorText() const
{
    if (m_nLoadError == kPageErrNone)
        return CString();
    return FormatReason(static_cast<UINT>(m_nLoadError), m_strLoadErrorArg, m_strLoadErrorArg2);
}

BOOL CPageSetRecord::Load(IAttrSet* root, BOOL systemPage, BOOL checkSum)
{
    m_nLoadError = kPageErrNone;
    m_strLoadErrorArg.Empty();
    m_strLoadErrorArg2.Empty();
    if (!root)
        return Fail(kPageErrVersion);
    CString versionText;
    try {
        if (!root->GetAttribute("Version", versionText))
            return Fail(kPageErrVersion);
        UINT version = 0;
        CAttrSetHelper(root).GetAttr("Version", version);
        if (version < static_cast<UINT>(kPageFormatOldest) || version > static_cast<UINT>(kPageFormatVersion))
            return Fail(kPageErrVersion, versionText);
        if (version >= 103 && !systemPage && checkSum) {
            CString stored;
            root->GetAttribute("CheckSum", stored);
            if (stored.IsEmpty() || stored != ComputePageCheckSum(root->GetXml()))
                return Fail(kPageErrCheckSum);
        }
        RemoveAllPages();
        if (!LoadTabs(root, systemPage, static_cast<int>(version)))
            return FALSE;
        if (systemPage)
            m_nSystem = 1;
        return TRUE;
    } catch (const _com_error&) {
        // A version that is not a number, or an attribute of a tab that is not.
        if (m_nLoadError == kPageErrNone)
            Fail(kPageErrVersion, versionText);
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
        // An older document: the root itself is the one page.
        auto* page = new (std::nothrow) CPageRecord;
        if (!page)
            return Fail(kPageErrMemory);
        if (!page->Load(root, systemPage, version)) {
            const int area = page->GetLoadFailArea();
            delete page;
            return area < 0 ? Fail(kPageErrTab, "1") : Fail(kPageErrArea, "1", IndexText(area + 1));
        }
        m_pages.push_back(page);
        m_nTabCount = 1;
        m_nActive = 0;
        return TRUE;
    }
    // More tabs than a page holds are refused rather than read in part.
    if (pageNo < 0 || pageNo > kMaxPageTabs)
        return Fail(kPageErrTabCount, IndexText(pageNo));
    m_nTabCount = pageNo;
    m_nActive = active;
    for (int i = 0; i < pageNo; ++i) {
        IAttrSetPtr child(root->GetChild("Pages", "Index", IndexText(i)), false);
        if (!child)
            continue;  // a missing tab leaves the list shorter than the count
        auto* page = new (std::nothrow) CPageRecord;
        if (!page)
            return Fail(kPageErrMemory);
        // A tab read in part would lose its remaining areas at the next save:
        // the whole document is refused instead.
        if (!page->Load(child, systemPage, version)) {
            const int area = page->GetLoadFailArea();
            delete page;
            RemoveAllPages();
            return area < 0 ? Fail(kPageErrTab, IndexText(i + 1))
                            : Fail(kPageErrArea, IndexText(i + 1), IndexText(area + 1));
        }
        m_pages.push_back(page);
    }
    return TRUE;
}

// ------------------------------------------------------------------- writing

CString FormatPageFileDate(const SYSTEMTIME& date)
{
    CString s;
    s.Format("%04d%02d%02d", date.wYear, date.wMonth, date.wDay);
    return s;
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
            h.SetAttr("FileDate", FormatPageFileDate(st));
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
            IAttrSetPtr child(root->GetChild("Pages", "Index", IndexText(i)), false);
            const CPageRecord* page = GetPage(i);
            if (!child || !page || !page->Save(child, m_bSaveAsSystem))
                return FALSE;
            if (!m_bSaveAsSystem) {
                page->SaveSymbolLists(child);  // a list that cannot be written is left out
                page->SaveTitleLists(child);
            }
        }
        const CString sum = ComputePageCheckSum(root->GetXml());
        h.SetAttr("CheckSum", sum);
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
        // Every byte counts as signed whatever the signedness of char here.
        const auto v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(static_cast<unsigned char>(c))));
        acc ^= v << (8 * (n % 4));
        ++n;
    }
    CString s;
    s.Format("%04x", acc);
    return s;
}
