#pragma once
// Property exchange: one set of functions (PX_Int, PX_String, PX_Point ...)
// that either write a value into a section or read it back, depending on the
// direction of the exchange object. Sections nest; repeated sections of one
// name are walked with an enumerator.
//
// CXTPPropExchangeXMLNode keeps the values in an XML document:
//   - a section is an element, a nested section a child element;
//   - in compact mode a value is an attribute of the section's element,
//     otherwise a child element holding the value as text;
//   - reading looks in both places (the mode's own first), so a file written in
//     either mode reads back in either mode.
// Text forms: integers in decimal (DWORD also reads "0x" hexadecimal), BOOL as
// 1/0 (reads true/false too), doubles in the shortest exact form, points and
// sizes as "x, y", rectangles as "left, top, right, bottom", date-times as
// "YYYY-MM-DD HH:MM:SS" (empty for a null date).
//
//   CXTPPropExchangeXMLNode px(TRUE, nullptr, "VexoConfig");
//   if (!px.LoadFromString(text)) return FALSE;
//   CXTPPropExchangeEnumeratorPtr groups(px.GetEnumerator("GroupDoc"));
//   POSITION pos = groups->GetPosition();
//   while (pos) {
//       CXTPPropExchangeSection group(groups->GetNext(pos));
//       DWORD id = 0;
//       PX_DWord(&group, "ID", id, 0);
//   }
//
// Storing into a section skips values equal to their default unless
// UseDefaultOnSave(FALSE) was called; loading a value that is absent gives the
// default (or leaves the variable alone for the forms without a default).
#include "win32/cstring.h"
#include "win32/msgmap.h"
#include "win32/timeutil.h"

#include <memory>

class CXTPPropExchangeEnumerator;

class CXTPPropExchange : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPPropExchange)
public:
    CXTPPropExchange();
    ~CXTPPropExchange() override;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    virtual void SetLoading(BOOL bLoading) { m_bLoading = bLoading; }

    // A nested section (created when storing and absent). The caller owns the
    // result (CXTPPropExchangeSection deletes it).
    virtual CXTPPropExchange* GetSection(LPCSTR pszSection) = 0;
    virtual BOOL IsSectionExists(LPCSTR pszSection) = 0;
    // Repeated sections named pszSection (owned by the caller).
    virtual CXTPPropExchangeEnumerator* GetEnumerator(LPCSTR pszSection);
    // Removes every value and nested section of this section.
    virtual void EmptySection() = 0;

    // The text of one value: storing writes `value`; loading fills it and
    // returns FALSE when the value is absent. Every PX_ function ends here.
    virtual BOOL ExchangeText(LPCSTR pszPropName, CString& value) = 0;
    // Called before each value is exchanged.
    virtual void OnBeforeExchange() {}

    // Run-time classes by name: storing writes the class name, loading finds
    // the registered class (pDefault when absent; FALSE for an unknown name).
    BOOL ExchangeRuntimeClass(LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass);
    static CRuntimeClass* FindRuntimeClass(LPCSTR lpszClassName);
    // The schema number kept with the section ("Schema").
    BOOL ExchangeSchema(long& nSchema);

    void UseDefaultOnLoad(BOOL bUseDefaultOnLoad = TRUE) { m_bUseDefaultOnLoad = bUseDefaultOnLoad; }
    void UseDefaultOnSave(BOOL bUseDefaultOnSave = TRUE) { m_bUseDefaultOnSave = bUseDefaultOnSave; }
    BOOL IsUseDefaultOnLoad() const { return m_bUseDefaultOnLoad; }
    BOOL IsUseDefaultOnSave() const { return m_bUseDefaultOnSave; }

    DWORD_PTR m_dwData = 0;   // free for the caller (passed down to nested sections)
    long m_nSchema = 0;

protected:
    // Copies direction and options into a nested section.
    void InitSection(CXTPPropExchange* pSection) const;
    BOOL m_bLoading = TRUE;
    BOOL m_bUseDefaultOnLoad = TRUE;
    BOOL m_bUseDefaultOnSave = TRUE;
};

