// What the program carries in its executable, named by the path of its file under resources/:
// data as RCDATA resources ("Unit2.json"), pictures as bitmap resources ("pictures/folders.bmp").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Resources {

// The bytes of the resource of that name, or nothing where the program carries none.
std::optional<std::string_view> Find(std::string_view name);

// Whether the program carries data or a picture of that name.
bool Carries(std::string_view name);

// The names of every data resource the program carries, as Windows keeps them (in capitals).
std::vector<std::string> Names();

}  // namespace Resources
