// CPaneRecord: the drawn figures of the pane. The record keeps its figures
// as text (ToolDataCommand, one section per key); the list holds the figures
// of the current key and is written back into the text on every change.
#include "pages/records/tooldatastore.h"
#include "pages/records/panerecord.h"

#include <algorithm>
#include <new>

CPaneRecord::ToolList::ToolList() : list(new ToolDrawObjectList) {}
CPaneRecord::ToolList::ToolList(const ToolList&) : list(new ToolDrawObjectList) {}
CPaneRecord::ToolList& CPaneRecord::ToolList::operator=(const ToolList& other) {
    if (this != &other) list->clear();
    return *this;
}
CPaneRecord::ToolList::~ToolList() { delete list; }

ToolDrawObjectList* CPaneRecord::GetToolList() { return m_toolObjects.list; }

int CPaneRecord::GetToolCount() const { return static_cast<int>(m_toolObjects.list->size()); }

void CPaneRecord::SetToolKey(const char* key) {
    m_toolObjects.list->clear();
    m_strToolKey = key ? key : "";
    if (!m_strToolKey.IsEmpty())
        CToolDataStore::ParseToolSection(m_strToolKey, m_strToolData, m_toolObjects.list);
}

int ToolsDiffer(const ToolDrawObject& a, const ToolDrawObject& b) { return a == b ? 0 : 1; }

int CPaneRecord::FindTool(const ToolDrawObject& obj) const {
    int at = 0;
    for (const ToolDrawObject& tool : *m_toolObjects.list) {
        if (ToolsDiffer(tool, obj) == 0) return at;
        ++at;
    }
    return -1;
}

BOOL CPaneRecord::AddTool(const ToolDrawObject& obj) {
    ToolDrawObjectList& list = *m_toolObjects.list;
    if (FindTool(obj) >= 0) return TRUE;
    try {
        list.push_back(obj);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    StoreTools();
    return TRUE;
}

int CPaneRecord::RemoveTools(const int* positions, int count) {
    ToolDrawObjectList& list = *m_toolObjects.list;
    int removed = 0;
    if (!positions) {
        removed = static_cast<int>(list.size());
        list.clear();
    } else {
        int at = 0, next = 0;
        for (auto it = list.begin(); it != list.end() && next < count; ++at) {
            if (positions[next] == at) {
                it = list.erase(it);
                ++removed;
                ++next;
            } else {
                ++it;
            }
        }
    }
    StoreTools();
    return removed;
}

void CPaneRecord::StoreTools() {
    if (m_strToolKey.IsEmpty()) return;
    m_strToolData =
        CToolDataStore::MergeToolSection(m_strToolKey, m_strToolData, CToolDataStore::FormatTools(*m_toolObjects.list));
}
