/*
 * Finds libsystemd functions at run time; the first dlopen result, even null, is kept for later
 * calls.
 */
#include "core/foundation/systemd_library.hpp"

#include <dlfcn.h>

namespace tavrin {

void* systemdSymbol(const char* name)
{
    static void* const library = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    return library ? ::dlsym(library, name) : nullptr;
}

} // namespace tavrin
