/*
 * Parses, generates and prints UUIDs through libuuid, and hashes their 16 bytes.
 */
#include "platform/foundation/uuid.hpp"

#include <cstring>
#include <uuid/uuid.h>

namespace tavrin {

std::optional<UUID> UUID::parse(std::string_view text)
{
    // libuuid reads a NUL-terminated string and stops at the first NUL.
    if (text.size() != 36 || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // 36 characters and the NUL that libuuid needs, which a string view does not promise.
    char buffer[37];
    std::memcpy(buffer, text.data(), 36);
    buffer[36] = '\0';
    UUID uuid;
    if (uuid_parse(buffer, uuid.m_bytes.data()) != 0)
        return std::nullopt;
    return uuid;
}

UUID UUID::random()
{
    UUID uuid;
    uuid_generate_random(uuid.m_bytes.data());
    return uuid;
}

std::string UUID::uuidString() const
{
    char buffer[37];
    uuid_unparse_upper(m_bytes.data(), buffer);
    return std::string(buffer, 36);
}

std::size_t UUIDHash::operator()(const UUID& uuid) const noexcept
{
    std::uint64_t low, high;
    std::memcpy(&low, uuid.bytes().data(), 8);
    std::memcpy(&high, uuid.bytes().data() + 8, 8);
    // The multiplication keeps the halves from cancelling: without it, a UUID with two equal
    // halves would hash to 0.
    return std::size_t(low ^ (high * 0x9E3779B97F4A7C15ull));
}

} // namespace tavrin
