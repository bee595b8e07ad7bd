#include "board/CGridwickDoc.h"
#include "platform/framework/CArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Reads the input as a board file from memory, the way the life cycle does, and writes back what
// was read. Whatever the input, the reader must end in a board, a rejection or an archive error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGridwickDoc doc;
    CArchive in(data, size);
    try {
        doc.Serialize(in);
    } catch (const CArchiveException&) {
        doc.DeleteContents();
        return 0;
    }
    if (in.IsFailed() || in.IsRejected()) {
        if (doc.IsBoardReady() && (doc.m_nWidth != 100 || doc.m_nHeight != 100))
            std::abort();
        return 0;
    }
    // A board that was read writes back as the bytes it came from.
    std::vector<unsigned char> out;
    CArchive store(&out);
    doc.Serialize(store);
    const std::size_t cells
        = static_cast<std::size_t>(doc.m_nWidth) * static_cast<std::size_t>(doc.m_nHeight);
    if (out.size() != 21 + cells)
        std::abort();
    for (std::size_t i = 0; i < cells; ++i)
        if (out[21 + i] != doc.m_pCells[i])
            std::abort();
    doc.NextGeneration();
    return 0;
}
