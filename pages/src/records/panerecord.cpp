// Pane record: "Param" and the "Mode" elements of the pane's modes.
#include "pages/records/panerecord.h"

#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "pages/modes/modedata.h"
#include "pages/records/pagerecordservices.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "win32/afxcoll.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

namespace {

[[noreturn]] void Fail()
{
    throw _com_error(E_FAIL);
}

CString IndexText(int mode)
{
    CString text;
    text.Format("%d", mode);
    return text;
}

// The "Mode" element of a mode, or null.
IAttrSetPtr ModeElement(IAttrSet* element, int mode)
{
    return IAttrSetPtr(element->GetChild("Mode", "Index", IndexText(mode)), false);
}

// Appends a stored element (XML text) under the element of a writing set.
void AppendStored(IAttrSet* element, const CString& xml)
{
    CXmlDoc stored;
    if (!stored.LoadString(xml))
        Fail();
    msxml::IXMLDOMElementPtr target = element->GetElement();
    if (!target)
        Fail();
    target->appendChild(stored.GetRoot());
}

} // namespace

CPaneRecord::CPaneRecord() = default;

CPaneRecord::CPaneRecord(const CPaneRecord& other)
    : m_rect(other.m_rect),
      m_nMode(other.m_nMode),
      m_nKeptMode(other.m_nKeptMode),
      m_nSyncID(other.m_nSyncID),
      m_strToolData(other.m_strToolData),
      m_strLoadedToolData(other.m_strLoadedToolData),
      m_strPaneName(other.m_strPaneName)
{
    CopyModes(other);
}

CPaneRecord& CPaneRecord::operator=(const CPaneRecord& other)
{
    if (this == &other)
        return *this;
    CPaneRecord copy(other);
    FreeModes();
    m_rect = copy.m_rect;
    m_nMode = copy.m_nMode;
    m_nKeptMode = copy.m_nKeptMode;
    m_nSyncID = copy.m_nSyncID;
    m_nCurrentToolId = 0;
    m_strToolKey.Empty();
    m_strToolData = copy.m_strToolData;
    m_strLoadedToolData = copy.m_strLoadedToolData;
    m_strPaneName = copy.m_strPaneName;
    m_modeData.swap(copy.m_modeData);
    m_modeIndex.swap(copy.m_modeIndex);
    m_modeOf.swap(copy.m_modeOf);
    m_rawModes.swap(copy.m_rawModes);
    return *this;
}

CPaneRecord::~CPaneRecord()
{
    FreeModes();
}

void CPaneRecord::FreeModes()
{
    for (CModeData* data : m_modeData)
        delete data;
    m_modeData.assign(1, nullptr);
    m_modeIndex = {{0, 0}};
    m_modeOf.fill(nullptr);
    m_rawModes.clear();
}

void CPaneRecord::CopyModes(const CPaneRecord& other)
{
    for (const auto& [mode, at] : other.m_modeIndex) {
        const CModeData* src = other.m_modeData[at];
        if (!src)
            continue;
        CModeData* copy = ProgramPageRecordServices().CreateModeData(src->GetModeNo());
        if (!copy)
            continue;
        copy->CopyFrom(*src);
        AddModeData(copy, mode);
    }
    m_rawModes = other.m_rawModes;
}

void CPaneRecord::CloneFrom(const CPaneRecord& other)
{
    if (this == &other)
        return;
    FreeModes();
    m_rect = other.m_rect;
    m_nMode = other.m_nMode;
    m_nKeptMode = other.m_nKeptMode;
    m_nSyncID = other.m_nSyncID;
    m_strPaneName = other.m_strPaneName;
    CopyModes(other);
}

void CPaneRecord::Reset()
{
    FreeModes();
    m_rect.SetRectEmpty();
    m_nMode = 0;
    m_nKeptMode = -1;
    m_nSyncID = -1;
    m_nCurrentToolId = 0;
    m_strToolData.Empty();
    m_strLoadedToolData.Empty();
    SetToolKey(nullptr);
    for (int mode = 1; mode <= kMaxPaneMode; ++mode)
        CreateModeData(mode);
}

// ---- modes ----

void CPaneRecord::SetModeNo(int mode)
{
    if (mode != m_nMode && m_nKeptMode >= 0) {
        m_rawModes.erase(m_nKeptMode);
        m_nKeptMode = -1;
    }
    m_nMode = mode;
}

