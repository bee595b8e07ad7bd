#include "board/PatternFormats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Reads the input as one pattern format (GW_PATTERN_FORMAT, one target per reader). Whatever the
// input, the reader must end in a pattern no larger than the largest board or in an error; a
// pattern that was read writes as RLE and reads back cell for cell.
namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DetectPatternFormat(text, ".rle");
    CPattern pattern;
    if (ReadPattern(PatternFormat::GW_PATTERN_FORMAT, text, pattern) != PatternError::None)
        return 0;
    Check(pattern.m_nWidth >= 0 && pattern.m_nWidth <= kMaxPatternSide);
    Check(pattern.m_nHeight >= 0 && pattern.m_nHeight <= kMaxPatternSide);
    if (pattern.m_nWidth == 0 || pattern.m_nHeight == 0)
        return 0;
    Check(pattern.m_nStride >= static_cast<std::size_t>(pattern.m_nWidth));
    Check(pattern.m_cells.size() >= pattern.m_nStride * static_cast<std::size_t>(pattern.m_nHeight));

    std::vector<unsigned char> cells;
    cells.reserve(static_cast<std::size_t>(pattern.m_nWidth) * static_cast<std::size_t>(pattern.m_nHeight));
    for (int y = 0; y < pattern.m_nHeight; ++y)
        for (int x = 0; x < pattern.m_nWidth; ++x)
            cells.push_back(pattern.At(x, y));
    const std::string rle
        = WritePattern(PatternFormat::Rle, cells.data(), pattern.m_nWidth, pattern.m_nHeight, 0);
    CPattern back;
    Check(ReadPattern(PatternFormat::Rle, rle, back) == PatternError::None);
    Check(back.m_nWidth == pattern.m_nWidth && back.m_nHeight == pattern.m_nHeight);
    for (int y = 0; y < pattern.m_nHeight; ++y)
        for (int x = 0; x < pattern.m_nWidth; ++x)
            Check(back.At(x, y) == pattern.At(x, y));
    return 0;
}
