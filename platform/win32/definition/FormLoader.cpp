#include "definition/FormLoader.h"

#include "Objects.h"
#include "WinApi.h"
#include "definition/Resources.h"
#include "graphics/Bitmap.h"
#include "graphics/GdiHandles.h"
#include "shared/DesignScale.h"
#include "shared/FormDescription.h"
#include "shared/PictureFiles.h"
#include "shared/Publication.h"
#include "widgets/ComboBox.h"
#include "widgets/Controls.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using shared::ComponentDescription;
using shared::Location;
using shared::Setting;
using shared::SettingKind;

// The class library's name of a component class, for a message about a field of that class.
std::string_view classNameOf(std::type_index type) {
    if (type == typeid(TImage)) {
        return "TImage";
    }
    if (type == typeid(TLabel)) {
        return "TLabel";
    }
    if (type == typeid(TComboBox)) {
        return "TComboBox";
    }
    if (type == typeid(TImageList)) {
        return "TImageList";
    }
    return "TObject";
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// The definition of the form class among the program's data: the .json resource whose class it
// names.
std::string_view definitionOf(const std::string& formClass) {
    std::vector<std::string_view> definitions;
    for (const std::string& name : Resources::Names()) {
        if (name.size() < 5 || !sameName(std::string_view(name).substr(name.size() - 5), ".json")) {
            continue;
        }
        if (const std::optional<std::string_view> text = Resources::Find(name)) {
            definitions.push_back(*text);
        }
    }
    // The only definition is read as it is, so that a fault in it is reported with its place.
    if (definitions.size() == 1) {
        return definitions.front();
    }
    for (const std::string_view text : definitions) {
        if (shared::DescribedClass(text) == formClass) {
            return text;
        }
    }
    throw Exception(String::fromUtf8("The program carries no window definition of " + formClass));
}

// Runs a component's setter; a value it refuses is reported at the setting's place.
template <class Set>
void refusable(const Setting& setting, Set&& set) {
    try {
        std::forward<Set>(set)();
    } catch (const Exception& error) {
        setting.where.fail(error.what());
    }
}

// The picture the program carries under that name, a bitmap resource.
TBitmap readPicture(const Setting& setting) {
    const std::string& name = setting.text();
    TBitmap picture;
    if (!picture.impl().LoadFromResourceName(String::fromUtf8(name))) {
        setting.where.fail(Resources::Carries(name)
                               ? "the picture '" + name + "' cannot be read"
                               : "the program carries no picture '" + name + "'");
    }
    return picture;
}

// A component's place and size as its settings give them at the design's resolution, the missing
// ones as they are.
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
    void applyTo(TControl& control, const shared::Scale& scale) const {
        const auto scaled = [&](std::optional<int> value, int current) {
            return value ? scale(*value) : current;
        };
        control.SetBounds(scaled(left, control.Left()), scaled(top, control.Top()),
                          scaled(width, control.Width()), scaled(height, control.Height()));
    }
};

// The height of a line of the form's text as the screen draws it, in whichever face the system
// found for its font.
int textHeight(const TForm& form) {
    const ScreenDC screen;
    const SelectedObject font(screen.get(), form.impl().fontHandle());
    TEXTMETRICW metrics{};
    return GetTextMetricsW(screen.get(), &metrics) != FALSE ? static_cast<int>(metrics.tmHeight)
                                                            : 0;
}

// What the window's layout is made from, kept to lay it out again at another resolution: the font
// and each component's place at the design's resolution.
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
    shared::Scale applyFont(TForm& form, int pixelsPerInch) const {
        const shared::Scale resolution(designPpi, pixelsPerInch);
        TFont font = designFont;
        font.SetHeight(resolution.font(designFont.Height()));
        font.SetPixelsPerInch(pixelsPerInch);
        form.SetFont(font);
        return resolution.followingText(designTextHeight, textHeight(form));
    }

    void applyTo(const Part& part, const shared::Scale& scale) const {
        auto* list = dynamic_cast<TComboBox*>(part.control);
        if (list != nullptr && part.itemHeight) {
            list->SetItemHeight(std::max(1, scale(*part.itemHeight)));
        }
        part.place.applyTo(*part.control, scale);
    }

    // The window's size is Windows' to choose: it suggests one with the new resolution.
    void layOut(TForm& form, int pixelsPerInch) const {
        const shared::Scale scale = applyFont(form, pixelsPerInch);
        for (const Part& part : parts) {
            applyTo(part, scale);
            if (auto* list = dynamic_cast<TComboBox*>(part.control)) {
                list->impl().remeasure();
            }
        }
    }
};

