// The entry list of a control: an ordered list of strings, each with an attached object that the
// list does not own. Each control that has one answers it over its platform's own list.
#pragma once

#include "Objects.h"
#include "Text.h"

class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual void Clear() = 0;
    // Appends the text, then attaches the object; returns the new entry's index.
    virtual int AddObject(const String& text, TObject* object) = 0;
    int Add(const String& text) { return AddObject(text, nullptr); }
    // Both raise an error for an index the list does not hold.
    virtual String Strings(int index) const = 0;
    virtual TObject* Objects(int index) const = 0;
};
