#pragma once
// CObject, the common base of MFC's collections, files and window classes,
// with run-time classes: IsKindOf, dynamic creation by class and by name.
//
//   class CMyView : public CView { DECLARE_DYNCREATE(CMyView) ... };
//   IMPLEMENT_DYNCREATE(CMyView, CView)
//   CObject* p = RUNTIME_CLASS(CMyView)->CreateObject();
//   CObject* q = CRuntimeClass::CreateObject("CMyView");
//   if (p->IsKindOf(RUNTIME_CLASS(CView))) ...
//
// Every class with DECLARE_DYNAMIC (all window, document and command-target
// classes) has its own run-time class; any other CObject answers
// RUNTIME_CLASS(CObject), the root of every chain. Copying is left to the
// classes that allow it.
#include "win32/types.h"

#include <type_traits>

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();
    CRuntimeClass* m_pNextClass;   // registry link, set at registration

    CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    // A new object of this class, or null when the class cannot be created
    // dynamically (no DECLARE_DYNCREATE) or construction threw.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // Registered classes by name (exact spelling).
    static CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);
};

// Registers a run-time class by name (used by the IMPLEMENT_ macros).
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* newClass);
};

class CObject {
public:
    virtual ~CObject() = default;

    // The object's run-time class (RUNTIME_CLASS(CObject) unless the class
    // declares its own), and whether it is that class or derived from it.
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace sorvik_afx {
CRuntimeClass* ObjectClass();   // RUNTIME_CLASS(CObject)
template <class T>
CRuntimeClass* RuntimeClassOf() {
    if constexpr (std::is_same_v<T, CObject>)
        return ObjectClass();
    else
        return T::GetThisClass();
}
} // namespace sorvik_afx

#define RUNTIME_CLASS(class_name) (sorvik_afx::RuntimeClassOf<class_name>())

// (IsKindOf is declared again so that a class with two CObject bases has one.)
#define DECLARE_DYNAMIC(class_name)                                             \
public:                                                                         \
    static CRuntimeClass class##class_name;                                     \
    static CRuntimeClass* GetThisClass() { return &class##class_name; }         \
    virtual CRuntimeClass* GetRuntimeClass() const;                             \
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define SORVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                  \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                   wSchema, pfnNew,                                    \
                                                   &sorvik_afx::RuntimeClassOf<base_class_name>,       \
                                                   nullptr};                                           \
    static AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                           \
    CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    SORVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
    CObject* class_name::CreateObject() { return new class_name; } \
    SORVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)     \
    CObject* class_name::CreateObject() { return new class_name; } \
    SORVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, &class_name::CreateObject)

// Checked and unchecked down-casts (DYNAMIC_DOWNCAST gives null on a mismatch).
#define DYNAMIC_DOWNCAST(class_name, object) (dynamic_cast<class_name*>(object))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
