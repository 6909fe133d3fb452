// Page tab and area records and their XML form.
#include "pages/records/pagerecord.h"

#include "pages/records/panerecord.h"
#include "pages/records/pagerecordservices.h"
#include "pages/records/pagesetrecord.h"
#include "common/base/sysparam.h"

#include "dizi/area.h"
#include "msxml/com.h"
#include "win32/afxcoll.h"
#include "zirevu/attrset.h"

#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"

#include <cstdlib>
#include <new>
#include <set>
#include <utility>
#include <string>

namespace {

CString IndexText(int i)
{
    CString s;
    s.Format("%d", i);
    return s;
}

} // namespace

// ---------------------------------------------------------------- area record

CPaneAreaRecord::CPaneAreaRecord() = default;

CPaneAreaRecord::~CPaneAreaRecord()
{
    ClearPanes();
}

void CPaneAreaRecord::ClearPanes()
{
    for (CPaneRecord* p : m_panes)
        delete p;
    m_panes.clear();
}

CPaneRecord* CPaneAreaRecord::GetActivePane() const
{
    if (m_nActive < 0 || m_nActive >= static_cast<int>(m_panes.size()))
        return nullptr;
    return m_panes[static_cast<size_t>(m_nActive)];
}

BOOL CPaneAreaRecord::HasPane(const CPaneRecord* pane) const
{
    if (!pane)
        return FALSE;
    for (const CPaneRecord* p : m_panes)
        if (p == pane)
            return TRUE;
    return FALSE;
}

void CPaneAreaRecord::Assign(const CPaneAreaRecord& other)
{
    if (&other == this || other.m_panes.empty())
        return;
    // Each pane is copied without its drawn-tool texts (CloneFrom): the
    // figures stay with the panes they were drawn on.
    std::vector<CPaneRecord*> copies;
    for (const CPaneRecord* p : other.m_panes) {
        CPaneRecord* copy = p ? new (std::nothrow) CPaneRecord : nullptr;
        if (p && !copy) {
            // Out of memory: the area keeps what it had.
            for (CPaneRecord* c : copies)
                delete c;
            return;
        }
        if (copy)
            copy->CloneFrom(*p);
        copies.push_back(copy);
    }
    ClearPanes();
    m_panes = std::move(copies);
    m_nActive = other.m_nActive;
    m_bMultiSync = other.m_bMultiSync;
    m_bShowTab = other.m_bShowTab;
    m_bAssignTab = other.m_bAssignTab;
    m_bRotate = other.m_bRotate;
    m_nRotateTime = other.m_nRotateTime;
    m_bShowModeTB = other.m_bShowModeTB;
}

CPaneRecord* LoadPaneRecord(IAttrSet* element, int version, BOOL /*systemPage*/)
{
    if (!element)
        return nullptr;
    auto* pane = new (std::nothrow) CPaneRecord;
    if (!pane)
        return nullptr;
    BOOL ok = FALSE;
    try {
        ok = pane->Load(element, version);
    } catch (const _com_error&) {
        ok = FALSE;  // a missing required attribute or settings that refuse to load
    }
    if (!ok) {
        delete pane;
        return nullptr;
    }
    return pane;
}

