// What the shared loader (shared/FormLoader.h) asks of Qt: the definition and pictures the
// program carries in its resources, the screen's resolution, the components' names and the
// keyboard's order.
#include "definition/FormLoader.h"

#include "core/TextConversion.h"
#include "graphics/Bitmap.h"
#include "graphics/Fonts.h"
#include "widgets/Controls.h"
#include "widgets/Form.h"

#include <QFile>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace shared::layer {

std::string carriedDefinition(const std::string& formClass) {
    const QString className = QString::fromStdString(formClass);
    QFile file(QStringLiteral(":/forms/%1.json").arg(className));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFormDefinitionError(ToString(
            QStringLiteral("window definition of %1: the program carries no definition for this "
                           "window")
                .arg(className)));
    }
    return file.readAll().toStdString();
}

// Pictures come from the program's own resources, never from a file, and Qt reads them itself.
TBitmap carriedPicture(const Setting& setting) {
    const std::string& name = setting.text();
    const QImage image = ReadPicture(QStringLiteral(":/") + QString::fromStdString(name));
    if (image.isNull()) {
        setting.where.fail("the picture '" + name + "' is missing or unreadable");
    }
    TBitmap picture;
    picture.impl().setImage(image);
    return picture;
}

int pixelsPerInch(const TForm& /*form*/) {
    return TFont::ScreenPixelsPerInch();
}

// Qt scales the window's text itself where a screen asks for it: the lengths follow the font.
std::optional<int> measuredTextHeight(const TForm& /*form*/) {
    return std::nullopt;
}

// Tests and accessibility tools find a component by its name.
void name(TObject& component, const std::string& name) {
    const QString objectName = QString::fromStdString(name);
    if (auto* control = dynamic_cast<TControl*>(&component)) {
        control->impl().widget().setObjectName(objectName);
    } else if (auto* list = dynamic_cast<TImageList*>(&component)) {
        list->impl().object().setObjectName(objectName);
    }
}

// The controls that take the keyboard go through it in the order the definition gives them,
// each one without a place at its place among them.
void placeInTabOrder(TForm& /*form*/, const std::vector<TabStop>& controls) {
    std::vector<std::pair<int, QWidget*>> order;
    for (const TabStop& stop : controls) {
        QWidget& widget = stop.control->impl().widget();
        if (widget.focusPolicy() != Qt::NoFocus) {
            order.emplace_back(stop.order.value_or(static_cast<int>(order.size())), &widget);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }
}

// Qt lays a window out for another screen itself.
void keepLayout(TForm& /*form*/, const std::function<void(int pixelsPerInch)>& /*layout*/) {}

}  // namespace shared::layer
