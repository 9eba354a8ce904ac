#include "shared/FormLoader.h"

#include "shared/PictureFiles.h"
#include "shared/Publication.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace {

using shared::ComponentDescription;
using shared::EventBinding;
using shared::FormDescription;
using shared::Scale;
using shared::Setting;

// Runs a setter; a value it refuses is reported at the setting's place.
template <class Set>
void refusable(const Setting& setting, Set&& set) {
    try {
        std::forward<Set>(set)();
    } catch (const Exception& error) {
        setting.where.fail(error.what());
    }
}

const std::vector<std::string>& textsOf(const Setting& setting) {
    return std::get<std::vector<std::string>>(setting.value);
}

// A control's place and size as its settings give them at the design's resolution; the missing
// ones stay as they are.
struct Place {
    std::optional<int> left, top, width, height;

    bool take(const Setting& setting) {
        const std::string_view name = setting.name();
        std::optional<int>* field = name == "Left"     ? &left
                                    : name == "Top"    ? &top
                                    : name == "Width"  ? &width
                                    : name == "Height" ? &height
                                                       : nullptr;
        if (field == nullptr) {
            return false;
        }
        *field = setting.integer();
        return true;
    }

    void applyTo(TControl& control, const Scale& scale) const {
        const auto scaled = [&](std::optional<int> value, int current) {
            return value ? scale(*value) : current;
        };
        control.SetBounds(scaled(left, control.Left()), scaled(top, control.Top()),
                          scaled(width, control.Width()), scaled(height, control.Height()));
    }
};

// What the window's layout is made from, kept to lay it out again at another resolution: the font
// and each control's place at the design's resolution.
struct Layout {
    struct Part {
        TControl* control;
        Place place;
        // A list's row height, a length like the others.
        std::optional<int> itemHeight;
    };

    int designPpi = shared::DefaultDesignPpi;
    int designTextHeight = 13;
    TFont designFont;
    std::vector<Part> parts;

    // Gives the form its font at that resolution; the scale of every length follows its text.
    Scale applyFont(TForm& form, int pixelsPerInch) const {
        const Scale resolution(designPpi, pixelsPerInch);
        TFont font = designFont;
        font.SetHeight(resolution.font(designFont.Height()));
        font.SetPixelsPerInch(pixelsPerInch);
        form.SetFont(font);
        const std::optional<int> measured = shared::layer::measuredTextHeight(form);
        return measured ? resolution.followingText(designTextHeight, *measured)
                        : resolution.followingFont(designFont.Height());
    }

    static void applyItemHeight(const Part& part, const Scale& scale) {
        auto* list = dynamic_cast<TComboBox*>(part.control);
        if (list != nullptr && part.itemHeight) {
            list->SetItemHeight(std::max(1, scale(*part.itemHeight)));
        }
    }

    // The window's size is the platform's to choose: it suggests one with the new resolution.
    void layOut(TForm& form, int pixelsPerInch) const {
        const Scale scale = applyFont(form, pixelsPerInch);
        for (const Part& part : parts) {
            applyItemHeight(part, scale);
            part.place.applyTo(*part.control, scale);
        }
    }
};

// One setting a class takes, applied through the class library's setter.
template <class Component>
struct Setter {
    std::string_view name;
    void (*apply)(Component& component, const Setting& setting);
};

// The settings of each class but place, size and keyboard order, which every control takes alike
// (Place, TabStop), and a form's font, which comes first (Layout). The definition's reader has
// already refused any other (ComponentClasses).
constexpr Setter<TForm> FormSetters[] = {
    {"Caption",
     [](TForm& form, const Setting& setting) {
         form.SetCaption(String::fromUtf8(setting.text()));
     }},
    {"Color",
     [](TForm& form, const Setting& setting) {
         form.SetColor(std::get<TColor>(setting.value));
     }},
};

constexpr Setter<TImage> ImageSetters[] = {
    {"Picture",
     [](TImage& image, const Setting& setting) {
         const TBitmap picture = shared::layer::carriedPicture(setting);
         image.Picture().Assign(&picture);
     }},
    {"Hint",
     [](TImage& image, const Setting& setting) {
         image.SetHint(String::fromUtf8(setting.text()));
     }},
};

constexpr Setter<TLabel> LabelSetters[] = {
    {"Caption",
     [](TLabel& label, const Setting& setting) {
         label.SetCaption(String::fromUtf8(setting.text()));
     }},
};

// The row height is applied unscaled first, so that a height the list refuses is reported as the
// definition gives it; the scaled one follows with the list's place (Layout).
constexpr Setter<TComboBox> ComboBoxSetters[] = {
    {"Style",
     [](TComboBox& list, const Setting& setting) {
         list.SetStyle(static_cast<TComboBox::TComboBoxStyle>(setting.integer()));
     }},
    {"ItemHeight",
     [](TComboBox& list, const Setting& setting) {
         list.SetItemHeight(setting.integer());
     }},
    {"Items",
     [](TComboBox& list, const Setting& setting) {
         for (const std::string& entry : textsOf(setting)) {
             list.Items().Add(String::fromUtf8(entry));
         }
     }},
    {"ItemIndex",
     [](TComboBox& list, const Setting& setting) {
         list.SetItemIndex(setting.integer());
     }},
    {"Text",
     [](TComboBox& list, const Setting& setting) {
         list.SetText(String::fromUtf8(setting.text()));
     }},
};

