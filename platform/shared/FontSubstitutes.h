// The faces that stand in for the faces window definitions name, where those are missing: one
// table for both layers, each resolving it against the faces its system has installed.
#pragma once

#include <string_view>
#include <vector>

namespace shared {

// Whose installed faces a list is ordered for: where the two systems' usual faces differ, so
// does the best stand-in.
enum class FontSystem { Linux, Windows };

// The substitutes for a face, best first; none for a face that has none.
std::vector<std::string_view> FontSubstitutes(std::string_view face, FontSystem system);

}  // namespace shared
