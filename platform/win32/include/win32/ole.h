#pragma once
// COM and OLE basics: per-thread initialisation, GUIDs, BSTR texts and
// COleSafeArray (one- and two-dimensional arrays of texts and numbers).
//
// Texts (BSTR) are UTF-8 here, like every other text of the program: a BSTR is
// a zero-ended copy with its length kept before it, made by SysAllocString and
// freed by SysFreeString.
#include "win32/cstring.h"
#include "win32/types.h"
#include "win32/vartype.h"
#include "win32/winerror.h"

#include <string>
#include <vector>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using CLSID = GUID;
using IID = GUID;

#ifndef RPC_E_CHANGED_MODE
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#endif
#ifndef DISP_E_BADINDEX
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#endif
#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#endif
#ifndef CO_E_NOTINITIALIZED
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#endif
#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

// Initialisation counts per thread: the first call gives S_OK, later ones
// S_FALSE (each is matched by an uninitialise); a thread initialised in one
// model and asked for the other gets RPC_E_CHANGED_MODE.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);   // apartment model
void OleUninitialize();
// MFC: initialises OLE for the calling thread; TRUE when it is (now or before).
BOOL AfxOleInit();
// Whether COM is initialised on the calling thread.
bool CoIsInitialized();

// A new random GUID (version 4) from the system's random source; E_FAIL when
// the source fails.
HRESULT CoCreateGuid(GUID* guid);
bool IsEqualGUID(const GUID& a, const GUID& b);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case) and back.
CString GuidToString(const GUID& guid);
bool GuidFromString(LPCSTR text, GUID* guid);

using BSTR = char*;
BSTR SysAllocString(LPCSTR text);
BSTR SysAllocStringLen(LPCSTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);   // bytes

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// An array of one kind of element (VT_BSTR texts, VT_I4, VT_R8, VT_BOOL) in
// one or more dimensions. Element indices are given per dimension, first
// dimension first (for a table: row, column). Failures return an HRESULT and
// change nothing: DISP_E_BADINDEX for an index outside the bounds,
// DISP_E_TYPEMISMATCH for an element of another kind, E_INVALIDARG for a
// kind that is not kept or no dimensions.
class COleSafeArray {
public:
    COleSafeArray() = default;
    COleSafeArray(const COleSafeArray&) = default;
    COleSafeArray& operator=(const COleSafeArray&) = default;

    // Lower bounds 0.
    HRESULT Create(VARTYPE vt, DWORD dims, const DWORD* elements);
    HRESULT Create(VARTYPE vt, DWORD dims, const SAFEARRAYBOUND* bounds);
    HRESULT CreateOneDim(VARTYPE vt, DWORD elements);
    void Clear();

    VARTYPE GetElementType() const { return m_vt; }
    DWORD GetDim() const { return static_cast<DWORD>(m_bounds.size()); }
    // Dimensions count from 1, as in OLE.
    HRESULT GetLBound(DWORD dim, long* bound) const;
    HRESULT GetUBound(DWORD dim, long* bound) const;
    DWORD GetOneDimSize() const;

    // `data` points to the element: a BSTR or text (LPCSTR) for VT_BSTR (copied),
    // a LONG for VT_I4, a double for VT_R8, a short (VARIANT_BOOL) for VT_BOOL.
    HRESULT PutElement(const long* indices, const void* data);
    // Copies the element to `data`: for VT_BSTR a new BSTR the caller frees.
    HRESULT GetElement(const long* indices, void* data) const;
    // The text of a VT_BSTR element ("" when out of bounds).
    CString GetString(const long* indices) const;

private:
    bool Offset(const long* indices, size_t& at) const;

    VARTYPE m_vt = VT_EMPTY;
    std::vector<SAFEARRAYBOUND> m_bounds;
    std::vector<std::string> m_texts;
    std::vector<double> m_numbers;
};