BOOL LoadAreaRecord(IAttrSet* element, int version, BOOL systemPage, CPaneAreaRecord* area, BOOL* failedPane)
{
    if (failedPane)
        *failedPane = FALSE;
    if (!area || !element)
        return FALSE;
    try {
        CAttrSetHelper h(element);
        int modeNo = -1, active = -1, multiSync = 0, assignTab = 0, showTab = 0, rotate = 0, showModeTB = 0;
        int rotateTime = 3;
        h.GetOptionalAttr("ModeNo", modeNo, -1);
        h.GetOptionalAttr("Active", active, -1);
        h.GetOptionalAttr("MultiSync", multiSync, 0);
        h.GetOptionalAttr("AssignTab", assignTab, 0);
        h.GetOptionalAttr("ShowTab", showTab, 0);
        h.GetOptionalAttr("Rotate", rotate, 0);
        h.GetOptionalAttr("ShowModeTB", showModeTB, 0);
        h.GetOptionalAttr("RotateTime", rotateTime, 3);
        if (modeNo == -1 || active == -1)
            return FALSE;
        // An area lists its tabs' panes, and a page holds no more panes than this.
        if (modeNo > kMaxPagePanes)
            return FALSE;
        std::vector<CPaneRecord*> panes;
        for (int i = 0; i < modeNo; ++i) {
            IAttrSetPtr child(element->GetChild("Modes", "Index", IndexText(i)), false);
            if (!child)
                continue;
            CPaneRecord* pane = LoadPaneRecord(child, version, systemPage);
            if (!pane) {
                // Reading on would drop the pane at the next save.
                for (CPaneRecord* p : panes)
                    delete p;
                if (failedPane)
                    *failedPane = TRUE;
                return FALSE;
            }
            panes.push_back(pane);
        }
        if (panes.empty())
            return FALSE;
        area->ClearPanes();
        area->m_panes = std::move(panes);
        area->m_nActive = active;
        area->m_bMultiSync = multiSync == 1;
        area->m_bAssignTab = assignTab == 1;
        area->m_bRotate = rotate == 1;
        area->m_bShowModeTB = showModeTB == 1;
        area->m_bShowTab = modeNo >= 2 || showTab == 1;
        area->m_nRotateTime = rotateTime;
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL SaveAreaRecord(IAttrSet* element, int version, CPaneAreaRecord* area)
{
    if (!element || !area || area->m_panes.empty())
        return FALSE;
    for (const CPaneRecord* p : area->m_panes)
        if (!p)
            return FALSE;
    try {
        CAttrSetHelper h(element);
        h.SetAttr("ModeNo", static_cast<int>(area->m_panes.size()));
        h.SetAttr("Active", area->m_nActive);
        if (area->m_bMultiSync) h.SetAttr("MultiSync", 1);
        if (area->m_bAssignTab) h.SetAttr("AssignTab", 1);
        if (area->m_bShowTab) h.SetAttr("ShowTab", 1);
        if (area->m_bRotate) h.SetAttr("Rotate", 1);
        h.SetAttr("RotateTime", area->m_nRotateTime);
        if (area->m_bShowModeTB) h.SetAttr("ShowModeTB", 1);
        for (size_t i = 0; i < area->m_panes.size(); ++i) {
            IAttrSetPtr child(element->GetChild("Modes", "Index", IndexText(static_cast<int>(i))), false);
            if (!child || !area->m_panes[i]->Save(child, version))
                return FALSE;
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

// ---------------------------------------------------------------- page record

CPageRecord::CPageRecord() : m_strWLinkAddrs(DefaultWLinkAddrs()) {}

CPageRecord::CPageRecord(const CPageRecord& other)
    : m_size(other.m_size), m_nAreaCount(other.m_nAreaCount), m_nActive(other.m_nActive), m_bZoom(other.m_bZoom),
      m_bInherit(other.m_bInherit), m_strName(other.m_strName), m_strContent(other.m_strContent),
      m_strSplitData(other.m_strSplitData), m_strWLinkAddrs(other.m_strWLinkAddrs), m_nVersion(other.m_nVersion),
      m_bShowCrossLine(other.m_bShowCrossLine)
{
    for (int i = 0; i < kMaxPageAreas && i < m_nAreaCount; ++i) {
        const CPaneAreaRecord* src = other.m_areas[i];
        if (!src)
            continue;
        auto* area = new CPaneAreaRecord;
        for (const CPaneRecord* p : src->m_panes)
            area->m_panes.push_back(p ? new CPaneRecord(*p) : nullptr);
        area->m_nActive = src->m_nActive;
        area->m_bMultiSync = src->m_bMultiSync;
        area->m_bAssignTab = src->m_bAssignTab;
        area->m_bShowTab = src->m_bShowTab;
        area->m_bRotate = src->m_bRotate;
        area->m_nRotateTime = src->m_nRotateTime;
        m_areas[i] = area;
    }
}

CPageRecord::~CPageRecord()
{
    ClearAreas();
}

CString CPageRecord::DefaultWLinkAddrs()
{
    CString s;
    s.Format("%d_%s,%d_%s,%d_%s,%d_%s", 0, "[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?A=R&C=19", 1,
             "[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?A=R&C=21", 2,
             "[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?A=R&C=20", 3, "MyWarrant");
    return s;
}

void CPageRecord::ReadEmbeddedLists(IAttrSet* page, CQVSymbolListMgr* lists, RODIvuviRer* titles)
{
    if (!page)
        return;
    std::set<std::string> seen;
    for (int i = 0;; ++i) {
        IAttrSetPtr el(page->GetChild("SymbolList", "Index", IndexText(i)), false);
        if (!el)
            break;
        CString text;
        el->GetAttribute("ListID", text);
        CListID id;
        if (text.IsEmpty() || !lists || !id.FromStringForList(text) || seen.count(id.GetID().GetString()))
            continue;
        // Only the user's own lists travel with a page (as the stock manager
        // adds them): a page file never creates a group or special list.
        if (id.GetType() == LISTTYPE_USER && !lists->CheckListAndNameExist(id.GetID(), id.GetName(), 1))
            lists->AddSymbolList(id.GetID(), LISTTYPE_USER, id.GetName(), id.GetSymbolList(), 1);
        seen.insert(id.GetID().GetString());
    }
    seen.clear();
    for (int i = 0;; ++i) {
        IAttrSetPtr el(page->GetChild("TitleList", "Index", IndexText(i)), false);
        if (!el)
            break;
        CString id, name, value, cycle;
        el->GetAttribute("ID", id);
        el->GetAttribute("Name", name);
        el->GetAttribute("Value", value);
        const int cycleTime = el->GetAttribute("CycleTime", cycle) ? std::atoi(cycle) : 10;
        if ((id.IsEmpty() && name.IsEmpty() && value.IsEmpty()) || seen.count(id.GetString()) || !titles)
            continue;
        titles->AddNewTitle(id, name, cycleTime, value);  // a set already there stays as it is
        seen.insert(id.GetString());
    }
}

void CPageRecord::ClearAreas()
{
    for (auto& a : m_areas) {
        delete a;
        a = nullptr;
    }
    m_nAreaCount = 0;
}

CPaneAreaRecord* CPageRecord::GetArea(int i) const
{
    if (i < 0 || i >= kMaxPageAreas)
        return nullptr;
    return m_areas[i];
}

void CPageRecord::SetArea(int i, CPaneAreaRecord* area)
{
    if (i >= 0 && i < kMaxPageAreas)
        m_areas[i] = area;
}

std::vector<CPaneRecord*>* CPageRecord::GetAreaPaneList(int i) const
{
    CPaneAreaRecord* area = GetArea(i);
    return area ? &area->m_panes : nullptr;
}

CPaneRecord* CPageRecord::GetActivePaneRecord(int i) const
{
    const CPaneAreaRecord* area = GetArea(i);
    return area ? area->GetActivePane() : nullptr;
}

void CPageRecord::SetPaneRecord(int i, CPaneRecord* pane)
{
    if (i == -1)
        i = m_nAreaCount;
    if (i < 0 || i >= kMaxPageAreas) {
        delete pane;
        return;
    }
    auto* area = new CPaneAreaRecord;
    area->m_panes.push_back(pane);
    area->m_nActive = 0;
    area->m_bShowTab = g_pSysParam && g_pSysParam->GetSingleTab() ? TRUE : FALSE;
    delete m_areas[i];
    m_areas[i] = area;
}

BOOL CPageRecord::InsertArea(int /*i*/, CPaneRecord* pane)
{
    if (m_nAreaCount >= kMaxPageAreas)
        return FALSE;
    SetPaneRecord(-1, pane);
    ++m_nAreaCount;
    return TRUE;
}

void CPageRecord::RemoveArea(int i)
{
    if (i < 0 || i >= kMaxPageAreas || i >= m_nAreaCount)
        return;
    delete m_areas[i];
    for (int k = i; k + 1 < kMaxPageAreas; ++k)
        m_areas[k] = m_areas[k + 1];
    m_areas[kMaxPageAreas - 1] = nullptr;
    --m_nAreaCount;
    if (m_nActive >= m_nAreaCount)
        m_nActive = 0;
}

BOOL CPageRecord::InsertPaneRecord(int pos, CPaneRecord* pane)
{
    std::vector<CPaneRecord*>* list = GetAreaPaneList(m_nActive);
    if (!list || !pane)
        return FALSE;
    // A position past the end appends: a pane list never holds empty entries.
    if (pos < 0 || pos > static_cast<int>(list->size()))
        pos = static_cast<int>(list->size());
    list->insert(list->begin() + pos, pane);
    return TRUE;
}

BOOL CPageRecord::DeletePaneRecord(int pos)
{
    std::vector<CPaneRecord*>* list = GetAreaPaneList(m_nActive);
    if (!list || pos < 0 || pos >= static_cast<int>(list->size()))
        return FALSE;
    delete (*list)[static_cast<size_t>(pos)];
    list->erase(list->begin() + pos);
    return TRUE;
}

BOOL CPageRecord::GetAreaMultiSync(int i) const
{
    const CPaneAreaRecord* a = GetArea(i);
    return a ? a->m_bMultiSync : FALSE;
}
void CPageRecord::SetAreaMultiSync(int i, BOOL on)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_bMultiSync = on;
}
BOOL CPageRecord::GetAreaShowTab(int i) const
{
    const CPaneAreaRecord* a = GetArea(i);
    return a ? a->m_bShowTab : FALSE;
}
void CPageRecord::SetAreaShowTab(int i, BOOL on)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_bShowTab = on;
}
void CPageRecord::SetAreaActiveTab(int i, int tab)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_nActive = tab;
}
BOOL CPageRecord::GetAreaRotate(int i) const
{
    const CPaneAreaRecord* a = GetArea(i);
    return a ? a->m_bRotate : FALSE;
}
void CPageRecord::SetAreaRotate(int i, BOOL on)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_bRotate = on;
}
int CPageRecord::GetAreaRotateTime(int i) const
{
    const CPaneAreaRecord* a = GetArea(i);
    return a ? a->m_nRotateTime : -1;
}
void CPageRecord::SetAreaRotateTime(int i, int seconds)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_nRotateTime = seconds;
}
BOOL CPageRecord::GetAreaShowModeTB(int i) const
{
    const CPaneAreaRecord* a = GetArea(i);
    return a ? a->m_bShowModeTB : FALSE;
}
void CPageRecord::SetAreaShowModeTB(int i, BOOL on)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_bShowModeTB = on;
}
void CPageRecord::GetAreaCaption(int i, CString* caption) const
{
    const CPaneAreaRecord* a = GetArea(i);
    if (a && caption)
        *caption = a->GetCaption();
}
void CPageRecord::SetAreaCaption(int i, const CString& caption)
{
    if (CPaneAreaRecord* a = GetArea(i))
        a->m_strCaption = caption;
}

