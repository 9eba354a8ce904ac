// Builds a window from its definition (shared/FormLoader.h): a JSON document compiled into the
// program under ":/forms/<class name>.json". Here, the same for a definition's text as Qt holds it.
#pragma once

#include "shared/FormLoader.h"

#include <QByteArray>

#include <string_view>

inline void LoadForm(TForm& form, const TPublication& published, const QByteArray& definition) {
    LoadForm(form, published,
             std::string_view(definition.constData(), static_cast<std::size_t>(definition.size())));
}

template <class FormClass>
void LoadForm(FormClass& form, const QByteArray& definition) {
    LoadForm(form, FormClass::Published(), definition);
}
