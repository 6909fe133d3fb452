#pragma once
// Attribute sets: how settings records store themselves in XML.
//
// IAttrSet is a reference-counted view of one XML element: its attributes as
// texts, its children by name or by a key attribute, and its XML text. A set is
// made either for reading or for writing (CXmlAttrSet::Create's flag): asking a
// writing set for a child that does not exist creates it (so a writer creates
// elements in the order it asks for them); a reading set answers null.
// CAttrSetHelper puts typed values on top.
//
//     CXmlDoc doc;
//     doc.LoadString("<Mode/>");
//     IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
//     CAttrSetHelper h(set);
//     h.SetAttr("FontSize", 12);
//     IAttrSetPtr child(set->GetChild("Modes", "Index", "0"), false);
//     ...
//     int size; h.GetOptionalAttr("FontSize", size, 0);
//
// Errors: CAttrSetHelper raises `_com_error` (msxml/com.h) when a required
// attribute is missing (GetAttr), when a stored value cannot be read as the
// type asked for (GetAttr and GetOptionalAttr), when a name is not an XML name
// (SetAttr) and when it has no set (E_POINTER). Settings records catch it and
// report FALSE. IAttrSet itself never throws.
//
// Text forms (what the attribute holds):
//   int, long, 64-bit: decimal ("-12"); UINT, DWORD, COLORREF: decimal ("255")
//   bool:              "1" / "0" (reading also takes "true"/"false" and any number)
//   double:            the shortest text that reads back to the same value ("0.1")
//   CString:           the text itself
//   CPoint / CSize:    "x,y" / "cx,cy";  CRect: "left,top,right,bottom"
//   number lists:      "1,2,3" ("" for an empty list)
//   text lists:        each entry followed by ',', with '\' and ',' in an entry
//                      written as "\\" and "\," ("" for an empty list, "," for
//                      one empty entry)
#include "msxml/msxml.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class IAttrSet {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    // TRUE for a set made for writing (children are created on demand).
    virtual BOOL IsWriting() const = 0;
    // The element's name.
    virtual CString GetName() const = 0;

    // The attribute's text; FALSE (value unchanged) when there is none.
    virtual BOOL GetAttribute(LPCTSTR name, CString& value) const = 0;
    virtual BOOL HasAttribute(LPCTSTR name) const = 0;
    // Sets (or adds, after the others) the attribute; FALSE for a name that is
    // not an XML name.
    virtual BOOL SetAttribute(LPCTSTR name, LPCTSTR value) = 0;
    virtual BOOL RemoveAttribute(LPCTSTR name) = 0;

    // The first child element of that name. In a writing set a missing child
    // is appended; in a reading set the answer is then null. The caller owns
    // one reference (Release it, or hold it in an IAttrSetPtr without AddRef).
    virtual IAttrSet* GetChild(LPCTSTR name) = 0;
    // The first child element of that name whose attribute `keyName` has the
    // text `keyValue`; a writing set appends one with that attribute when none
    // matches.
    virtual IAttrSet* GetChild(LPCTSTR name, LPCTSTR keyName, LPCTSTR keyValue) = 0;

    // The element as XML text (UTF-8, the DOM's serialisation).
    virtual CString GetXml() const = 0;
    // The element behind the set.
    virtual msxml::IXMLDOMElementPtr GetElement() const = 0;

protected:
    virtual ~IAttrSet() = default;
};

