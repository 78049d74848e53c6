// Any bytes as a packed image stream (from a site setup file or a scale): expansion stops at the end of
// its input or its buffer and never reads a string the stream has not defined. The same bytes packed
// by the codec unpack to exactly themselves.
#include "FuzzRequire.h"

#include "keyboards/LzwCodec.h"

#include <cstdint>
#include <span>
#include <vector>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    std::vector<std::uint8_t> out(16384);
    varnel::CLzwCodec expander;
    const varnel::CLzwCodec::Expanded expanded = expander.Expand(input, out);
    Require(expanded.length <= out.size());

    if (size == 0) return 0;
    std::vector<std::uint8_t> packed(size * 2 + 8);
    std::size_t written = 0;
    varnel::CLzwCodec packer;
    Require(packer.Compress(input, packed, written));
    packed.resize(written);
    std::vector<std::uint8_t> back(size);
    Require(varnel::ExpandExactly(packed, back));
    Require(back == std::vector<std::uint8_t>(input.begin(), input.end()));
    return 0;
}