std::vector<std::string> textsOf(const Setting& setting) {
    return std::get<std::vector<std::string>>(setting.value);
}

class Loader {
public:
    Loader(TForm& form, const TPublication& publication, const shared::FormDescription& description)
        : form_(form), publication_(publication), description_(description) {}

    void load() {
        loadForm();
        for (const ComponentDescription& component : description_.components) {
            loadComponent(component);
        }
        placeInTabOrder();
        shared::checkFields(publication_, form_, description_.where);
        form_.impl().setLayout([layout = std::move(layout_), &form = form_](int pixelsPerInch) {
            layout->layOut(form, pixelsPerInch);
        });
    }

private:
    template <class Event>
    Event handler(const shared::EventBinding& binding) const {
        return shared::bindHandler<Event>(publication_, form_, binding);
    }

    // The font comes first: the height of its text on this screen sets the scale of every length.
    void loadForm() {
        layout_->designPpi = description_.designPpi;
        layout_->designTextHeight = description_.designTextHeight;
        layout_->designFont = form_.Font();
        if (const Setting* setting = description_.find("Font")) {
            layout_->designFont =
                shared::FontFrom(std::get<shared::FontSetting>(setting->value), form_.Font());
        }
        scale_ = layout_->applyFont(form_, PixelsPerInchOf(form_.impl().Handle()));

        // A window keeps its place on the screen; only its size follows the scale.
        RECT outer{};
        GetWindowRect(form_.impl().Handle(), &outer);
        int left = outer.left;
        int top = outer.top;
        int width = outer.right - outer.left;
        int height = outer.bottom - outer.top;
        for (const Setting& setting : description_.settings) {
            const std::string_view name = setting.name();
            if (name == "Left") {
                left = setting.integer();
            } else if (name == "Top") {
                top = setting.integer();
            } else if (name == "Width") {
                width = scale_(setting.integer());
            } else if (name == "Height") {
                height = scale_(setting.integer());
            } else if (name == "Caption") {
                form_.SetCaption(String::fromUtf8(setting.text()));
            } else if (name == "Color") {
                form_.SetColor(std::get<TColor>(setting.value));
            }
        }
        form_.SetBounds(left, top, width, height);
        for (const shared::EventBinding& binding : description_.events) {
            if (binding.info->name == "OnShow") {
                form_.OnShow = handler<TNotifyEvent>(binding);
            }
        }
    }

    void loadComponent(const ComponentDescription& component) {
        // The field holds the component from the start, as its handlers may be asked for
        // before its settings are all in place.
        const std::string_view className = component.info->name;
        const auto made = [&](auto* part) {
            shared::giveComponent(publication_, form_, *part, component, classNameOf);
            return part;
        };
        if (className == "TImage") {
            loadImage(*made(form_.adopt(std::make_unique<TImage>(&form_))), component);
        } else if (className == "TLabel") {
            loadLabel(*made(form_.adopt(std::make_unique<TLabel>(&form_))), component);
        } else if (className == "TComboBox") {
            loadComboBox(*made(form_.adopt(std::make_unique<TComboBox>(&form_))), component);
        } else if (className == "TImageList") {
            loadImageList(*made(form_.adopt(std::make_unique<TImageList>())), component);
        } else {
            component.where.fail("the class " + std::string(className) + " cannot be made here");
        }
    }

    void loadImage(TImage& image, const ComponentDescription& component) {
        Place place;
        for (const Setting& setting : component.settings) {
            if (place.take(setting)) {
                continue;
            }
            if (setting.name() == "Picture") {
                const TBitmap picture = readPicture(setting);
                image.Picture().Assign(&picture);
            } else if (setting.name() == "Hint") {
                image.SetHint(String::fromUtf8(setting.text()));
            } else if (setting.name() == "TabOrder") {
                noteTabOrder(image, setting);
            }
        }
        keep({&image, place, std::nullopt});
    }

