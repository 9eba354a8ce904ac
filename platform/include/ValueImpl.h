// A value class's platform part: a bitmap copied is a second bitmap, so each copy holds a layer
// object of its own, made from the one it was copied from. The layer defaults the owning class's
// special members in its source, where its object's type is complete.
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
