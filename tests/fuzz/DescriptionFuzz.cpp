// The window definition reader's contract under any input, on its own and without Qt: it never
// crashes, hangs or trips a sanitizer; it turns down every definition it cannot describe with a
// DefinitionError that names the window; and what it accepts holds what either layer relies on
// when it builds the window. Anything else aborts, so that libFuzzer (or the regression replay)
// stops on it with the input that caused it.
#include "FormLoaderFuzz.h"

#include "shared/FormDescription.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string_view>

namespace {

[[noreturn]] void contractBroken(const char* what, const char* message) {
    std::fprintf(stderr, "window definition reader: %s: %s\n", what, message);
    std::fflush(stderr);
    std::abort();
}

void check(bool holds, const char* what, const std::string& where) {
    if (!holds) {
        contractBroken(what, where.c_str());
    }
}

void checkSettings(const shared::ClassInfo& info, const std::vector<shared::Setting>& settings) {
    const shared::SettingInfo* previous = nullptr;
    for (const shared::Setting& setting : settings) {
        const std::string& where = setting.where.text();
        check(info.setting(setting.name()) == setting.info, "a setting of another class", where);
        // In the class's order, each at most once.
        check(previous == nullptr || previous < setting.info, "settings out of order", where);
        previous = setting.info;
        switch (setting.info->kind) {
            case shared::SettingKind::Size:
            case shared::SettingKind::Length:
                check(setting.integer() >= 0 && setting.integer() <= shared::LargestComponentSize,
                      "a size or length out of range", where);
                break;
            case shared::SettingKind::Position:
                check(std::abs(setting.integer()) <= shared::LargestComponentSize,
                      "a position out of range", where);
                break;
            case shared::SettingKind::Choice:
                check(setting.integer() >= 0 && static_cast<std::size_t>(setting.integer()) <
                                                    setting.info->choices.size(),
                      "a choice out of range", where);
                break;
            case shared::SettingKind::Font: {
                const auto& font = std::get<shared::FontSetting>(setting.value);
                check(!font.height || (*font.height != 0 &&
                                       std::abs(*font.height) <= shared::LargestFontHeight),
                      "a font height out of range", where);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view definition(reinterpret_cast<const char*>(data), size);
    try {
        const shared::FormDescription form = shared::ReadFormDescription(definition, "TForm1");
        checkSettings(shared::FormClass(), form.settings);
        std::set<std::string> names;
        for (const shared::ComponentDescription& component : form.components) {
            check(names.insert(component.name).second, "a name given twice",
                  component.where.text());
            check(!component.name.empty() && component.name.size() <= 64,
                  "a name that is no identifier", component.where.text());
            checkSettings(*component.info, component.settings);
        }
    } catch (const shared::DefinitionError& error) {
        if (std::string_view(error.what()).rfind("window definition of TForm1", 0) != 0) {
            contractBroken("a rejection that does not name the window", error.what());
        }
    } catch (const std::exception& error) {
        contractBroken("an error other than DefinitionError", error.what());
    } catch (...) {
        contractBroken("an error other than DefinitionError", "not even a std::exception");
    }
    return 0;
}
