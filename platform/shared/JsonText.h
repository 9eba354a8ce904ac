// A JSON text read whole into a document by RapidJSON's reader, which needs neither printf nor the
// C library's number conversion (every Windows executable would carry both) and keeps a stack of
// its own for nesting. Members stay in the order they were written, a name given twice included.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace shared {

struct JsonFault {
    std::size_t offset;  // of the byte the reader stopped at
    std::string_view reason;
};

// Reads the text, strict JSON in UTF-8, into the document; where the text is not one JSON value,
// where the reader stopped and why.
std::optional<JsonFault> ReadJson(std::string_view text, rapidjson::Document& document);

}  // namespace shared