// Owns a section for the scope of a block; -> and * give the exchange object.
class CXTPPropExchangeSection {
public:
    explicit CXTPPropExchangeSection(CXTPPropExchange* pSection) : m_pSection(pSection) {}
    CXTPPropExchangeSection(CXTPPropExchange* pParent, LPCSTR pszSection)
        : m_pSection(pParent ? pParent->GetSection(pszSection) : nullptr) {}
    ~CXTPPropExchangeSection() { delete m_pSection; }
    CXTPPropExchangeSection(const CXTPPropExchangeSection&) = delete;
    CXTPPropExchangeSection& operator=(const CXTPPropExchangeSection&) = delete;
    CXTPPropExchange* operator->() const { return m_pSection; }
    CXTPPropExchange& operator*() const { return *m_pSection; }
    CXTPPropExchange* operator&() const { return m_pSection; }
    operator CXTPPropExchange*() const { return m_pSection; }

private:
    CXTPPropExchange* m_pSection;
};

// Repeated sections of one name. Loading: every child section of that name in
// document order. Storing: GetPosition(count) makes room for `count` new
// sections, handed out by GetNext.
class CXTPPropExchangeEnumerator {
public:
    CXTPPropExchangeEnumerator(CXTPPropExchange* pContainer, LPCSTR pszSection);
    virtual ~CXTPPropExchangeEnumerator();
    // Null when there is nothing to walk. bCompactMode: the sections handed
    // out exchange their values in compact mode (XML only).
    virtual POSITION GetPosition(DWORD dwCount = 0, BOOL bCompactMode = TRUE);
    // The next section (owned by the caller); pos becomes null after the last.
    virtual CXTPPropExchange* GetNext(POSITION& pos);

protected:
    CXTPPropExchange* m_pContainer;
    CString m_strSectionName;
    DWORD m_nCount = 0;
    DWORD m_nIndex = 0;
    BOOL m_bCompactMode = TRUE;
};

// Owns an enumerator (as GetEnumerator returns it).
class CXTPPropExchangeEnumeratorPtr {
public:
    explicit CXTPPropExchangeEnumeratorPtr(CXTPPropExchangeEnumerator* p) : m_p(p) {}
    ~CXTPPropExchangeEnumeratorPtr() { delete m_p; }
    CXTPPropExchangeEnumeratorPtr(const CXTPPropExchangeEnumeratorPtr&) = delete;
    CXTPPropExchangeEnumeratorPtr& operator=(const CXTPPropExchangeEnumeratorPtr&) = delete;
    CXTPPropExchangeEnumerator* operator->() const { return m_p; }

private:
    CXTPPropExchangeEnumerator* m_p;
};

// The XML form (see the top of this file).
class CXTPPropExchangeXMLNode : public CXTPPropExchange {
    DECLARE_DYNAMIC(CXTPPropExchangeXMLNode)
public:
    // A root section named lpszSection in a new, empty document. pParent is
    // accepted for the kit's calling form and must be null for a root.
    CXTPPropExchangeXMLNode(BOOL bLoading, CXTPPropExchangeXMLNode* pParent, LPCSTR lpszSection);
    ~CXTPPropExchangeXMLNode() override;

    // Loading replaces the document; the root element must carry this
    // section's name. FALSE (and an empty section) when the text or file does
    // not parse or its root has another name.
    BOOL LoadFromFile(LPCSTR lpszFileName);
    BOOL LoadFromString(LPCSTR lpszState);
    BOOL LoadFromString(const CString& state) { return LoadFromString(state.GetString()); }
    // Saves the whole document (from the root, whichever section this is)
    // through an atomic replace, in the encoding set by SetEncoding
    // ("UTF-8" unless set). S_OK or an error code.
    HRESULT SaveToFile(LPCSTR lpszFileName, BOOL bFormatted = TRUE);
    // This section as XML text (UTF-8), indented when bFormatted.
    CString GetXML(BOOL bFormatted = FALSE);
    void SetEncoding(LPCSTR lpszEncoding);
    CString GetEncoding() const;

