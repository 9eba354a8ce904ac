// Builds the real main window from the definition the program carries, for tests.
#pragma once

#include "Application.h"
#include "FormLoader.h"
#include "Unit2.h"

#include <QImage>
#include <QTest>

#include <memory>

// As at program start: the list has never been filled.
inline std::unique_ptr<TForm1> createForm() {
    Application->Initialize();
    ListReady = false;
    auto form = std::make_unique<TForm1>();
    LoadForm(*form);
    return form;
}

inline std::unique_ptr<TForm1> showForm() {
    auto form = createForm();
    form->Show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        qFatal("the window was never exposed");
    }
    return form;
}

inline QImage grabImage(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb windowColour(QWidget* widget) {
    return widget->palette().color(QPalette::Window).rgb();
}
