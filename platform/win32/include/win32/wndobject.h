#pragma once
// Run-time classes (CRuntimeClass, RUNTIME_CLASS, DECLARE_DYNAMIC, ...) are
// part of CObject: see cobject.h.
#include "win32/cobject.h"
