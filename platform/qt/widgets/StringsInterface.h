// The entry lists of this layer's controls: the shared list over this layer's text and objects.
#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "shared/StringList.h"

using TStrings = shared::StringList<String, TObject>;