CModeData* CPaneRecord::GetModeData(int mode) const
{
    if (mode >= 0 && mode <= kMaxPaneMode)
        return m_modeOf[static_cast<size_t>(mode)];
    const auto it = m_modeIndex.find(mode);
    return it == m_modeIndex.end() ? nullptr : m_modeData[it->second];
}

void CPaneRecord::AddModeData(CModeData* data, int mode)
{
    if (!data)
        return;
    m_modeData.push_back(data);
    m_modeIndex[mode] = static_cast<int>(m_modeData.size() - 1);
    if (mode >= 0 && mode <= kMaxPaneMode)
        m_modeOf[static_cast<size_t>(mode)] = data;
}

CModeData* CPaneRecord::CreateModeData(int mode)
{
    CModeData* data = ProgramPageRecordServices().CreateModeData(mode);
    AddModeData(data, mode);
    return data;
}

void CPaneRecord::ClearInitFlags()
{
    for (CModeData* data : m_modeData)
        if (data)
            data->SetInit(0);
}

void CPaneRecord::StopFontStorage()
{
    for (size_t i = 1; i < m_modeData.size(); ++i)
        if (m_modeData[i])
            m_modeData[i]->SetInit(0);
}

void CPaneRecord::StripUserSettings()
{
    for (CModeData* data : m_modeData)
        if (data)
            data->StripUserSettings();
}

void CPaneRecord::ApplyCommandText(const CString& text, int flag)
{
    if (m_nMode < 1 || m_nMode > kMaxPaneMode)
        return;
    if (CModeData* data = GetCurrentModeData())
        data->ApplyCommandText(text, flag);
}

BOOL CPaneRecord::AcceptsSymbol(const CString& symbol) const
{
    CModeData* data = GetCurrentModeData();
    return data ? data->SetSymbol(symbol, FALSE, TRUE) : FALSE;
}

BOOL CPaneRecord::QueryCommandText(const CString& /*text*/, int& value) const
{
    value = 0;
    return TRUE;
}

CString CPaneRecord::GetModeXml() const
{
    const auto it = m_rawModes.find(m_nMode);
    return it == m_rawModes.end() ? CString() : it->second;
}

// ---- reading ----

void CPaneRecord::ReadParam(IAttrSet* element)
{
    if (!element)
        Fail();
    IAttrSetPtr param(element->GetChild("Param"), false);
    if (!param)
        Fail();
    CAttrSetHelper h(param);
    CRect rect;
    int mode = 0, sync = -1;
    h.GetAttr("Rect", rect);
    h.GetAttr("Mode", mode);
    h.GetAttr("SyncID", sync);
    m_rect = rect;
    m_nSyncID = sync;
    h.GetOptionalAttr("ToolDataCommand", m_strToolData, "");
    m_strLoadedToolData = m_strToolData;
    h.GetOptionalAttr("PaneName", m_strPaneName, "");
    m_nKeptMode = -1;
    if (mode < 0 || mode > kMaxPaneMode) {
        m_nMode = 0;
    } else if (mode != 0 && ProgramPageRecordServices().IsModeHidden(mode)) {
        // Not shown to this user; kept as read for the next save.
        m_nMode = 0;
        m_nKeptMode = mode;
    } else {
        m_nMode = mode;
    }
}

void CPaneRecord::LoadMode(IAttrSet* element, int mode, BOOL current, int version)
{
    IAttrSetPtr set = ModeElement(element, mode);
    if (!set)
        return;
    IPageRecordServices& services = ProgramPageRecordServices();
    CModeData* data = GetModeData(mode);
    if (!data && (mode == m_nKeptMode || !services.HasModeClass(mode))) {
        m_rawModes[mode] = set->GetXml();
        return;
    }
    if (!data)
        data = CreateModeData(mode);
    if (!data)
        return;
    if (!services.ReadModeData(*data, set, current, version))
        Fail();
}

BOOL CPaneRecord::LoadCurrentMode(IAttrSet* element, int version)
{
    ReadParam(element);
    const int mode = m_nKeptMode >= 0 ? m_nKeptMode : m_nMode;
    if (mode == 0)
        return TRUE;
    LoadMode(element, mode, TRUE, version);
    return TRUE;
}

