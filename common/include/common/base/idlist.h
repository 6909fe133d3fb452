#pragma once
// Lists of numeric ids (quote fields, exchanges) compared as lists.
#include "win32/afxcoll.h"

// TRUE when both lists hold the same ids in the same order.
inline BOOL SameIdList(const CUIntArray& a, const CUIntArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return FALSE;
    return TRUE;
}

// TRUE when both lists are as long and every id of `b` is in `a`, in any
// order.
inline BOOL SameIdsInAnyOrder(const CUIntArray& a, const CUIntArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < b.GetSize(); ++i) {
        BOOL found = FALSE;
        for (INT_PTR j = 0; j < a.GetSize() && !found; ++j)
            found = a[j] == b[i];
        if (!found)
            return FALSE;
    }
    return TRUE;
}