constexpr Setter<TImageList> ImageListSetters[] = {
    {"Width",
     [](TImageList& list, const Setting& setting) {
         list.SetWidth(setting.integer());
     }},
    {"Height",
     [](TImageList& list, const Setting& setting) {
         list.SetHeight(setting.integer());
     }},
    {"Masked",
     [](TImageList& list, const Setting& setting) {
         list.SetMasked(std::get<bool>(setting.value));
     }},
    {"BkColor",
     [](TImageList& list, const Setting& setting) {
         list.SetBkColor(std::get<TColor>(setting.value));
     }},
    {"AllocBy",
     [](TImageList& list, const Setting& setting) {
         list.SetAllocBy(setting.integer());
     }},
    {"Bitmap",
     [](TImageList& list, const Setting& setting) {
         const TBitmap strip = shared::layer::carriedPicture(setting);
         list.AddMasked(&strip, shared::StripMaskColor);
     }},
};

template <class Component>
using Setters = std::type_identity_t<std::span<const Setter<Component>>>;

// The form's handlers, as the events of a definition name them.
struct Handlers {
    const TPublication& published;
    TForm& form;

    template <class Event>
    Event bound(const EventBinding& binding) const {
        return shared::bindHandler<Event>(published, form, binding);
    }
};

// One event a class has, bound to the form's handler the definition names.
template <class Component>
struct Binder {
    std::string_view name;
    void (*bind)(Component& component, const Handlers& handlers, const EventBinding& binding);
};

constexpr Binder<TForm> FormEvents[] = {
    {"OnShow",
     [](TForm& form, const Handlers& handlers, const EventBinding& binding) {
         form.OnShow = handlers.bound<TNotifyEvent>(binding);
     }},
};

constexpr Binder<TComboBox> ComboBoxEvents[] = {
    {"OnDrawItem",
     [](TComboBox& list, const Handlers& handlers, const EventBinding& binding) {
         list.OnDrawItem = handlers.bound<TDrawItemEvent>(binding);
     }},
    {"OnMeasureItem",
     [](TComboBox& list, const Handlers& handlers, const EventBinding& binding) {
         list.OnMeasureItem = handlers.bound<TMeasureItemEvent>(binding);
     }},
};

template <class Component>
void bindEvents(Component& component,
                std::type_identity_t<std::span<const Binder<Component>>> binders,
                const std::vector<EventBinding>& events, const Handlers& handlers) {
    for (const EventBinding& binding : events) {
        const auto found = std::find_if(binders.begin(), binders.end(), [&](const auto& binder) {
            return binder.name == binding.info->name;
        });
        if (found == binders.end()) {
            binding.where.fail("cannot be bound from a window definition");
        }
        found->bind(component, handlers, binding);
    }
}

template <class Component>
void apply(Component& component, Setters<Component> setters, const Setting& setting) {
    const auto found = std::find_if(setters.begin(), setters.end(), [&](const auto& setter) {
        return setter.name == setting.name();
    });
    if (found == setters.end()) {
        setting.where.fail("cannot be set from a window definition");
    }
    refusable(setting, [&] { found->apply(component, setting); });
}

using shared::TabStop;

class Loader {
public:
    Loader(TForm& form, const TPublication& published, const FormDescription& description)
        : form_(form), published_(published), description_(description) {}

    void load() {
        loadForm();
        for (const ComponentDescription& component : description_.components) {
            loadComponent(component);
        }
        shared::checkFields(published_, form_, description_.where);
        shared::layer::placeInTabOrder(form_, tabStops_);
        shared::layer::keepLayout(form_, [layout = std::move(layout_), &form = form_](int ppi) {
            layout->layOut(form, ppi);
        });
    }

private:
    // A class a definition can make: its name, the class, and how a component of it is loaded.
    struct MadeClass {
        std::string_view name;
        std::type_index type;
        void (Loader::*load)(const ComponentDescription& component);
    };

    static std::span<const MadeClass> classes() {
        static const MadeClass made[] = {
            {"TImage", typeid(TImage), &Loader::loadImage},
            {"TLabel", typeid(TLabel), &Loader::loadLabel},
            {"TComboBox", typeid(TComboBox), &Loader::loadComboBox},
            {"TImageList", typeid(TImageList), &Loader::loadImageList},
        };
        return made;
    }

