// What a form class publishes to the loader: its component fields and its handlers, by name.
#pragma once

#include "Objects.h"
#include "shared/Publication.h"

class TForm;

using TPublication = shared::Publication<TForm, TObject>;
