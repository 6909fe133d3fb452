#pragma once
// One entry of a configured menu (menu bar, tool-bar drop-downs, symbol
// pop-ups, bookmarks): a set of named attributes and an ordered, owned list of
// child entries. A separator is an entry whose "Text", "Url" and "Desc" are
// all set to the empty text. An attribute never set is absent, which differs
// from one set to the empty text.
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CMenuItemData {
public:
    CMenuItemData() = default;
    virtual ~CMenuItemData();
    CMenuItemData(const CMenuItemData&) = delete;
    CMenuItemData& operator=(const CMenuItemData&) = delete;

    // Attribute names the menus use.
    static constexpr const char* kText = "Text";
    static constexpr const char* kUrl = "Url";
    static constexpr const char* kDesc = "Desc";
    static constexpr const char* kCode = "Code";
    static constexpr const char* kTarvelUSTag = "TarvelUSTag";
    static constexpr const char* kExtType = "ExtType";
    static constexpr const char* kExtParam = "ExtParam";

    // FALSE (value untouched) when the attribute was never set.
    BOOL GetAttr(LPCTSTR name, CString& value) const;
    // The attribute read as a signed decimal number; FALSE when absent or
    // when it is not one.
    BOOL GetIntAttr(LPCTSTR name, int& value) const;
    void SetAttr(LPCTSTR name, LPCTSTR value);
    void SetIntAttr(LPCTSTR name, int value);
    BOOL HasAttr(LPCTSTR name) const;

    BOOL GetText(CString& v) const { return GetAttr(kText, v); }
    BOOL GetUrl(CString& v) const { return GetAttr(kUrl, v); }
    BOOL GetDesc(CString& v) const { return GetAttr(kDesc, v); }
    BOOL GetTarvelUSTag(CString& v) const { return GetAttr(kTarvelUSTag, v); }
    BOOL GetExtParam(CString& v) const { return GetAttr(kExtParam, v); }
    BOOL GetCode(int& v) const { return GetIntAttr(kCode, v); }
    BOOL GetExtType(int& v) const { return GetIntAttr(kExtType, v); }
    void SetText(LPCTSTR v) { SetAttr(kText, v); }
    void SetUrl(LPCTSTR v) { SetAttr(kUrl, v); }
    void SetDesc(LPCTSTR v) { SetAttr(kDesc, v); }
    void SetTarvelUSTag(LPCTSTR v) { SetAttr(kTarvelUSTag, v); }
    void SetExtParam(LPCTSTR v) { SetAttr(kExtParam, v); }
    void SetCode(int v) { SetIntAttr(kCode, v); }
    void SetExtType(int v) { SetIntAttr(kExtType, v); }

    // "Text", "Url" and "Desc" all set and empty.
    BOOL IsSeparator() const;
    void MakeSeparator();

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Null for an index outside the list.
    CMenuItemData* GetChild(int index) const;
    // Takes ownership; returns the child.
    CMenuItemData* AddChild(std::unique_ptr<CMenuItemData> child);
    void RemoveAllChildren() { m_children.clear(); }

    // A deep copy: the attributes and copies of all children (each of its
    // own class).
    virtual std::unique_ptr<CMenuItemData> Clone() const;

protected:
    // This entry's attributes and copies of `other`'s children.
    void CopyFrom(const CMenuItemData& other);

private:
    // The names above have a slot each (set when their bit of m_known is);
    // any other name goes to a short list searched in order.
    static constexpr int kSlotCount = 7;
    static int SlotOf(const char* name);
    CString m_slots[kSlotCount];
    unsigned m_known = 0;
    std::vector<std::pair<std::string, CString>> m_attrs;
    const CString* Find(LPCTSTR name) const;
    std::vector<std::unique_ptr<CMenuItemData>> m_children;
};

// A top menu or a symbol menu: its entries are the children; the name is the
// "name" attribute of its Menu element (empty when absent).
class CTopMenuData : public CMenuItemData {
public:
    const CString& GetName() const { return m_name; }
    void SetName(LPCTSTR name) { m_name = name; }

    std::unique_ptr<CMenuItemData> Clone() const override { return CloneMenu(); }
    std::unique_ptr<CTopMenuData> CloneMenu() const;

private:
    CString m_name;
};

// The extra tick modes of a symbol type (and sub-type).
class CTickModeEntry : public CMenuItemData {
public:
    int m_nSymbolType = -1;
    int m_nSubType = 0;
    CString m_strModes;   // "1,2,3," followed by the configured modes

    std::unique_ptr<CMenuItemData> Clone() const override;
};
