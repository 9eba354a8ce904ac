// The private implementation of a class that copies as a value: each copy owns an implementation
// of its own, copied from the original's. Its members are defined where the implementation is
// complete, in the layer's source, when the owning class's special members are defaulted there.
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
