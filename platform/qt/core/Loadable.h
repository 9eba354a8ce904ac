// The hooks through which a component takes what its definition gives it.
#pragma once

#include "Objects.h"

#include <optional>
#include <utility>

// A component that finishes coming into being once it holds everything its definition gives it.
class TLoadable {
public:
    // Called by the loader right after the component's settings and handlers are in place, before
    // the next component is created.
    virtual void Loaded() = 0;

protected:
    ~TLoadable() = default;
};

// A component with settings that may refuse a value. The loader writes settings through Qt's
// property system, which no exception may unwind through: the setters it calls keep the refusal
// here, and the loader reports it once the write has returned.
class TRefusingSettings {
public:
    // What the last setting written refused, if anything; taken once.
    std::optional<String> takeRefusal() { return std::exchange(refusal_, std::nullopt); }

protected:
    ~TRefusingSettings() = default;

    template <class Set>
    void refusable(Set&& set) noexcept {
        try {
            std::forward<Set>(set)();
        } catch (const Exception& error) {
            refusal_ = error.Message();
        }
    }

private:
    std::optional<String> refusal_;
};
