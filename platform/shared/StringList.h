// An ordered list of strings, each with an attached object that the list does not own: written
// once over the text and object types of either layer.
#pragma once

namespace shared {

template <class Text, class Object>
class StringList {
public:
    virtual ~StringList() = default;

    virtual int Count() const = 0;
    virtual void Clear() = 0;
    // Appends the text, then attaches the object; returns the new entry's index.
    virtual int AddObject(const Text& text, Object* object) = 0;
    int Add(const Text& text) { return AddObject(text, nullptr); }
    // Both raise an error for an index the list does not hold.
    virtual Text Strings(int index) const = 0;
    virtual Object* Objects(int index) const = 0;
};

}  // namespace shared
