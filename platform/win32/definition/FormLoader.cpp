// What the shared loader (shared/FormLoader.h) asks of Windows: the definition and pictures the
// executable carries, the screen's resolution and text height, and the order of the windows.
#include "shared/FormLoader.h"

#include "Objects.h"
#include "WinApi.h"
#include "definition/Resources.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"
#include "graphics/GdiHandles.h"
#include "widgets/Form.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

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
    throw EFormDefinitionError(
        String::fromUtf8("The program carries no window definition of " + formClass));
}

}  // namespace

namespace shared::layer {

std::string carriedDefinition(const std::string& formClass) {
    return std::string(definitionOf(formClass));
}

TBitmap carriedPicture(const Setting& setting) {
    const std::string& name = setting.text();
    TBitmap picture;
    if (!picture.impl().LoadFromResourceName(String::fromUtf8(name))) {
        setting.where.fail(Resources::Carries(name)
                               ? "the picture '" + name + "' cannot be read"
                               : "the program carries no picture '" + name + "'");
    }
    return picture;
}

int pixelsPerInch(const TForm& form) {
    return PixelsPerInchOf(form.impl().Handle());
}

std::optional<int> measuredTextHeight(const TForm& form) {
    const ScreenDC screen;
    const SelectedObject font(screen.get(), form.impl().fontHandle());
    TEXTMETRICW metrics{};
    return GetTextMetricsW(screen.get(), &metrics) != FALSE ? static_cast<int>(metrics.tmHeight)
                                                            : 0;
}

// A window's name is for the program's own code only: nothing of Windows shows it.
void name(TObject& /*component*/, const std::string& /*name*/) {}

// Windows moves the focus through a window's controls in the order of their windows; those the
// definition gives no place keep theirs.
void placeInTabOrder(TForm& /*form*/, const std::vector<TabStop>& controls) {
    std::vector<TabStop> ordered;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(ordered),
                 [](const TabStop& stop) { return stop.order.has_value(); });
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TabStop& a, const TabStop& b) { return *a.order < *b.order; });
    for (const TabStop& stop : ordered) {
        SetWindowPos(stop.control->impl().Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void keepLayout(TForm& form, const std::function<void(int pixelsPerInch)>& layout) {
    form.impl().setLayout(layout);
}

}  // namespace shared::layer