CPaneAreaRecord* CPageRecord::FindAreaByFrame(const CPaneFrame* frame) const
{
    if (!frame)
        return nullptr;
    for (int i = 0; i < kMaxPageAreas && m_areas[i]; ++i)
        if (m_areas[i]->m_pFrame == frame)
            return m_areas[i];
    return nullptr;
}

CPaneAreaRecord* CPageRecord::FindAreaOfPaneRecord(const CPaneRecord* pane) const
{
    if (!pane)
        return nullptr;
    for (int i = 0; i < kMaxPageAreas && m_areas[i]; ++i)
        if (m_areas[i]->HasPane(pane))
            return m_areas[i];
    return nullptr;
}

BOOL CPageRecord::MoveAreaOfPaneRecord(int n, int start, const CPaneRecord* pane)
{
    if (!pane || n < 0 || n >= kMaxPageAreas)
        return FALSE;
    for (int k = start < 0 ? 0 : start; k < kMaxPageAreas && m_areas[k]; ++k) {
        if (!m_areas[k]->HasPane(pane))
            continue;
        if (k != n)
            std::swap(m_areas[k], m_areas[n]);
        break;
    }
    return TRUE;
}

int CPageRecord::GetFreeSyncID() const
{
    for (int g = 0; g <= 8; ++g) {
        bool used = false;
        for (int i = 0; i < kMaxPageAreas && !used; ++i) {
            const CPaneRecord* p = GetActivePaneRecord(i);
            used = p && p->GetSyncID() == g;
        }
        if (!used)
            return g;
    }
    return -1;
}

