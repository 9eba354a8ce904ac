/*
 * Builds up the place of a fault by copying: component and entry extend a copy and leave the
 * original unchanged, so one Location serves many members. fail joins place and problem and
 * throws.
 */
#include "shared/DefinitionFaults.h"

namespace shared {

Location::Location(std::string_view formClass)
    : text_("window definition of " + std::string(formClass)) {}

Location Location::component(std::string_view name) const {
    Location result = *this;
    result.text_ += ", component '" + std::string(name) + "'";
    return result;
}

Location Location::entry(std::string_view name) const {
    Location result = *this;
    result.text_ += ", '" + std::string(name) + "'";
    return result;
}

void Location::fail(std::string_view problem) const {
    throw DefinitionError(text_ + ": " + std::string(problem));
}

}  // namespace shared
