#include "shared/FontSubstitutes.h"

namespace shared {

namespace {

struct Substitute {
    std::string_view face;
    bool onLinux = true;
    bool onWindows = true;
};

struct Entry {
    std::string_view face;
    std::vector<Substitute> substitutes;
};

// Definitions made on a Chinese system name its Song face in Chinese, others in English; the
// program's sans-serif text names a bitmap face neither system still carries.
const Entry& songFace() {
    static const Entry entry{"宋体",
                             {{"SimSun"},
                              {"NSimSun"},
                              {"AR PL UMing CN"},
                              {"AR PL UMing TW"},
                              {"AR PL SungtiL GB"},
                              {"Noto Serif CJK SC"},
                              {"Source Han Serif SC"},
                              {"Droid Sans Fallback"}}};
    return entry;
}

const Entry& sansSerifFace() {
    // Tahoma is every Windows system's; on Linux, where only some have it, the free faces come
    // first.
    static const Entry entry{"MS Sans Serif",
                             {{"Microsoft Sans Serif"},
                              {"Tahoma", false, true},
                              {"DejaVu Sans"},
                              {"Liberation Sans"},
                              {"Noto Sans"}}};
    return entry;
}

const Entry* entryFor(std::string_view face) {
    if (face == songFace().face || face == "SimSun") {
        return &songFace();
    }
    if (face == sansSerifFace().face) {
        return &sansSerifFace();
    }
    return nullptr;
}

}  // namespace

std::vector<std::string_view> FontSubstitutes(std::string_view face, FontSystem system) {
    std::vector<std::string_view> faces;
    if (const Entry* entry = entryFor(face)) {
        for (const Substitute& substitute : entry->substitutes) {
            if (system == FontSystem::Linux ? substitute.onLinux : substitute.onWindows) {
                faces.push_back(substitute.face);
            }
        }
    }
    return faces;
}

}  // namespace shared
