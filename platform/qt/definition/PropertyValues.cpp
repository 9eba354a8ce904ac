#include "definition/PropertyValues.h"

#include "core/Loadable.h"
#include "graphics/Bitmap.h"
#include "shared/PictureFiles.h"

#include <QImage>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace definition {

namespace {

using shared::SettingKind;

// Pictures come from the program's own resources, never from a file, and Qt reads them itself.
// Pixels of the mask colour, which only an image list's strip has, are made transparent for the
// list's mask.
QImage readPicture(const shared::Setting& setting) {
    const std::string& name = setting.text();
    QImage image = ReadPicture(QStringLiteral(":/") + QString::fromStdString(name));
    if (image.isNull()) {
        setting.where.fail("the picture '" + name + "' is missing or unreadable");
    }
    const QRgb maskColor = shared::StripMaskColor.rgb() | 0xFF000000U;
    if (image.colorCount() == 0) {
        image.setAlphaChannel(image.createMaskFromColor(maskColor, Qt::MaskOutColor));
        return image;
    }
    // The program's pictures are palettised: the mask colour's entry is made transparent rather
    // than painted over, since painting a picture of this size may ask Qt for threads, which a
    // process short of address space cannot make and Qt then waits for.
    QList<QRgb> colors = image.colorTable();
    for (QRgb& color : colors) {
        if (color == maskColor) {
            color = qRgba(0, 0, 0, 0);
        }
    }
    image.setColorTable(colors);
    return image;
}

QVariant toValue(const QMetaProperty& property, const shared::Setting& setting,
                 const shared::Scale& scale) {
    switch (setting.info->kind) {
        case SettingKind::Integer:
            return setting.integer();
        case SettingKind::Position:
        case SettingKind::Size:
        case SettingKind::Length:
            return scale(setting.integer());
        case SettingKind::Boolean:
            return std::get<bool>(setting.value);
        case SettingKind::Text:
            return QString::fromStdString(setting.text());
        case SettingKind::Texts: {
            QStringList texts;
            for (const std::string& text : std::get<std::vector<std::string>>(setting.value)) {
                texts.append(QString::fromStdString(text));
            }
            return texts;
        }
        case SettingKind::Color:
            return QVariant::fromValue(std::get<TColor>(setting.value));
        case SettingKind::Font:
            return QVariant::fromValue(
                shared::FontFrom(std::get<shared::FontSetting>(setting.value)));
        case SettingKind::Picture:
            return readPicture(setting);
        case SettingKind::Choice:
            break;
    }
    const std::string choice(setting.info->choices[static_cast<std::size_t>(setting.integer())]);
    return property.enumerator().keyToValue(choice.c_str());
}

}  // namespace

void writeSetting(QObject& target, const shared::Setting& setting, const shared::Scale& scale) {
    const QMetaObject* meta = target.metaObject();
    const int index = meta->indexOfProperty(std::string(setting.name()).c_str());
    if (index < 0) {
        setting.where.fail(std::string(meta->className()) + " has no such setting");
    }
    const QMetaProperty property = meta->property(index);
    QVariant value = toValue(property, setting, scale);
    if (!property.write(&target, value)) {
        setting.where.fail("cannot be set from a window definition");
    }
    if (auto* refusing = dynamic_cast<TRefusingSettings*>(&target)) {
        if (const std::optional<String> refusal = refusing->takeRefusal()) {
            setting.where.fail(refusal->toUtf8());
        }
    }
}

}  // namespace definition
