#include "shared/ComponentClasses.h"

#include <algorithm>
#include <iterator>

namespace shared {

namespace {

using K = SettingKind;

// Every control's place and size, first.
#define PLACE_AND_SIZE                                                 \
    {"Left", K::Position}, {"Top", K::Position}, {"Width", K::Size}, { \
        "Height", K::Size                                              \
    }

constexpr SettingSpec FormSettings[] = {
    PLACE_AND_SIZE,
    {"Caption", K::Text},
    {"Color", K::Color},
    {"Font", K::Font},
};
constexpr EventSpec FormEvents[] = {{"OnShow", EventKind::Notify}};

constexpr SettingSpec ImageSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Picture", K::Picture},
    {"Hint", K::Text},
};

constexpr SettingSpec LabelSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Caption", K::Text},
};

constexpr std::string_view ComboBoxStyles[] = {"csDropDownList", "csOwnerDrawVariable"};
// The entries come before the one selected among them, and the selection before the text.
constexpr SettingSpec ComboBoxSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Style", K::Choice, "TComboBoxStyle", ComboBoxStyles},
    {"ItemHeight", K::Length},
    {"Items", K::Texts},
    {"ItemIndex", K::Integer},
    {"Text", K::Text},
};
constexpr EventSpec ComboBoxEvents[] = {
    {"OnDrawItem", EventKind::DrawItem},
    {"OnMeasureItem", EventKind::MeasureItem},
};

// Not a control: its width and height are its pictures', never scaled. The strip comes last, to
// be cut by the size given before it.
constexpr SettingSpec ImageListSettings[] = {
    {"Width", K::Integer}, {"Height", K::Integer},  {"Masked", K::Boolean},
    {"BkColor", K::Color}, {"AllocBy", K::Integer}, {"Bitmap", K::Picture},
};

#undef PLACE_AND_SIZE

constexpr ClassSpec Form{"TForm", FormSettings, FormEvents};
constexpr ClassSpec Components[] = {
    {"TImage", ImageSettings, {}},
    {"TLabel", LabelSettings, {}},
    {"TComboBox", ComboBoxSettings, ComboBoxEvents},
    {"TImageList", ImageListSettings, {}},
};

template <class Spec>
const Spec* findByName(std::span<const Spec> specs, std::string_view name) {
    const auto found = std::find_if(specs.begin(), specs.end(),
                                    [&](const Spec& spec) { return spec.name == name; });
    return found != specs.end() ? &*found : nullptr;
}

}  // namespace

const SettingSpec* ClassSpec::setting(std::string_view name) const {
    return findByName(settings, name);
}

const EventSpec* ClassSpec::event(std::string_view name) const {
    return findByName(events, name);
}

const ClassSpec& FormClass() {
    return Form;
}

const ClassSpec* FindComponentClass(std::string_view name) {
    return findByName(std::span<const ClassSpec>(Components), name);
}

std::string_view HandlerParameters(EventKind kind) {
    switch (kind) {
        case EventKind::DrawItem:
            return "TWinControl*,int,TRect,TOwnerDrawState";
        case EventKind::MeasureItem:
            return "TWinControl*,int,int&";
        case EventKind::Notify:
            break;
    }
    return "TObject*";
}

}  // namespace shared
