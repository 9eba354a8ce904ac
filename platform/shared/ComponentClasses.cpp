/*
 * Keeps the settings and events of the form and of each component class in constant tables, and
 * finds entries in them by name. A ClassInfo holds only views of these arrays, which last as long
 * as the program, so the pointers handed out stay valid. The reader of definitions takes the
 * settings in table order, so moving a row changes the order in which values are applied.
 */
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

constexpr SettingInfo FormSettings[] = {
    PLACE_AND_SIZE,
    {"Caption", K::Text},
    {"Color", K::Color},
    {"Font", K::Font},
};
constexpr EventInfo FormEvents[] = {{"OnShow", EventKind::Notify}};

constexpr SettingInfo ImageSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Picture", K::Picture},
    {"Hint", K::Text},
};

constexpr SettingInfo LabelSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Caption", K::Text},
};

// A style's place in this list is the value a layer gets: csDropDownList gives 0 and
// csOwnerDrawVariable 1, so new styles belong at the end.
constexpr std::string_view ComboBoxStyles[] = {"csDropDownList", "csOwnerDrawVariable"};
// The entries come before the one selected among them, and the selection before the text.
constexpr SettingInfo ComboBoxSettings[] = {
    PLACE_AND_SIZE,
    {"TabOrder", K::Integer},
    {"Style", K::Choice, "TComboBoxStyle", ComboBoxStyles},
    {"ItemHeight", K::Length},
    {"Items", K::Texts},
    {"ItemIndex", K::Integer},
    {"Text", K::Text},
};
constexpr EventInfo ComboBoxEvents[] = {
    {"OnDrawItem", EventKind::DrawItem},
    {"OnMeasureItem", EventKind::MeasureItem},
};

// Not a control: its width and height are its pictures', never scaled. The strip comes last, to
// be cut by the size given before it.
constexpr SettingInfo ImageListSettings[] = {
    {"Width", K::Integer}, {"Height", K::Integer},  {"Masked", K::Boolean},
    {"BkColor", K::Color}, {"AllocBy", K::Integer}, {"Bitmap", K::Picture},
};

#undef PLACE_AND_SIZE

constexpr ClassInfo Form{"TForm", FormSettings, FormEvents};
// Empty braces stand for a class without events; looking up an event there gives null.
constexpr ClassInfo Components[] = {
    {"TImage", ImageSettings, {}},
    {"TLabel", LabelSettings, {}},
    {"TComboBox", ComboBoxSettings, ComboBoxEvents},
    {"TImageList", ImageListSettings, {}},
};

// The first entry whose name matches exactly, case included, or null. The pointer leads into the
// caller's table, not to a copy.
template <class Info>
const Info* findByName(std::span<const Info> infos, std::string_view name) {
    const auto found = std::find_if(infos.begin(), infos.end(),
                                    [&](const Info& info) { return info.name == name; });
    return found != infos.end() ? &*found : nullptr;
}

}  // namespace

const SettingInfo* ClassInfo::setting(std::string_view name) const {
    return findByName(settings, name);
}

const EventInfo* ClassInfo::event(std::string_view name) const {
    return findByName(events, name);
}

const ClassInfo& FormClass() {
    return Form;
}

const ClassInfo* FindComponentClass(std::string_view name) {
    return findByName(std::span<const ClassInfo>(Components), name);
}

std::string_view HandlerParameters(EventKind kind) {
    switch (kind) {
        case EventKind::DrawItem:
            return "TWinControl*,int,TRect,TOwnerDrawState";
        case EventKind::MeasureItem:
            return "TWinControl*,int,int&";
        // Leaves the switch for the return below, which keeps a return on the path of a value
        // outside the enumeration too.
        case EventKind::Notify:
            break;
    }
    return "TObject*";
}

}  // namespace shared
