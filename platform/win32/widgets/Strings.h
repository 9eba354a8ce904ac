// The entry lists of this layer's controls: the shared list over this layer's text and objects.
#pragma once

#include "Objects.h"
#include "Text.h"
#include "shared/StringList.h"

using TStrings = shared::StringList<String, TObject>;
