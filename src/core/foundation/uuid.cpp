#include "core/foundation/uuid.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <cstdlib>
#include <cstring>
#include <sys/random.h>

namespace tavrin {

namespace {

constexpr char upperHexDigits[] = "0123456789ABCDEF";

// The value of a hexadecimal digit in either case, or -1.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(c | 0x20);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t position)
{
    return position == 8 || position == 13 || position == 18 || position == 23;
}

} // namespace

std::optional<UUID> UUID::parse(std::string_view text)
{
    // Every parked press holds two, and the queue is read whole at every
    // timeline request: read the fixed form directly.
    if (text.size() != 36)
        return std::nullopt;
    UUID uuid;
    std::size_t byte = 0;
    for (std::size_t position = 0; position < 36;) {
        if (isHyphenPosition(position)) {
            if (text[position] != '-')
                return std::nullopt;
            ++position;
            continue;
        }
        int high = hexValue(text[position]), low = hexValue(text[position + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.m_bytes[byte++] = std::uint8_t(high << 4 | low);
        position += 2;
    }
    return uuid;
}

UUID UUID::random()
{
    UUID uuid;
    auto* bytes = uuid.m_bytes.data();
    for (std::size_t filled = 0; filled < 16;) {
        ssize_t count =
            retryOnInterrupt([&] { return ::getrandom(bytes + filled, 16 - filled, 0); });
        // Without the kernel's generator no identity can be trusted unique.
        if (count < 0)
            std::abort();
        filled += std::size_t(count);
    }
    // RFC 4122 version 4 (random), variant 10.
    bytes[6] = std::uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = std::uint8_t((bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::string UUID::uuidString() const
{
    std::string text(36, '-');
    std::size_t position = 0;
    for (std::uint8_t byte : m_bytes) {
        if (isHyphenPosition(position))
            ++position;
        text[position++] = upperHexDigits[byte >> 4];
        text[position++] = upperHexDigits[byte & 0x0F];
    }
    return text;
}

std::size_t UUIDHash::operator()(const UUID& uuid) const noexcept
{
    std::uint64_t low, high;
    std::memcpy(&low, uuid.bytes().data(), 8);
    std::memcpy(&high, uuid.bytes().data() + 8, 8);
    return std::size_t(low ^ (high * 0x9E3779B97F4A7C15ull));
}

} // namespace tavrin
