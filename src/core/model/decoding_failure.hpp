#pragma once

#include "core/foundation/result.hpp"

#include <string>

namespace tavrin {

// Why a document did not decode: the first offending place as a JSON path
// ("$.habits[2].lastSeven") and the reason ("missing key").
struct DecodingFailure {
    std::string path;
    std::string reason;

    friend bool operator==(const DecodingFailure&, const DecodingFailure&) = default;
};

// "$.habits[2].lastSeven: missing key"
std::string describe(const DecodingFailure& failure);

// A complete record, or the reason there is none. There is no partial result.
template <typename Record> using DecodeResult = Result<Record, DecodingFailure>;

} // namespace tavrin
