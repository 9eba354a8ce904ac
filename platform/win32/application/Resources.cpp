#include "application/Resources.h"

#include "WinApi.h"
#include "core/String.h"

namespace {

BOOL CALLBACK noteName(HMODULE /*module*/, LPCWSTR /*type*/, LPWSTR name, LONG_PTR names) {
    // Resources named by number carry nothing the program reads by name.
    if (!IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<std::string>*>(names)->push_back(String(name).toUtf8());
    }
    return TRUE;
}

}  // namespace

namespace Resources {

std::optional<std::string_view> Find(std::string_view name) {
    const String wideName = String::fromUtf8(name);
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, wideName.c_str(), RT_RCDATA);
    if (found == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // Resources stay mapped with the executable for as long as the program runs.
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found));
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_RCDATA, noteName,
                       reinterpret_cast<LONG_PTR>(&names));
    return names;
}

}  // namespace Resources
