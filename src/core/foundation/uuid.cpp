#include "core/foundation/uuid.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>

namespace tavrin {

namespace {

constexpr char upperHexDigits[] = "0123456789ABCDEF";

// The value of each character as a hexadecimal digit in either case, or -1.
constexpr auto hexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = std::int8_t(digit);
    for (int digit = 0; digit < 6; ++digit)
        values['a' + digit] = values['A' + digit] = std::int8_t(10 + digit);
    return values;
}();

constexpr std::array<std::size_t, 4> hyphenPositions{8, 13, 18, 23};

bool isHyphenPosition(std::size_t position)
{
    return std::find(hyphenPositions.begin(), hyphenPositions.end(), position) !=
           hyphenPositions.end();
}

// Where the two digits of each byte begin in the 36-character form.
constexpr std::array<std::uint8_t, 16> byteStarts{0,  2,  4,  6,  9,  11, 14, 16,
                                                  19, 21, 24, 26, 28, 30, 32, 34};

} // namespace

std::optional<UUID> UUID::parse(std::string_view text)
{
    // Every parked press holds two, and the queue is read whole at every
    // timeline request: read the fixed form directly, without a branch per
    // digit.
    if (text.size() != 36 ||
        std::any_of(hyphenPositions.begin(), hyphenPositions.end(),
                    [&](std::size_t position) { return text[position] != '-'; }))
        return std::nullopt;
    UUID uuid;
    int invalid = 0;
    for (std::size_t byte = 0; byte < byteStarts.size(); ++byte) {
        int high = hexValues[std::uint8_t(text[byteStarts[byte]])];
        int low = hexValues[std::uint8_t(text[byteStarts[byte] + 1])];
        invalid |= high | low;
        uuid.m_bytes[byte] = std::uint8_t(high << 4 | low);
    }
    if (invalid < 0)
        return std::nullopt;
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
