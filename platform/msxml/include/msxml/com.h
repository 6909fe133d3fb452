#pragma once
// The small part of COM that the XML surfaces speak: result codes, VARIANT_BOOL
// and the error type that the smart-pointer wrappers throw.
//
// When thrown: a `_com_error` leaves a wrapper only
//   - when a method is called through a null smart pointer (E_POINTER), as a
//     COM smart pointer's operator-> does;
//   - when a method that returns a pointer or a text is asked for something the
//     DOM refuses: an invalid XPath expression, an invalid name, a node put where
//     it may not go (E_INVALIDARG / E_FAIL);
//   - when code raises one itself with `_com_issue_error`.
// Not finding something is never an error: it gives a null pointer or S_FALSE.
// Every method that returns an HRESULT reports failures through it and throws
// only for a null smart pointer.
#include "win32/types.h"

#include <exception>
#include <string>

#if __has_include("win32/winerror.h")
#include "win32/winerror.h"
#endif

#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef S_FALSE
#define S_FALSE (static_cast<HRESULT>(1))
#endif
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef E_POINTER
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000Eu))
#endif
#ifndef E_NOTIMPL
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#endif
#ifndef E_ABORT
#define E_ABORT (static_cast<HRESULT>(0x80004004u))
#endif
// A save that cannot write a character in the document's encoding
// (HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION)).
constexpr HRESULT kSaveNotRepresentable = static_cast<HRESULT>(0x80070459u);
#ifndef E_UNEXPECTED
#define E_UNEXPECTED (static_cast<HRESULT>(0x8000FFFFu))
#endif
#ifndef E_HANDLE
#define E_HANDLE (static_cast<HRESULT>(0x80070006u))
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002u))
#endif
#ifndef E_ACCESSDENIED
#define E_ACCESSDENIED (static_cast<HRESULT>(0x80070005u))
#endif
#ifndef REGDB_E_CLASSNOTREG
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154u))
#endif
#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH (static_cast<HRESULT>(0x80020005u))
#endif
#ifndef DISP_E_OVERFLOW
#define DISP_E_OVERFLOW (static_cast<HRESULT>(0x8002000Au))
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif

using VARIANT_BOOL = short;
#ifndef VARIANT_TRUE
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#endif
#ifndef VARIANT_FALSE
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))
#endif

#ifndef SORVIK_COM_ERROR_DEFINED
#define SORVIK_COM_ERROR_DEFINED
// A failed COM call, as raised by the smart-pointer wrappers.
class _com_error : public std::exception {
public:
    explicit _com_error(HRESULT hr, std::string message = std::string());
    HRESULT Error() const noexcept { return hr_; }
    // The text of the failure ("Invalid XPath expression: ..."), or the
    // system's text for the code when no detail was given.
    const char* ErrorMessage() const noexcept { return message_.c_str(); }
    const char* what() const noexcept override { return message_.c_str(); }
private:
    HRESULT hr_;
    std::string message_;
};

// Throws `_com_error(hr)`; the way code raises a COM error itself.
[[noreturn]] void _com_issue_error(HRESULT hr);
#endif