void CPageRecord::ClearLonelySyncIDs()
{
    // Decided on the groups as they were, then cleared.
    int groups[kMaxPageAreas];
    for (int i = 0; i < kMaxPageAreas; ++i) {
        const CPaneRecord* p = GetActivePaneRecord(i);
        groups[i] = p ? p->GetSyncID() : -1;
    }
    for (int i = 0; i < kMaxPageAreas; ++i) {
        CPaneRecord* p = GetActivePaneRecord(i);
        if (!p)
            continue;
        bool shared = false;
        for (int j = 0; j < kMaxPageAreas && !shared; ++j)
            shared = j != i && GetActivePaneRecord(j) && groups[j] == groups[i];
        if (!shared)
            p->SetSyncID(-1);
    }
}

void CPageRecord::PrepareSystemSave(BOOL flag)
{
    if (flag == 1)
        StripPanesForSystem();
}

void CPageRecord::StopFontStorage()
{
    for (int i = 0; i < m_nAreaCount && i < kMaxPageAreas; ++i)
        if (CPaneRecord* pane = GetActivePaneRecord(i))
            pane->StopFontStorage();
}

void CPageRecord::StripPanesForSystem() const
{
    for (int i = 0; i < kMaxPageAreas && m_areas[i]; ++i)
        for (CPaneRecord* p : m_areas[i]->m_panes)
            if (p)
                p->StripUserSettings();
}

