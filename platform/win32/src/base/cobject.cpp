// CObject's run-time classes and the registry of classes by name.
#include "win32/cobject.h"

#include <cstring>
#include <mutex>

namespace {
// Created on first use, so classes can register during static initialization in whatever order
// files run. It is never deleted and so outlasts static destructors.
std::mutex& ClassLock() {
    static auto* m = new std::mutex;
    return *m;
}
CRuntimeClass* g_firstClass = nullptr;   // guarded by ClassLock()
} // namespace

CRuntimeClass* sorvik_afx::ObjectClass() {
    // The null base class ends the chain that IsDerivedFrom follows. This class is not put in the
    // registry, so FromName answers for it by name.
    static CRuntimeClass cls = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};
    return &cls;
}

// New classes go to the front, so of two with the same name FromName finds the one registered
// last.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass) {
    std::lock_guard lk(ClassLock());
    newClass->m_pNextClass = g_firstClass;
    g_firstClass = newClass;
}

CObject* CRuntimeClass::CreateObject() const {
    if (!m_pfnCreateObject)
        return nullptr;
    // An exception from the class's constructor becomes null, the same answer as for a class that
    // cannot be created by name.
    try {
        return m_pfnCreateObject();
    } catch (...) {
        return nullptr;
    }
}

// Compares addresses, not names, and starts with the class itself, so a class counts as derived
// from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->GetBaseClass())
        if (c == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (!className)
        return nullptr;
    if (std::strcmp(className, "CObject") == 0)
        return sorvik_afx::ObjectClass();
    std::lock_guard lk(ClassLock());
    for (CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
    CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return sorvik_afx::ObjectClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
