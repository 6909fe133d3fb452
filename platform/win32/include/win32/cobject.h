#pragma once
// CObject: the common base of MFC's collections and window classes.
// Copying is left to the classes that allow it.
#include "win32/types.h"

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