BOOL CPageRecord::SaveEmbeddedLists(IAttrSet* page, const char* element, BOOL titles) const
{
    if (!page)
        return FALSE;
    try {
        CMapStringToPtr written;
        int k = 0;
        for (int i = 0; i < m_nAreaCount && i < kMaxPageAreas; ++i) {
            if (!m_areas[i])
                continue;
            for (const CPaneRecord* p : m_areas[i]->m_panes) {
                IAttrSetPtr child(page->GetChild(element, "Index", IndexText(k++)), false);
                if (!child || !p)
                    return FALSE;
                // A pane without a user list or column set leaves its element bare.
                ProgramPageRecordServices().WritePaneList(*p, child, &written, titles);
            }
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CPageRecord::SaveSymbolLists(IAttrSet* page) const
{
    return SaveEmbeddedLists(page, "SymbolList", FALSE);
}

BOOL CPageRecord::SaveTitleLists(IAttrSet* page) const
{
    return SaveEmbeddedLists(page, "TitleList", TRUE);
}

int CPageRecord::GetPaneCount() const
{
    int count = 0;
    for (int i = 0; i < m_nAreaCount && i < kMaxPageAreas; ++i)
        if (m_areas[i])
            count += static_cast<int>(m_areas[i]->m_panes.size());
    return count;
}

BOOL CPageRecord::IsWarrantPage() const
{
    return m_strContent.Find("Warrant") >= 0;
}

void CPageRecord::InitFromLayout(const CArea& layout)
{
    ClearAreas();
    m_size = layout.GetSize();
    int count = layout.GetPaneCount();
    if (count <= 0)
        return;
    if (count > kMaxPageAreas)
        count = kMaxPageAreas;
    m_nAreaCount = count;
    for (int i = 0; i < count; ++i) {
        auto* pane = new CPaneRecord;
        pane->SetRect(layout.GetPaneRect(i));
        SetPaneRecord(i, pane);
    }
}

BOOL CPageRecord::IsEmpty() const
{
    if (m_nAreaCount > 1)
        return FALSE;
    if (m_nAreaCount <= 0)
        return TRUE;
    const CPaneAreaRecord* area = m_areas[0];
    if (!area)
        return TRUE;
    for (const CPaneRecord* p : area->m_panes)
        if (p && p->GetModeNo() != 0)
            return FALSE;
    return TRUE;
}

BOOL CPageRecord::Load(IAttrSet* page, BOOL systemPage, int version)
{
    ClearAreas();
    m_nFailArea = -1;
    if (!page)
        return FALSE;
    try {
        IAttrSetPtr param(page->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper h(param);
        CSize size;
        int active = 0, paneNo = 0, zoom = 0, inherit = 0;
        bool cross = true;
        h.GetAttr("Size", size);
        h.GetAttr("Active", active);
        h.GetAttr("PaneNo", paneNo);
        h.GetOptionalAttr("Zoom", zoom, 0);
        h.GetOptionalAttr("Inherit", inherit, 0);
        h.GetOptionalAttr("Name", m_strName, "");
        h.GetOptionalAttr("ShowCrossLine", cross, true);
        m_size = size;
        m_nActive = active;
        m_bZoom = zoom;
        m_bInherit = inherit;
        m_bShowCrossLine = TRUE;  // charts of a page read always draw the cross line

        IAttrSetPtr rule(page->GetChild("PageRule"), false);
        if (rule) {
            CAttrSetHelper r(rule);
            r.GetOptionalAttr("Content", m_strContent, "");
            r.GetOptionalAttr("SplitData", m_strSplitData, "");
            r.GetOptionalAttr("WLinkAddrs", m_strWLinkAddrs, DefaultWLinkAddrs());
            // A save leaves an empty text out: it is the default the page opens with then.
            if (m_strWLinkAddrs.IsEmpty())
                m_strWLinkAddrs = DefaultWLinkAddrs();
        }
        if (size.cx <= 0 || size.cy <= 0 || paneNo < 1 || paneNo > kMaxPageAreas)
            return FALSE;
        ProgramPageRecordServices().ReadEmbeddedLists(page);
        m_nAreaCount = paneNo;

        for (int i = 0; i < paneNo; ++i) {
            m_nFailArea = i;
            IAttrSetPtr paneEl(page->GetChild("Pane", "Index", IndexText(i)), false);
            if (!paneEl)
                return FALSE;
            CAttrSetHelper ph(paneEl);
            if (version == 104 && paneEl->HasAttribute("ShowTab"))
                version = 105;
            int modeNo = -1;
            ph.GetOptionalAttr("ModeNo", modeNo, -1);
            if (modeNo == -1) {
                // The older form: the element is the area's one pane record.
                CPaneRecord* pane = LoadPaneRecord(paneEl, version, systemPage);
                if (!pane)
                    return FALSE;
                auto* area = new CPaneAreaRecord;
                area->m_panes.push_back(pane);
                m_areas[i] = area;
            } else {
                auto* area = new CPaneAreaRecord;
                BOOL failedPane = FALSE;
                if (LoadAreaRecord(paneEl, version, systemPage, area, &failedPane)) {
                    m_areas[i] = area;
                } else {
                    delete area;
                    if (failedPane)
                        return FALSE;  // a pane that does not read refuses the page
                    // An area without its attributes or panes stays an empty slot.
                }
            }
        }
        m_nFailArea = -1;
        m_nVersion = version;
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}

BOOL CPageRecord::Save(IAttrSet* page, BOOL saveAsSystem) const
{
    if (!page)
        return FALSE;
    try {
        IAttrSetPtr param(page->GetChild("Param"), false);
        if (!param)
            return FALSE;
        CAttrSetHelper h(param);
        h.SetAttr("Size", m_size);
        h.SetAttr("Active", m_nActive);
        h.SetAttr("PaneNo", m_nAreaCount);
        h.SetAttr("Zoom", static_cast<int>(m_bZoom));
        h.SetAttr("Inherit", static_cast<int>(m_bInherit));
        if (!m_strName.IsEmpty())
            h.SetAttr("Name", m_strName);
        h.SetAttr("ShowCrossLine", m_bShowCrossLine != FALSE);
        if (saveAsSystem)
            StripPanesForSystem();

        IAttrSetPtr rule(page->GetChild("PageRule"), false);
        if (!rule)
            return FALSE;
        CAttrSetHelper r(rule);
        if (!m_strContent.IsEmpty()) r.SetAttr("Content", m_strContent);
        if (!m_strSplitData.IsEmpty()) r.SetAttr("SplitData", m_strSplitData);
        if (!m_strWLinkAddrs.IsEmpty()) r.SetAttr("WLinkAddrs", m_strWLinkAddrs);

        for (int i = 0; i < m_nAreaCount; ++i) {
            if (!m_areas[i])
                return FALSE;
            IAttrSetPtr paneEl(page->GetChild("Pane", "Index", IndexText(i)), false);
            if (!paneEl || !SaveAreaRecord(paneEl, kPageFormatVersion, m_areas[i]))
                return FALSE;
        }
        return TRUE;
    } catch (const _com_error&) {
        return FALSE;
    }
}
