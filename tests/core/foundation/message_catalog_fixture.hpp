#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::testing {

// The bytes of a GNU catalogue as msgfmt lays it out (header, the two sorted
// tables, then the strings, no hash table), so a test can hand the reader any
// translation, including ones msgfmt --check would refuse.
inline std::string compiledCatalog(std::vector<std::pair<std::string, std::string>> entries,
                                   bool bigEndian = false)
{
    std::sort(entries.begin(), entries.end());
    std::string bytes;
    auto word = [&](std::uint32_t value) {
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(char(bigEndian ? value >> (24 - shift) : value >> shift));
    };
    auto count = std::uint32_t(entries.size());
    std::uint32_t originals = 28, translations = originals + 8 * count;
    std::uint32_t strings = translations + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(strings);

    std::string data;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed;
    auto place = [&](const std::string& text) {
        placed.emplace_back(std::uint32_t(text.size()), strings + std::uint32_t(data.size()));
        data += text;
        data.push_back('\0');
    };
    for (auto& entry : entries)
        place(entry.first);
    for (auto& entry : entries)
        place(entry.second);
    for (auto& [length, offset] : placed) {
        word(length);
        word(offset);
    }
    return bytes + data;
}

} // namespace tavrin::testing
