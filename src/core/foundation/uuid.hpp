#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A 128-bit RFC 4122 identity.
class UUID {
public:
    // Accepts the 36-character 8-4-4-4-12 form with letters in either case.
    static std::optional<UUID> parse(std::string_view text);
    static UUID random();

    // Canonical text: 36 characters, upper-case letters.
    std::string uuidString() const;

    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

struct UUIDHash {
    std::size_t operator()(const UUID& uuid) const noexcept;
};

} // namespace tavrin
