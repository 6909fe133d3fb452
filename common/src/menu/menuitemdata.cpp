// Configured menu entries: named attributes and owned children.
#include "common/menu/menuitemdata.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

CMenuItemData::~CMenuItemData() = default;

int CMenuItemData::SlotOf(const char* name) {
    static constexpr const char* kNames[kSlotCount] = {kText, kUrl, kDesc, kCode, kTarvelUSTag, kExtType, kExtParam};
    for (int i = 0; i < kSlotCount; ++i)
        if (name == kNames[i]) return i;
    for (int i = 0; i < kSlotCount; ++i)
        if (std::strcmp(name, kNames[i]) == 0) return i;
    return -1;
}

const CString* CMenuItemData::Find(LPCTSTR name) const {
    const char* key = name ? name : "";
    int slot = SlotOf(key);
    if (slot >= 0) return (m_known & (1u << slot)) ? &m_slots[slot] : nullptr;
    for (const auto& a : m_attrs)
        if (a.first == key) return &a.second;
    return nullptr;
}

BOOL CMenuItemData::GetAttr(LPCTSTR name, CString& value) const {
    const CString* v = Find(name);
    if (!v) return FALSE;
    value = *v;
    return TRUE;
}

BOOL CMenuItemData::GetIntAttr(LPCTSTR name, int& value) const {
    const CString* text = Find(name);
    if (!text || text->IsEmpty()) return FALSE;
    const char* s = text->GetString();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return FALSE;
    value = static_cast<int>(v);
    return TRUE;
}

void CMenuItemData::SetAttr(LPCTSTR name, LPCTSTR value) {
    const char* key = name ? name : "";
    int slot = SlotOf(key);
    if (slot >= 0) {
        m_slots[slot] = value ? value : "";
        m_known |= 1u << slot;
        return;
    }
    for (auto& a : m_attrs) {
        if (a.first == key) {
            a.second = value ? value : "";
            return;
        }
    }
    m_attrs.emplace_back(key, value ? value : "");
}

void CMenuItemData::SetIntAttr(LPCTSTR name, int value) {
    CString text;
    text.Format("%d", value);
    SetAttr(name, text);
}

BOOL CMenuItemData::HasAttr(LPCTSTR name) const { return Find(name) ? TRUE : FALSE; }

BOOL CMenuItemData::IsSeparator() const {
    CString text, url, desc;
    return GetText(text) && GetUrl(url) && GetDesc(desc) && text.IsEmpty() && url.IsEmpty() && desc.IsEmpty();
}

void CMenuItemData::MakeSeparator() {
    SetText("");
    SetUrl("");
    SetDesc("");
}

CMenuItemData* CMenuItemData::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

CMenuItemData* CMenuItemData::AddChild(std::unique_ptr<CMenuItemData> child) {
    if (!child) return nullptr;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void CMenuItemData::CopyFrom(const CMenuItemData& other) {
    for (int i = 0; i < kSlotCount; ++i) m_slots[i] = other.m_slots[i];
    m_known = other.m_known;
    m_attrs = other.m_attrs;
    m_children.clear();
    m_children.reserve(other.m_children.size());
    for (const auto& c : other.m_children) m_children.push_back(c->Clone());
}

std::unique_ptr<CMenuItemData> CMenuItemData::Clone() const {
    auto copy = std::make_unique<CMenuItemData>();
    copy->CopyFrom(*this);
    return copy;
}

std::unique_ptr<CTopMenuData> CTopMenuData::CloneMenu() const {
    auto copy = std::make_unique<CTopMenuData>();
    copy->CopyFrom(*this);
    copy->m_name = m_name;
    return copy;
}

std::unique_ptr<CMenuItemData> CTickModeEntry::Clone() const {
    auto copy = std::make_unique<CTickModeEntry>();
    copy->CopyFrom(*this);
    copy->m_nSymbolType = m_nSymbolType;
    copy->m_nSubType = m_nSubType;
    copy->m_strModes = m_strModes;
    return copy;
}
