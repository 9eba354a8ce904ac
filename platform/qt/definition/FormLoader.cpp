#include "definition/FormLoader.h"

#include "core/Loadable.h"

#include "definition/ComponentFactory.h"
#include "definition/HandlerBinding.h"
#include "definition/PropertyValues.h"
#include "shared/DesignScale.h"
#include "shared/FormDescription.h"
#include "shared/Publication.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

using namespace definition;

namespace {

using TabOrder = std::vector<std::pair<int, QWidget*>>;

bool isPlaceOrSize(const shared::Setting& setting) {
    return setting.info->kind == shared::SettingKind::Position ||
           setting.info->kind == shared::SettingKind::Size;
}

// A window keeps its place on the screen; only its size follows the scale. A control's place
// and size follow it too.
void applyGeometry(QWidget& widget, const std::vector<shared::Setting>& settings,
                   const shared::Scale& scale) {
    const QRect current = widget.geometry();
    int left = current.left();
    int top = current.top();
    int width = current.width();
    int height = current.height();
    for (const shared::Setting& setting : settings) {
        if (isPlaceOrSize(setting)) {
            const std::string_view name = setting.name();
            (name == "Left"    ? left
             : name == "Top"   ? top
             : name == "Width" ? width
                               : height) = setting.integer();
        }
    }
    if (auto* form = qobject_cast<FormWidget*>(&widget)) {
        form->setOuterBounds(QRect(left, top, scale(width), scale(height)));
    } else {
        widget.setGeometry(scale(left), scale(top), scale(width), scale(height));
    }
}

// Position and size come before the other settings, so that a label sizing itself to its caption
// keeps the size it chose; the others follow in the order of their class (FormDescription.h).
void applySettings(QObject& target, const std::vector<shared::Setting>& settings,
                   const shared::Scale& scale, std::optional<int>* tabOrder) {
    if (auto* widget = qobject_cast<QWidget*>(&target)) {
        applyGeometry(*widget, settings, scale);
    }
    for (const shared::Setting& setting : settings) {
        if (isPlaceOrSize(setting) || setting.info->kind == shared::SettingKind::Font) {
            continue;
        }
        if (setting.name() == "TabOrder") {
            if (tabOrder != nullptr) {
                *tabOrder = setting.integer();
            }
            continue;
        }
        writeSetting(target, setting, scale);
    }
}

// The form's own settings. The font comes first: on a screen of another resolution it grows
// with the resolution, and every length then follows it (shared/DesignScale.h).
shared::Scale loadFormSettings(TForm& form, const TPublication& published,
                               const shared::FormDescription& description) {
    shared::Scale scale(description.designPpi, TFont::ScreenPixelsPerInch());
    if (const shared::Setting* setting = description.find("Font")) {
        TFont font = shared::FontFrom(std::get<shared::FontSetting>(setting->value));
        scale = scale.followingFont(font.Height());
        font.SetHeight(scale.font(font.Height()));
        form.SetFont(font);
    }
    FormWidget& widget = form.impl().widget();
    for (const shared::EventBinding& binding : description.events) {
        bindEvent(widget, form, published, binding);
    }
    applySettings(widget, description.settings, scale, nullptr);
    return scale;
}

// One component: created, given to the form's field of its name, its handlers bound, its
// settings applied; then it comes into being.
void loadComponent(TForm& form, const TPublication& published,
                   const shared::ComponentDescription& description, const shared::Scale& scale,
                   TabOrder& tabOrder) {
    const Factory factory = findFactory(description.info->name);
    if (factory == nullptr) {
        description.where.fail("unknown class " + std::string(description.info->name));
    }
    const MadeComponent made = factory(form);
    QObject& settings = made.settings;
    settings.setObjectName(QString::fromStdString(description.name));
    // The field is set first, so that handlers called while the component takes its settings
    // can already reach it.
    shared::giveComponent(published, form, made.component, description, &classNameOf);
    for (const shared::EventBinding& binding : description.events) {
        bindEvent(settings, form, published, binding);
    }
    std::optional<int> order;
    applySettings(settings, description.settings, scale, &order);
    if (auto* control = dynamic_cast<TWinControl*>(&made.component); control && order) {
        control->SetTabOrder(*order);
    }
    auto* widget = qobject_cast<QWidget*>(&settings);
    if (widget != nullptr && widget->focusPolicy() != Qt::NoFocus) {
        tabOrder.emplace_back(order.value_or(static_cast<int>(tabOrder.size())), widget);
    }
    if (auto* loadable = dynamic_cast<TLoadable*>(&settings)) {
        loadable->Loaded();
    }
}

void applyTabOrder(TabOrder& tabOrder) {
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    }
}

void load(TForm& form, const TPublication& published, const QByteArray& definition) {
    const shared::FormDescription description = shared::ReadFormDescription(
        std::string_view(definition.constData(), static_cast<std::size_t>(definition.size())),
        published.className());
    form.impl().widget().setObjectName(QString::fromStdString(description.name));
    const shared::Scale scale = loadFormSettings(form, published, description);
    TabOrder tabOrder;
    for (const shared::ComponentDescription& component : description.components) {
        loadComponent(form, published, component, scale, tabOrder);
    }
    shared::checkFields(published, form, description.where);
    applyTabOrder(tabOrder);
}

}  // namespace

void LoadForm(TForm& form, const TPublication& published, const QByteArray& definition) {
    try {
        load(form, published, definition);
    } catch (const shared::DefinitionError& error) {
        throw EFormDefinitionError(String::fromUtf8(error.what()));
    }
}

void LoadForm(TForm& form, const TPublication& published) {
    const QString className = QString::fromStdString(published.className());
    QFile file(QStringLiteral(":/forms/%1.json").arg(className));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFormDefinitionError(ToString(
            QStringLiteral("window definition of %1: the program carries no definition for this "
                           "window")
                .arg(className)));
    }
    LoadForm(form, published, file.readAll());
}
