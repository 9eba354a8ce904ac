// The hook through which a component learns that it has been loaded.
#pragma once

// A component that finishes coming into being once it holds everything its definition gives it.
class TLoadable {
public:
    // Called by the loader right after the component's settings and handlers are in place, before
    // the next component is created.
    virtual void Loaded() = 0;

protected:
    ~TLoadable() = default;
};
