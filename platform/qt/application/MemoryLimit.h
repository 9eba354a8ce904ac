// The limits a user or a service can set on the program's memory (ulimit -v, ulimit -d), and how
// much of them is left.
#pragma once

#include <cstdint>
#include <optional>

namespace MemoryLimit {

struct Room {
    std::uint64_t limitKiB;  // the limit
    std::uint64_t leftKiB;   // what the program has not yet taken of it
};

// The limit with the least left of it, of the address space and the data segment; nothing where
// neither is limited.
std::optional<Room> tightest();

}  // namespace MemoryLimit
