// The error a window definition that cannot be built raises.
#pragma once

#include "Objects.h"

// Raised for a definition that cannot be built; the message says which entry and what is wrong.
class EFormDefinitionError : public Exception {
public:
    using Exception::Exception;
};
