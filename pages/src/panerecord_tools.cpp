// CPaneRecord: the drawn figures of the pane. The record keeps its figures
// as text (ToolDataCommand, one section per key); the list holds the figures
// of the current key and is written back into the text on every change.
#include "chart/tooldatastore.h"
#include "pages/panerecord.h"

#include <algorithm>
#include <new>

CPaneRecord::ToolList::ToolList() : list(new ToolDrawObjectList) {}
CPaneRecord::ToolList::ToolList(const ToolList&) : list(new ToolDrawObjectList) {}
CPaneRecord::ToolList& CPaneRecord::ToolList::operator=(const ToolList& other) {
    if (this != &other) list->clear();
    return *this;
}
CPaneRecord::ToolList::~ToolList() { delete list; }

ToolDrawObjectList* CPaneRecord::GetToolObjects() { return m_toolObjects.list; }

int CPaneRecord::GetToolObjectCount() const { return static_cast<int>(m_toolObjects.list->size()); }

void CPaneRecord::LoadToolObjects(const char* key) {
    m_toolObjects.list->clear();
    m_strToolKey = key ? key : "";
    if (!m_strToolKey.IsEmpty())
        CToolDataStore::ParseToolSection(m_strToolKey, m_strToolData, m_toolObjects.list);
}

BOOL CPaneRecord::AddToolObject(const ToolDrawObject& obj) {
    ToolDrawObjectList& list = *m_toolObjects.list;
    if (std::find(list.begin(), list.end(), obj) != list.end()) return TRUE;
    try {
        list.push_back(obj);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    StoreToolObjects();
    return TRUE;
}

int CPaneRecord::RemoveToolObjects(const int* positions, int count) {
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
    StoreToolObjects();
    return removed;
}

void CPaneRecord::StoreToolObjects() {
    if (m_strToolKey.IsEmpty()) return;
    m_strToolData =
        CToolDataStore::MergeToolSection(m_strToolKey, m_strToolData, CToolDataStore::FormatTools(*m_toolObjects.list));
}
