/*
 * Computes a 64-bit hash by xoring in each byte before multiplying, with overflow wrapping modulo
 * 2^64.
 */
#include "host/stable_hash.hpp"

namespace tavrin::host {

std::uint64_t stableHash(std::string_view bytes)
{
    constexpr std::uint64_t offsetBasis = 0xcbf29ce484222325ULL;
    constexpr std::uint64_t prime = 0x100000001b3ULL;
    std::uint64_t hash = offsetBasis;
    // Unsigned, so bytes from 0x80 up are not sign-extended into the high bits.
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= prime;
    }
    return hash;
}

} // namespace tavrin::host
