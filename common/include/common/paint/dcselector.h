#pragma once
// Selects a GDI object (pen, brush, font or bitmap) into a device context
// for the length of a scope and selects the one it replaced back at the
// end, so that a paint routine leaves the context with the objects it
// entered with. A null context or object makes it do nothing; a context
// whose handle is gone by the end of the scope is left alone.
#include "win32/gdi.h"

// The device context a scoped guard works on.
class CDCScopeBase {
public:
    explicit CDCScopeBase(CDC* dc) : m_bHasDC(dc != nullptr), m_pDC(dc) {}
    virtual ~CDCScopeBase() = default;
    CDCScopeBase(const CDCScopeBase&) = delete;
    CDCScopeBase& operator=(const CDCScopeBase&) = delete;

protected:
    unsigned char m_bHasDC;
    CDC* m_pDC;
};

class CDCObjectSelector : public CDCScopeBase {
public:
    CDCObjectSelector(CDC* dc, CGdiObject* object);
    ~CDCObjectSelector() override;

    // The object that was selected before (null when nothing was selected).
    CGdiObject* GetPrevious() const { return m_pPrevious; }

private:
    unsigned char m_bHasObject;
    CGdiObject* m_pPrevious = nullptr;
};
