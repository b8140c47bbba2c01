#include "fuzz/properties.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Each fuzzer is this entry compiled with TAVRIN_FUZZ_PROPERTY naming its check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (auto violation = tavrin::fuzzing::TAVRIN_FUZZ_PROPERTY(input)) {
        std::fprintf(stderr, "property violated: %s\n", violation->c_str());
        std::abort();
    }
    return 0;
}
