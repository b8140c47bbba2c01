#include "host/container_identity.hpp"

#include <system_error>

namespace tavrin::host {

std::string containerIdentity(const std::filesystem::path& location)
{
    if (location.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(location, error);
    if (error)
        return location.lexically_normal().string();
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    // Past a part that cannot be looked at (a loop, no permission) the path is
    // taken as written, made normal.
    if (error)
        resolved = absolute.lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved.string();
}

} // namespace tavrin::host
