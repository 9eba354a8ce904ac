// The class library's base classes, as Qt provides them: every object, and every control that
// is a window of its own.
#pragma once

#include <QObject>
#include <QWidget>

using TObject = QObject;
using TWinControl = QWidget;
