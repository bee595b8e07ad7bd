#include "board/PatternFormats.h"
#include "board/PatternGzip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Takes the input as a gzip-compressed pattern file, handed over in pieces as a file is read, and
// reads what it inflates to as a pattern. Inflating never passes its bound, whatever the input
// claims, and ends in text, a broken stream or the bound.
namespace {

// Small enough that the fuzzer reaches it with short inputs.
constexpr std::uint64_t kBound = 1u << 20;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CGzipInflater inflater(kBound);
    std::string text;
    // Pieces of a size the input's last byte chooses, so that a stream splits anywhere.
    const std::size_t piece = size == 0 ? 1 : 1 + static_cast<unsigned char>(input.back()) % 61;
    CGzipInflater::Result result = CGzipInflater::Result::More;
    while (result == CGzipInflater::Result::More) {
        const std::string_view next = input.substr(0, piece);
        input.remove_prefix(next.size());
        result = inflater.Feed(next, text);
        Check(text.size() <= kBound + 1);
    }
    if (result != CGzipInflater::Result::End)
        return 0;
    CPattern pattern;
    if (ReadPatternText(text, ".rle", pattern) == PatternError::None) {
        Check(pattern.m_nWidth <= kMaxPatternSide && pattern.m_nHeight <= kMaxPatternSide);
        Check(pattern.m_cells.size() >= pattern.m_nStride * static_cast<std::size_t>(pattern.m_nHeight));
    }
    return 0;
}