    void SetCompactMode(BOOL bCompactMode) { m_bCompactMode = bCompactMode; }
    BOOL IsCompactMode() const { return m_bCompactMode; }

    CString GetSectionName() const;
    // Puts a copy of another node's section (with everything under it) at the
    // end of this section.
    BOOL PutSection(CXTPPropExchangeXMLNode* pNode);
    // Whether this section holds any value or nested section.
    BOOL IsSectionEmpty() const;

    CXTPPropExchange* GetSection(LPCSTR pszSection) override;
    BOOL IsSectionExists(LPCSTR pszSection) override;
    CXTPPropExchangeEnumerator* GetEnumerator(LPCSTR pszSection) override;
    void EmptySection() override;
    BOOL ExchangeText(LPCSTR pszPropName, CString& value) override;

    struct Impl;
    Impl* GetImpl() const { return m_pImpl.get(); }

private:
    CXTPPropExchangeXMLNode();   // nested sections
    std::unique_ptr<Impl> m_pImpl;
    BOOL m_bCompactMode = FALSE;
    friend class CXTPPropExchangeXMLEnumerator;
};

// ---- PX_ functions: TRUE when the value was exchanged (stored, or found on
// load); on load an absent value gives the default where one is passed.
BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue);
BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, bool& bValue, bool bDefault);
BOOL PX_Byte(CXTPPropExchange* pPX, LPCSTR pszPropName, BYTE& nValue, BYTE nDefault);
BOOL PX_Short(CXTPPropExchange* pPX, LPCSTR pszPropName, short& sValue, short sDefault);
BOOL PX_UShort(CXTPPropExchange* pPX, LPCSTR pszPropName, USHORT& usValue, USHORT usDefault);
BOOL PX_Int(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue);
BOOL PX_Int(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue, int nDefault);
BOOL PX_Long(CXTPPropExchange* pPX, LPCSTR pszPropName, long& lValue);
BOOL PX_Long(CXTPPropExchange* pPX, LPCSTR pszPropName, long& lValue, long lDefault);
BOOL PX_DWord(CXTPPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue);
BOOL PX_DWord(CXTPPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue, DWORD dwDefault);
BOOL PX_UInt(CXTPPropExchange* pPX, LPCSTR pszPropName, UINT& nValue, UINT nDefault);
BOOL PX_Float(CXTPPropExchange* pPX, LPCSTR pszPropName, float& fValue, float fDefault);
BOOL PX_Double(CXTPPropExchange* pPX, LPCSTR pszPropName, double& dValue, double dDefault);
BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& strValue);
BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& strValue, LPCSTR lpszDefault);
BOOL PX_Point(CXTPPropExchange* pPX, LPCSTR pszPropName, POINT& ptValue);
BOOL PX_Point(CXTPPropExchange* pPX, LPCSTR pszPropName, POINT& ptValue, POINT ptDefault);
BOOL PX_Size(CXTPPropExchange* pPX, LPCSTR pszPropName, SIZE& szValue);
BOOL PX_Size(CXTPPropExchange* pPX, LPCSTR pszPropName, SIZE& szValue, SIZE szDefault);
BOOL PX_Rect(CXTPPropExchange* pPX, LPCSTR pszPropName, RECT& rcValue);
BOOL PX_Rect(CXTPPropExchange* pPX, LPCSTR pszPropName, RECT& rcValue, RECT rcDefault);
BOOL PX_DateTime(CXTPPropExchange* pPX, LPCSTR pszPropName, COleDateTime& dtValue);
BOOL PX_DateTime(CXTPPropExchange* pPX, LPCSTR pszPropName, COleDateTime& dtValue, const COleDateTime& dtDefault);
// An int kept as a number (an enum value).
BOOL PX_Enum(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue, int nDefault);
template <class E>
BOOL PX_Enum(CXTPPropExchange* pPX, LPCSTR pszPropName, E& eValue, E eDefault) {
    int v = static_cast<int>(eValue);
    BOOL r = PX_Enum(pPX, pszPropName, v, static_cast<int>(eDefault));
    eValue = static_cast<E>(v);
    return r;
}
