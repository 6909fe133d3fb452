#pragma once
// Resources as raw data: FindResource / LoadResource / LockResource /
// SizeofResource over the resources a module carries.
//
// The program's own resources (module null, GetModuleHandle(NULL), the
// application's instance or resource handle: any handle that is not a library
// loaded with LoadLibrary) come from the loader the resource layer installs
// (SetProgramResourceLoader). A library that carries resources registers its
// own loader for its handle (RegisterModuleResources); a loaded library without
// one has no resources.
//
// Names and types are numbers (MAKEINTRESOURCE(N), or the text "#N") or texts
// compared without regard to case. The data stays valid and unchanged for the
// life of the program: LoadResource gives a handle that LockResource turns
// into a pointer to it, and nothing has to be freed.
//
// Failures set the last error: ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND for a resource that does not exist,
// ERROR_INVALID_HANDLE for a null HRSRC, ERROR_INVALID_PARAMETER for a null
// name or type.
#include "win32/types.h"

#include <cstddef>

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_HTML MAKEINTRESOURCE(23)

#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

struct HRSRC__;
using HRSRC = HRSRC__*;

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing: FALSE, as on Windows.
BOOL FreeResource(HGLOBAL data);

namespace win32 {

// A resource's identity as the loaders see it: a number (`id` not 0, `name`
// null) or a text (`name`, `id` 0); "#N" texts are given as numbers.
struct ResourceKey {
    unsigned id = 0;
    const char* name = nullptr;
};

// Gives the bytes of the resource of `type` and `name`, which must stay valid
// for the life of the program; false when there is no such resource. When
// `typeKnown` is given, it is set to whether the loader holds any resource of
// that type (for the last error).
using ResourceDataLoader = bool (*)(ResourceKey type, ResourceKey name, const void** data, std::size_t* size,
                                    bool* typeKnown);

void SetProgramResourceLoader(ResourceDataLoader loader);
// `loader` null removes the registration.
void RegisterModuleResources(HMODULE module, ResourceDataLoader loader);

} // namespace win32
