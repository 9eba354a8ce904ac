// Holds the layer's half of a class used by value, such as TBitmap. Copying the class copies that
// half too, so two bitmaps never share pixels. The owning class declares its copy and destruction
// members and the layer defines them in its own source file, where Impl is a complete type.
#pragma once

#include <memory>

template <class Impl>
class ValueImpl {
public:
    ValueImpl() : held_(std::make_unique<Impl>()) {}
    ValueImpl(const ValueImpl& other) : held_(std::make_unique<Impl>(*other.held_)) {}
    ValueImpl& operator=(const ValueImpl& other) {
        *held_ = *other.held_;
        return *this;
    }
    ~ValueImpl() = default;

    Impl& operator*() { return *held_; }
    const Impl& operator*() const { return *held_; }
    Impl* operator->() { return held_.get(); }
    const Impl* operator->() const { return held_.get(); }

private:
    std::unique_ptr<Impl> held_;
};
