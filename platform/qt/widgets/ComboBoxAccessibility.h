// What screen readers learn of the drop-down list, and when.
#pragma once

class QAccessibleInterface;
class QComboBox;
class QObject;
class QString;

// What screen readers learn of the drop-down list control (ComboBoxWidget); installed with
// QAccessible::installFactory. A combo box that cannot be edited, named by its current entry, with
// the drop-down's list and, while an entry is selected, that entry as its children.
QAccessibleInterface* ComboBoxAccessibility(const QString& className, QObject* object);

// Screen readers take a changed entry of a combo box from its selection or from the focus moving
// to the entry. Qt offers no selection interface to them (before Qt 6.5), so the closed field
// moves the focus to its new entry; the open list moves it to its highlighted entry as it opens.
void AnnounceFieldEntry(QComboBox& combo);
void AnnounceHighlightedEntry(QComboBox& combo);

// The combo box's list opened or closed: its expanded state, which screen readers say.
void AnnounceExpandedChanged(QComboBox& combo);
