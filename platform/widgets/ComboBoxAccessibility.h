// What screen readers learn of the drop-down list, and when.
#pragma once

class QAccessibleInterface;
class QComboBox;

// The accessible side of a drop-down list that cannot be edited: a combo box named by its current
// entry, with the drop-down's list and, while an entry is selected, that entry as its children.
QAccessibleInterface* NewComboBoxInterface(QComboBox* combo);

// Screen readers take a changed entry of a combo box from its selection or from the focus moving
// to the entry. Qt offers no selection interface to them (before Qt 6.5), so the closed field
// moves the focus to its new entry; the open list moves it to its highlighted entry as it opens.
void AnnounceFieldEntry(QComboBox& combo);
void AnnounceHighlightedEntry(QComboBox& combo);

// The combo box's list opened or closed: its expanded state, which screen readers say.
void AnnounceExpandedChanged(QComboBox& combo);