BOOL CPaneRecord::LoadAllModes(IAttrSet* element, int version)
{
    ReadParam(element);
    for (int mode = 1; mode <= kMaxPaneMode; ++mode) {
        const BOOL current = mode == m_nMode || mode == m_nKeptMode;
        IAttrSetPtr set = ModeElement(element, mode);
        if (!set) {
            if (current)
                Fail();
            continue;
        }
        LoadMode(element, mode, current, version);
    }
    return TRUE;
}

BOOL CPaneRecord::Load(IAttrSet* element, int version)
{
    try {
        return LoadCurrentMode(element, version);
    } catch (const _com_error&) {
        return FALSE;
    }
}

// ---- writing ----

void CPaneRecord::WriteParam(IAttrSet* element) const
{
    if (!element)
        Fail();
    IAttrSetPtr param(element->GetChild("Param"), false);
    if (!param)
        Fail();
    CAttrSetHelper h(param);
    h.SetAttr("Rect", m_rect);
    h.SetAttr("Mode", m_nKeptMode >= 0 ? m_nKeptMode : m_nMode);
    h.SetAttr("SyncID", m_nSyncID);
    if (!m_strToolData.IsEmpty())
        h.SetAttr("ToolDataCommand", m_strToolData);
    if (!m_strPaneName.IsEmpty())
        h.SetAttr("PaneName", m_strPaneName);
}

void CPaneRecord::SaveMode(IAttrSet* element, int mode, int version) const
{
    CModeData* data = GetModeData(mode);
    if (data && data->IsInit()) {
        IAttrSetPtr set(element->GetChild("Mode", "Index", IndexText(data->GetModeNo())), false);
        if (!set)
            Fail();
        if (!ProgramPageRecordServices().WriteModeData(*data, set, version))
            Fail();
        return;
    }
    const auto raw = m_rawModes.find(mode);
    if (raw != m_rawModes.end())
        AppendStored(element, raw->second);
}

BOOL CPaneRecord::SaveCurrentMode(IAttrSet* element, int version) const
{
    WriteParam(element);
    const int mode = m_nKeptMode >= 0 ? m_nKeptMode : m_nMode;
    if (mode > 0 && mode <= kMaxPaneMode)
        SaveMode(element, mode, version);
    return TRUE;
}

BOOL CPaneRecord::SaveAllModes(IAttrSet* element, int version) const
{
    WriteParam(element);
    for (int mode = 1; mode <= kMaxPaneMode; ++mode)
        SaveMode(element, mode, version);
    return TRUE;
}

BOOL CPaneRecord::Save(IAttrSet* element, int version) const
{
    try {
        return SaveCurrentMode(element, version);
    } catch (const _com_error&) {
        return FALSE;
    }
}

// ---- list and title references ----

BOOL CPaneRecord::WriteListRef(IAttrSet* element, CMapStringToPtr* written) const
{
    if (!written || !element)
        return FALSE;
    try {
        CModeData* data = GetCurrentModeData();
        if (!data || !data->HasListID())
            return FALSE;
        CListID* current = data->GetListID(0);
        if (!current)
            return FALSE;
        CListID id = *current;
        id.SetNameAndList(g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr);
        if (id.GetID().IsEmpty())
            return FALSE;
        const CString key = id.ToString();
        void* seen = nullptr;
        if (written->Lookup(key, seen))
            return FALSE;
        CAttrSetHelper(element).SetAttr("ListID", id.ToListString());
        written->SetAt(key, nullptr);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

BOOL CPaneRecord::WriteTitleRef(IAttrSet* element, CMapStringToPtr* written) const
{
    if (!written || !element)
        return FALSE;
    try {
        CModeData* data = GetCurrentModeData();
        CString titleId;
        if (!data || !data->GetTitleID(titleId))
            return FALSE;
        RODIvuviRer* titles = g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr;
        const CQVTitle* title = titles ? titles->GetTitle(titleId, FALSE) : nullptr;
        if (!title || title->IsSystemTitle())
            return FALSE;
        void* seen = nullptr;
        if (written->Lookup(title->GetID(), seen))
            return FALSE;
        CAttrSetHelper h(element);
        h.SetAttr("ID", title->GetID());
        h.SetAttr("Name", title->GetName());
        h.SetAttr("CycleTime", title->GetCycleTime());
        h.SetAttr("Value", title->GetFieldList());
        written->SetAt(title->GetID(), nullptr);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