    void loadLabel(TLabel& label, const ComponentDescription& component) {
        Place place;
        for (const Setting& setting : component.settings) {
            if (place.take(setting)) {
                continue;
            }
            if (setting.name() == "Caption") {
                label.SetCaption(String::fromUtf8(setting.text()));
            } else if (setting.name() == "TabOrder") {
                noteTabOrder(label, setting);
            }
        }
        keep({&label, place, std::nullopt});
    }

    void loadComboBox(TComboBox& list, const ComponentDescription& component) {
        Place place;
        std::optional<int> itemHeight;
        std::optional<std::string> text;
        for (const Setting& setting : component.settings) {
            if (place.take(setting)) {
                continue;
            }
            const std::string_view name = setting.name();
            if (name == "Style") {
                list.SetStyle(static_cast<TComboBox::TComboBoxStyle>(setting.integer()));
            } else if (name == "ItemHeight") {
                refusable(setting, [&] { list.SetItemHeight(setting.integer()); });
                itemHeight = setting.integer();
            } else if (name == "Items") {
                for (const std::string& entry : textsOf(setting)) {
                    list.Items().Add(String::fromUtf8(entry));
                }
            } else if (name == "ItemIndex") {
                list.SetItemIndex(setting.integer());
            } else if (name == "Text") {
                text = setting.text();
            } else if (name == "TabOrder") {
                noteTabOrder(list, setting);
            }
        }
        keep({&list, place, itemHeight});
        for (const shared::EventBinding& binding : component.events) {
            if (binding.info->name == "OnDrawItem") {
                list.OnDrawItem = handler<TDrawItemEvent>(binding);
            } else if (binding.info->name == "OnMeasureItem") {
                list.OnMeasureItem = handler<TMeasureItemEvent>(binding);
            }
        }
        // The window is made once the settings and handlers are in place: Windows measures the
        // field and the design entries as it makes it.
        list.Loaded();
        if (text) {
            list.SetText(String::fromUtf8(*text));
        }
    }

    void loadImageList(TImageList& list, const ComponentDescription& component) {
        for (const Setting& setting : component.settings) {
            const std::string_view name = setting.name();
            if (name == "Width") {
                refusable(setting, [&] { list.SetWidth(setting.integer()); });
            } else if (name == "Height") {
                refusable(setting, [&] { list.SetHeight(setting.integer()); });
            } else if (name == "Masked") {
                list.SetMasked(std::get<bool>(setting.value));
            } else if (name == "BkColor") {
                list.SetBkColor(std::get<TColor>(setting.value));
            } else if (name == "AllocBy") {
                refusable(setting, [&] { list.SetAllocBy(setting.integer()); });
            } else if (name == "Bitmap") {
                const TBitmap strip = readPicture(setting);
                refusable(setting, [&] { list.impl().setStrip(strip, shared::StripMaskColor); });
            }
        }
    }

    // Windows moves the focus through a window's controls in the order of their windows.
    void placeInTabOrder() {
        std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, control] : tabOrder_) {
            SetWindowPos(control->impl().Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    // Places the component at the scale of the moment, and keeps its place for another.
    void keep(const Layout::Part& part) {
        layout_->applyTo(part, scale_);
        layout_->parts.push_back(part);
    }

    // Every control's window takes its place in the order, the list's and the others'.
    void noteTabOrder(TControl& control, const Setting& setting) {
        if (auto* focusable = dynamic_cast<TWinControl*>(&control)) {
            focusable->SetTabOrder(setting.integer());
        }
        tabOrder_.emplace_back(setting.integer(), &control);
    }

    std::vector<std::pair<int, TControl*>> tabOrder_;
    TForm& form_;
    const TPublication& publication_;
    const shared::FormDescription& description_;
    shared::Scale scale_{96, 96};
    std::shared_ptr<Layout> layout_ = std::make_shared<Layout>();
};

}  // namespace

void LoadForm(TForm& form, const TPublication& publication, std::string_view definition) {
    try {
        const shared::FormDescription description =
            shared::ReadFormDescription(definition, publication.className());
        Loader(form, publication, description).load();
    } catch (const shared::DefinitionError& error) {
        throw Exception(String::fromUtf8(error.what()));
    }
}

void LoadForm(TForm& form, const TPublication& publication) {
    LoadForm(form, publication, definitionOf(publication.className()));
}
