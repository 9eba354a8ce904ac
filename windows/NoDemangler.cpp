// The C++ runtime's default terminate handler names the type of an uncaught exception through
// the demangler, 46 KB of the executable that a program without a console never shows. The
// link redirects the handler's call (ld --wrap=__cxa_demangle) here: the handler then prints
// the name as the compiler wrote it, and the demangler is left out.
#include <cstddef>

// The Itanium C++ ABI's demangler interface: status -2 says the name is not one to demangle,
// so the caller prints it as it is.
extern "C" char* __wrap___cxa_demangle(const char*, char*, std::size_t*, int* status) {
    if (status != nullptr) {
        *status = -2;
    }
    return nullptr;
}
