#pragma once
// Auto-play lists: named sequences of pages that a main window shows one
// after the other, each for its own number of seconds. The store keeps every
// list of the user's "AutoPlayList.xml" and, in memory only, the list each
// main window chose (by the frame's number).
#include "win32/afx.h"
#include "win32/afxcoll.h"

#include <vector>

namespace msxml {
class IXMLDOMNodePtr;
}

class CAutoPlayItem {
public:
    CAutoPlayItem() = default;
    CAutoPlayItem(const CString& name, const CString& url, int time) : m_name(name), m_url(url), m_time(time) {}
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetUrl() const { return m_url; }
    void SetUrl(const CString& url) { m_url = url; }
    int GetTime() const { return m_time; }
    void SetTime(int seconds) { m_time = seconds; }

private:
    CString m_name;
    CString m_url;
    int m_time = 10;
};

class CAutoPlayList {
public:
    // A new list identifier: a GUID as "XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX".
    static CString NewID();

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetID() const { return m_id; }
    void SetID(const CString& id) { m_id = id; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    BOOL GetItem(int index, CAutoPlayItem& out) const;
    void AddItem(const CAutoPlayItem& item) { m_items.push_back(item); }
    void ClearItems() { m_items.clear(); }

    // Appends the list's "List" element (tab-indented lines).
    void WriteXml(CString& text) const;
    // Reads a "List" element; FALSE when it or one of its items lacks an
    // attribute.
    BOOL ReadXml(const msxml::IXMLDOMNodePtr& node);

private:
    CString m_name;
    CString m_id;
    std::vector<CAutoPlayItem> m_items;
};

class CAutoPlayListStore {
public:
    CAutoPlayListStore();
    ~CAutoPlayListStore();
    CAutoPlayListStore(const CAutoPlayListStore&) = delete;
    CAutoPlayListStore& operator=(const CAutoPlayListStore&) = delete;

    int GetCount() const { return static_cast<int>(m_lists.size()); }
    BOOL GetAt(int index, CAutoPlayList*& out) const;
    // -1 for an empty id or when no list has exactly that id.
    int IndexOfID(const CString& id) const;
    BOOL FindByID(const CString& id, CAutoPlayList*& out) const;
    // The store takes the list (FALSE for null).
    BOOL Add(CAutoPlayList* list);
    // `list` takes the place of the list with that id, which is deleted.
    BOOL ReplaceByID(const CString& id, CAutoPlayList* list);
    BOOL RemoveByID(const CString& id);
    // Deletes every list and forgets the selections.
    void Clear();

    // The list index a main window chose (-1: none).
    void SetSelection(int key, int index) { m_selection.SetAt(key, index); }
    int GetSelection(int key) const;

    // "AutoPlayList.xml" of `folder`; Save writes by write-then-rename. A
    // file that is missing, not XML or without its root leaves the store
    // empty; a list with a missing attribute ends the reading there.
    BOOL Save(const CString& folder) const;
    BOOL Load(const CString& folder);
    // The whole text Save writes.
    CString BuildText() const;

    // Rewrites "AutoPlayList.xml" of `folder` line by line, `from` replaced
    // by `to` (the settings folder moved). A missing file is left alone.
    static void ReplaceInFile(const CString& from, const CString& to, const CString& folder);

private:
    std::vector<CAutoPlayList*> m_lists;
    CMap<int, int, int, int> m_selection;
};
