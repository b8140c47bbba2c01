#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>
#include <optional>

namespace tavrin::app {

// The one service of a store: an exclusive lock on a file beside the
// database, held for the life of the process and gone with it however it
// ends, so that a stale lock never keeps a new service from starting.
class InstanceLock {
public:
    // None when another process holds it.
    static Result<std::optional<InstanceLock>> take(const std::filesystem::path& file);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor;
};

} // namespace tavrin::app