    // The class library's name of a component class, for a message about a field of that class.
    static std::string_view classNameOf(std::type_index type) {
        const auto classes = Loader::classes();
        const auto found = std::find_if(classes.begin(), classes.end(),
                                        [&](const MadeClass& made) { return made.type == type; });
        return found != classes.end() ? found->name : "TObject";
    }

    // The font comes first: the height of its text on this screen sets the scale of every length.
    void loadForm() {
        shared::layer::name(form_, description_.name);
        layout_->designPpi = description_.designPpi;
        layout_->designTextHeight = description_.designTextHeight;
        layout_->designFont = form_.Font();
        if (const Setting* setting = description_.find("Font")) {
            layout_->designFont =
                shared::FontFrom(std::get<shared::FontSetting>(setting->value), form_.Font());
        }
        scale_ = layout_->applyFont(form_, shared::layer::pixelsPerInch(form_));
        bindEvents(form_, FormEvents, description_.events, handlers_);

        // A window keeps its place on the screen; only its size follows the scale.
        Place place;
        for (const Setting& setting : description_.settings) {
            if (!place.take(setting) && setting.info->kind != shared::SettingKind::Font) {
                apply(form_, FormSetters, setting);
            }
        }
        form_.SetBounds(place.left ? *place.left : form_.Left(),
                        place.top ? *place.top : form_.Top(),
                        place.width ? scale_(*place.width) : form_.Width(),
                        place.height ? scale_(*place.height) : form_.Height());
    }

    // One component: made, given to the form's field of its name, its handlers bound, its
    // settings applied; then it comes into being.
    void loadComponent(const ComponentDescription& component) {
        const auto classes = Loader::classes();
        const auto found = std::find_if(classes.begin(), classes.end(), [&](const MadeClass& made) {
            return made.name == component.info->name;
        });
        if (found == classes.end()) {
            component.where.fail("unknown class " + std::string(component.info->name));
        }
        (this->*(found->load))(component);
    }

    void loadImage(const ComponentDescription& component) {
        loadControl(made(std::make_unique<TImage>(&form_), component), component, ImageSetters);
    }

    void loadLabel(const ComponentDescription& component) {
        loadControl(made(std::make_unique<TLabel>(&form_), component), component, LabelSetters);
    }

    void loadComboBox(const ComponentDescription& component) {
        TComboBox& list = made(std::make_unique<TComboBox>(&form_), component);
        bindEvents(list, ComboBoxEvents, component.events, handlers_);
        loadControl(list, component, ComboBoxSetters);
        list.Loaded();
    }

    void loadImageList(const ComponentDescription& component) {
        TImageList& list = made(std::make_unique<TImageList>(), component);
        for (const Setting& setting : component.settings) {
            apply(list, ImageListSetters, setting);
        }
    }

    // The field holds the component from the start, as its handlers may be asked for before its
    // settings are all in place.
    template <class Component>
    Component& made(std::unique_ptr<Component> component, const ComponentDescription& description) {
        Component* part = form_.adopt(std::move(component));
        shared::layer::name(*part, description.name);
        shared::giveComponent(published_, form_, *part, description, &classNameOf);
        return *part;
    }

    // Place and size first, so that a label sizing itself to its caption keeps the size it chose;
    // the other settings follow in the order of their class (ComponentClasses).
    template <class Component>
    void loadControl(Component& control, const ComponentDescription& component,
                     Setters<Component> setters) {
        Layout::Part part{&control, {}, std::nullopt};
        TabStop stop{&control, std::nullopt};
        for (const Setting& setting : component.settings) {
            part.place.take(setting);
        }
        part.place.applyTo(control, scale_);
        for (const Setting& setting : component.settings) {
            if (part.place.take(setting)) {
                continue;
            }
            if (setting.name() == "TabOrder") {
                stop.order = setting.integer();
                if (auto* focusable = dynamic_cast<TWinControl*>(&control)) {
                    focusable->SetTabOrder(setting.integer());
                }
                continue;
            }
            apply(control, setters, setting);
            if (setting.name() == "ItemHeight") {
                part.itemHeight = setting.integer();
            }
        }
        Layout::applyItemHeight(part, scale_);
        layout_->parts.push_back(part);
        tabStops_.push_back(stop);
    }

    TForm& form_;
    const TPublication& published_;
    const FormDescription& description_;
    Scale scale_{shared::DefaultDesignPpi, shared::DefaultDesignPpi};
    std::shared_ptr<Layout> layout_ = std::make_shared<Layout>();
    std::vector<TabStop> tabStops_;
    Handlers handlers_{published_, form_};
};

}  // namespace

void LoadForm(TForm& form, const TPublication& published, std::string_view definition) {
    try {
        const FormDescription description =
            shared::ReadFormDescription(definition, published.className());
        Loader(form, published, description).load();
    } catch (const shared::DefinitionError& error) {
        throw EFormDefinitionError(String::fromUtf8(error.what()));
    }
}

void LoadForm(TForm& form, const TPublication& published) {
    LoadForm(form, published, shared::layer::carriedDefinition(published.className()));
}
