#pragma once
// A function of a library opened with dlopen, looked up by its name into a
// pointer of the function's own type.
#include <dlfcn.h>

namespace win32 {

// Sets `fn` to the library's function `name`; false (and `fn` null) when the
// library has no such symbol.
template <class Fn>
bool ResolveSymbol(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(lib, name));
    return fn != nullptr;
}

} // namespace win32
