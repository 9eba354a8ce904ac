// Workarounds for what Qt 6.4 (Debian 12's Qt) lacks, each behind one switch here that is on only
// when building against a Qt that lacks it. When Qt 6.4 is no longer built against, a switch goes
// with the code it guards, in one commit.
#pragma once

#include <QtGlobal>

namespace Qt64 {

// Before Qt 6.5 a combo box offers screen readers no selection interface, so they hear nothing
// when its entry changes: the drop-down list has an accessible interface of its own that moves
// the focus to each new entry. From 6.5 on, Qt's own interface reports the selection.
inline constexpr bool OwnComboBoxAccessibility = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

// Qt 6.4's Wayland platform delivers the Enter that picked in the open list to the closed field
// once the list has closed, where GNOME's settings open the list again: the drop-down list
// recognises that Enter and drops it. Qt 6.8 no longer delivers it.
inline constexpr bool EnterAfterPickReachesField = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);

}  // namespace Qt64
