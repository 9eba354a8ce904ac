// The state that comes with each owner-draw painting request.
#pragma once

enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1U << 0,
    odFocused = 1U << 1,
    odComboBoxEdit = 1U << 2,
};

class TOwnerDrawState {
public:
    constexpr TOwnerDrawState() = default;
    constexpr TOwnerDrawState(unsigned flags) : flags_(flags) {}  // NOLINT: a set from its flags

    constexpr bool Contains(TOwnerDrawStateFlag flag) const { return (flags_ & flag) != 0; }
    constexpr unsigned flags() const { return flags_; }
    constexpr bool operator==(const TOwnerDrawState&) const = default;

private:
    unsigned flags_ = 0;
};