// Holds one reference to an IAttrSet and releases it.
class IAttrSetPtr {
public:
    IAttrSetPtr() = default;
    IAttrSetPtr(std::nullptr_t) {}
    // With addRef false the pointer takes over a reference the caller owns
    // (what Create and GetChild return).
    explicit IAttrSetPtr(IAttrSet* p, bool addRef = true) : p_(p) { if (p_ && addRef) p_->AddRef(); }
    IAttrSetPtr(const IAttrSetPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    IAttrSetPtr(IAttrSetPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    IAttrSetPtr& operator=(IAttrSetPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    ~IAttrSetPtr() { if (p_) p_->Release(); }
    void Attach(IAttrSet* p) { IAttrSetPtr t(p, false); std::swap(p_, t.p_); }
    IAttrSet* Detach() { IAttrSet* p = p_; p_ = nullptr; return p; }
    void Release() { IAttrSetPtr t; std::swap(p_, t.p_); }
    IAttrSet* operator->() const { return p_; }
    operator IAttrSet*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    IAttrSet* p_ = nullptr;
};

// The attribute set over a DOM element.
class CXmlAttrSet : public IAttrSet {
public:
    // A set over `element` (for writing when `create` is TRUE), with one
    // reference for the caller; null when the element is null.
    static IAttrSet* Create(const msxml::IXMLDOMElementPtr& element, BOOL create);

    ULONG AddRef() override;
    ULONG Release() override;
    BOOL IsWriting() const override { return m_create; }
    CString GetName() const override;
    BOOL GetAttribute(LPCTSTR name, CString& value) const override;
    BOOL HasAttribute(LPCTSTR name) const override;
    BOOL SetAttribute(LPCTSTR name, LPCTSTR value) override;
    BOOL RemoveAttribute(LPCTSTR name) override;
    IAttrSet* GetChild(LPCTSTR name) override;
    IAttrSet* GetChild(LPCTSTR name, LPCTSTR keyName, LPCTSTR keyValue) override;
    CString GetXml() const override;
    msxml::IXMLDOMElementPtr GetElement() const override { return m_element; }

private:
    CXmlAttrSet(const msxml::IXMLDOMElementPtr& element, BOOL create);
    ~CXmlAttrSet() override = default;
    msxml::IXMLDOMElementPtr m_element;
    BOOL m_create;
    ULONG m_refs = 1;
};

namespace zirevu::detail {
// A growable array: MFC's (GetSize/GetAt/Add/RemoveAll) or std::vector.
template <class A>
concept MfcArray = requires(A a, const A ca) {
    { ca.GetSize() } -> std::convertible_to<long long>;
    ca.GetAt(0);
    a.RemoveAll();
};
template <class A>
concept StdVector = requires(A a, const A ca) {
    { ca.size() } -> std::convertible_to<std::size_t>;
    ca[0];
    a.clear();
    a.push_back(ca[0]);
};
template <class A>
using ArrayElement = std::remove_cvref_t<decltype(std::declval<const A&>()[0])>;
template <class A>
concept NumberArray = (MfcArray<A> || StdVector<A>) && std::is_arithmetic_v<ArrayElement<A>>;
template <class A>
concept TextArray = (MfcArray<A> || StdVector<A>) && std::is_convertible_v<ArrayElement<A>, CString> &&
                    !std::is_arithmetic_v<ArrayElement<A>>;

template <class A> long long Size(const A& a) {
    if constexpr (MfcArray<A>) return static_cast<long long>(a.GetSize()); else return static_cast<long long>(a.size());
}
template <class A> void Clear(A& a) {
    if constexpr (MfcArray<A>) a.RemoveAll(); else a.clear();
}
template <class A, class V> void Append(A& a, V&& v) {
    if constexpr (MfcArray<A>) a.Add(std::forward<V>(v)); else a.push_back(std::forward<V>(v));
}
} // namespace zirevu::detail

// Typed reads and writes over an attribute set (see the text forms above).
class CAttrSetHelper {
public:
    explicit CAttrSetHelper(IAttrSet* set) : m_set(set) {}
    IAttrSet* GetAttrSet() const { return m_set; }

    // ---- writes (raise _com_error for an invalid name or no set)
    void SetAttr(LPCTSTR name, LPCTSTR value);
    void SetAttr(LPCTSTR name, const CString& value) { SetAttr(name, value.GetString()); }
    void SetAttr(LPCTSTR name, int value);
    void SetAttr(LPCTSTR name, UINT value);
    void SetAttr(LPCTSTR name, long value);
    void SetAttr(LPCTSTR name, unsigned long value);
    void SetAttr(LPCTSTR name, long long value);
    void SetAttr(LPCTSTR name, unsigned long long value);
    void SetAttr(LPCTSTR name, bool value);
    void SetAttr(LPCTSTR name, double value);
    void SetAttr(LPCTSTR name, const CPoint& value);
    void SetAttr(LPCTSTR name, const CSize& value);
    void SetAttr(LPCTSTR name, const CRect& value);
    // A fixed-length number list.
    void SetAttr(LPCTSTR name, const int* values, int count);
    template <zirevu::detail::NumberArray A>
    void SetAttr(LPCTSTR name, const A& values) {
        std::vector<long long> v;
        for (long long i = 0; i < zirevu::detail::Size(values); ++i)
            v.push_back(static_cast<long long>(values[static_cast<decltype(zirevu::detail::Size(values))>(i)]));
        SetNumberList(name, v);
    }
    template <zirevu::detail::TextArray A>
    void SetAttr(LPCTSTR name, const A& values) {
        std::vector<CString> v;
        for (long long i = 0; i < zirevu::detail::Size(values); ++i)
            v.push_back(CString(values[static_cast<decltype(zirevu::detail::Size(values))>(i)]));
        SetTextList(name, v);
    }

    // ---- required reads: raise _com_error when missing or unreadable
    void GetAttr(LPCTSTR name, CString& value) const;
    void GetAttr(LPCTSTR name, int& value) const;
    void GetAttr(LPCTSTR name, UINT& value) const;
    void GetAttr(LPCTSTR name, long& value) const;
    void GetAttr(LPCTSTR name, unsigned long& value) const;
    void GetAttr(LPCTSTR name, long long& value) const;
    void GetAttr(LPCTSTR name, unsigned long long& value) const;
    void GetAttr(LPCTSTR name, bool& value) const;
    void GetAttr(LPCTSTR name, double& value) const;
    void GetAttr(LPCTSTR name, CPoint& value) const;
    void GetAttr(LPCTSTR name, CSize& value) const;
    void GetAttr(LPCTSTR name, CRect& value) const;
    template <zirevu::detail::NumberArray A>
    void GetAttr(LPCTSTR name, A& values) const {
        std::vector<long long> v;
        ReadNumberList(name, v, true);
        StoreNumbers(values, v);
    }
    template <zirevu::detail::TextArray A>
    void GetAttr(LPCTSTR name, A& values) const {
        std::vector<CString> v;
        ReadTextList(name, v, true);
        StoreTexts(values, v);
    }

    // ---- optional reads: the default when missing; raise _com_error when
    // present but unreadable
    void GetOptionalAttr(LPCTSTR name, CString& value, LPCTSTR defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, CString& value, const CString& defaultValue) const {
        GetOptionalAttr(name, value, defaultValue.GetString());
    }
    void GetOptionalAttr(LPCTSTR name, int& value, int defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, UINT& value, UINT defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, long& value, long defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, unsigned long& value, unsigned long defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, long long& value, long long defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, unsigned long long& value, unsigned long long defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, bool& value, bool defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, double& value, double defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, CPoint& value, const CPoint& defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, CSize& value, const CSize& defaultValue) const;
    void GetOptionalAttr(LPCTSTR name, CRect& value, const CRect& defaultValue) const;
    // A fixed-length number list of `count` entries. Missing: the defaults.
    // Stored with at least `minCount` entries (-1: `count`): the stored
    // entries, defaults for the missing ones, extra ones ignored. Stored with
    // fewer than `minCount` (a list of an older layout): the defaults.
    void GetOptionalAttr(LPCTSTR name, int* values, int count, const int* defaults, int minCount = -1) const;
    // Lists: missing leaves `values` unchanged (first form) or gives the
    // default list (second form).
    template <zirevu::detail::NumberArray A>
    void GetOptionalAttr(LPCTSTR name, A& values) const {
        std::vector<long long> v;
        if (ReadNumberList(name, v, false))
            StoreNumbers(values, v);
    }
    template <zirevu::detail::NumberArray A>
    void GetOptionalAttr(LPCTSTR name, A& values, const A& defaults) const {
        std::vector<long long> v;
        if (ReadNumberList(name, v, false))
            StoreNumbers(values, v);
        else if (&values != &defaults)
            CopyArray(values, defaults);
    }
    template <zirevu::detail::TextArray A>
    void GetOptionalAttr(LPCTSTR name, A& values) const {
        std::vector<CString> v;
        if (ReadTextList(name, v, false))
            StoreTexts(values, v);
    }
    template <zirevu::detail::TextArray A>
    void GetOptionalAttr(LPCTSTR name, A& values, const A& defaults) const {
        std::vector<CString> v;
        if (ReadTextList(name, v, false))
            StoreTexts(values, v);
        else if (&values != &defaults)
            CopyArray(values, defaults);
    }

    // Present or not.
    BOOL HasAttr(LPCTSTR name) const;

    // The text forms, for records that store values inside other texts.
    static CString FormatNumberList(const std::vector<long long>& values);
    static BOOL ParseNumberList(LPCTSTR text, std::vector<long long>& values);
    static CString FormatTextList(const std::vector<CString>& values);
    static BOOL ParseTextList(LPCTSTR text, std::vector<CString>& values);

private:
    IAttrSet* m_set;

    IAttrSet* Set() const;  // raises E_POINTER without a set
    // The raw text; FALSE when missing (raises when `required`).
    bool Raw(LPCTSTR name, CString& text, bool required) const;
    void SetNumberList(LPCTSTR name, const std::vector<long long>& values);
    void SetTextList(LPCTSTR name, const std::vector<CString>& values);
    bool ReadNumberList(LPCTSTR name, std::vector<long long>& values, bool required) const;
    bool ReadTextList(LPCTSTR name, std::vector<CString>& values, bool required) const;
    [[noreturn]] static void Unreadable(LPCTSTR name, const CString& text, const char* what);

    template <class A>
    static void StoreNumbers(A& out, const std::vector<long long>& v) {
        using E = zirevu::detail::ArrayElement<A>;
        zirevu::detail::Clear(out);
        for (long long x : v)
            zirevu::detail::Append(out, static_cast<E>(x));
    }
    template <class A>
    static void StoreTexts(A& out, const std::vector<CString>& v) {
        using E = zirevu::detail::ArrayElement<A>;
        zirevu::detail::Clear(out);
        for (const CString& x : v)
            zirevu::detail::Append(out, E(x));
    }
    template <class A>
    static void CopyArray(A& out, const A& in) {
        zirevu::detail::Clear(out);
        for (long long i = 0; i < zirevu::detail::Size(in); ++i)
            zirevu::detail::Append(out, in[static_cast<decltype(zirevu::detail::Size(in))>(i)]);
    }
};
