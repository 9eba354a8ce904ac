#include "definition/Resources.h"

#include "Text.h"
#include "WinApi.h"

#include <exception>
#include <utility>

namespace {

// The names found so far, and the error that stopped the search, if one did.
struct NameSearch {
    std::vector<std::string> names;
    std::exception_ptr error;
};

BOOL CALLBACK noteName(HMODULE /*module*/, LPCWSTR /*type*/, LPWSTR name, LONG_PTR search) {
    auto& found = *reinterpret_cast<NameSearch*>(search);
    // No exception may pass through Windows' code back to the caller: it is kept for after.
    try {
        // Resources named by number carry nothing the program reads by name.
        if (!IS_INTRESOURCE(name)) {
            found.names.push_back(String(name).toUtf8());
        }
        return TRUE;
    } catch (...) {
        found.error = std::current_exception();
        return FALSE;
    }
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

bool Carries(std::string_view name) {
    const String wideName = String::fromUtf8(name);
    HMODULE module = GetModuleHandleW(nullptr);
    return FindResourceW(module, wideName.c_str(), RT_RCDATA) != nullptr ||
           FindResourceW(module, wideName.c_str(), RT_BITMAP) != nullptr;
}

std::vector<std::string> Names() {
    NameSearch search;
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_RCDATA, noteName,
                       reinterpret_cast<LONG_PTR>(&search));
    if (search.error) {
        std::rethrow_exception(search.error);
    }
    return std::move(search.names);
}

}  // namespace Resources
