// The data the program carries in its executable: RCDATA resources named by the path of their
// file under resources/ ("Unit2.json", "pictures/folders.xpm").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Resources {

// The bytes of the resource of that name, or nothing where the program carries none.
std::optional<std::string_view> Find(std::string_view name);

// The names of every data resource the program carries, as Windows keeps them (in capitals).
std::vector<std::string> Names();

}  // namespace Resources
