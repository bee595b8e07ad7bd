/*
 * Builds a PNG image in memory without a compression library. PutChunk writes each chunk with a
 * big-endian length and a CRC-32 over the chunk's type and data. The rows go into one IDAT chunk
 * as a zlib stream of uncompressed stored deflate blocks followed by an Adler-32 checksum.
 * EncodePng first tries a palette of at most 256 colours and falls back to RGBA. StoredZlibSize
 * gives the IDAT length in advance, so the stream can be appended straight into the output.
 */
#include "platform/system/PngEncoder.h"

#include <algorithm>
#include <array>

namespace {

const std::array<std::uint32_t, 256>& CrcTable()
{
    // Built once, on first use, as a function-local static, which C++ initialises thread-safely.
    // Entry n is the CRC step for byte value n, so Crc32 handles one byte per table lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Covers the bytes from from to the end. PutChunk passes the offset of the chunk type, which keeps
// the length field out of the CRC.
std::uint32_t Crc32(const std::string& bytes, std::size_t from)
{
    const std::array<std::uint32_t, 256>& table = CrcTable();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t crcFrom = out.size();
    // type must point to four characters; the CRC covers the type and the data.
    out.append(type, 4);
    out += data;
    PutBig32(out, Crc32(out, crcFrom));
}

constexpr std::size_t kStoredBlock = 65535;

std::size_t StoredZlibSize(std::size_t rawSize)
{
    // Empty data still needs one empty, final block. Each block adds a 5-byte header, and the
    // stream adds 2 header bytes and 4 checksum bytes. For example, 70000 raw bytes make 2 blocks:
    // 2 + 10 + 70000 + 4 = 70016.
    const std::size_t blocks = rawSize == 0 ? 1 : (rawSize + kStoredBlock - 1) / kStoredBlock;
    return 2 + blocks * 5 + rawSize + 4;
}

// Appends a zlib stream of raw in stored deflate blocks of at most 65535 bytes.
void AppendStoredZlib(std::string& out, const std::string& raw)
{
    out.append("\x78\x01", 2);
    std::size_t pos = 0;
    // The do-while writes one final zero-length block even for empty raw, which matches
    // StoredZlibSize.
    do {
        const std::size_t len = std::min(raw.size() - pos, kStoredBlock);
        const bool last = pos + len == raw.size();
        out.push_back(last ? 1 : 0);
        // The block length is stored little-endian, followed by its one's complement, also
        // little-endian. A length of 65535 gives FF FF 00 00.
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        out.push_back(static_cast<char>(~len & 0xFF));
        out.push_back(static_cast<char>((~len >> 8) & 0xFF));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());

    // Adler-32, reduced once per 5552 bytes: the most that cannot overflow 32 bits in between.
    const auto* data = reinterpret_cast<const std::uint8_t*>(raw.data());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t block = 0; block < raw.size(); block += 5552) {
        const std::size_t end = std::min(raw.size(), block + 5552);
        for (std::size_t i = block; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    // b goes in the high 16 bits and a in the low 16 bits.
    PutBig32(out, (b << 16) | a);
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // The size is multiplied in std::size_t, so a 2x3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};

    // Pictures of at most 256 colours (icons are) are written with a palette, a byte a pixel.
    const std::size_t pixelCount = rgba.size() / 4;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices(pixelCount);
    // The scan stops once a 257th colour has been added. Its truncated index and the unfilled
    // entries are never used, because indexed is then false. Each lookup is a linear search of up
    // to 256 compares.
    for (std::size_t i = 0; i < pixelCount && palette.size() <= 256; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Colours are packed as R, G, B, A from the high byte to the low byte, so splitting them
        // back out for PLTE and tRNS needs only shifts.
        const std::uint32_t colour
            = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        std::size_t index = 0;
        while (index < palette.size() && palette[index] != colour)
            ++index;
        if (index == palette.size())
            palette.push_back(colour);
        indices[i] = static_cast<std::uint8_t>(index);
    }
    const bool indexed = palette.size() <= 256;

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // 8 bits, palette or RGBA, deflate, no filter, no interlace.
    header += std::string(indexed ? "\x08\x03\x00\x00\x00" : "\x08\x06\x00\x00\x00", 5);

    // Each row starts with its filter type, 0 (none).
    const std::size_t bytesPerPixel = indexed ? 1 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    const char* pixels = indexed ? reinterpret_cast<const char*>(indices.data())
                                 : reinterpret_cast<const char*>(rgba.data());
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(pixels + rowBytes * static_cast<std::size_t>(y), rowBytes);
    }

    std::string colours;
    std::string alphas;
    // For RGBA output the loop runs over an empty vector and both strings stay empty. Otherwise
    // each entry's alpha goes to tRNS in palette order.
    for (const std::uint32_t colour : indexed ? palette : std::vector<std::uint32_t>{}) {
        colours.push_back(static_cast<char>(colour >> 24));
        colours.push_back(static_cast<char>(colour >> 16));
        colours.push_back(static_cast<char>(colour >> 8));
        alphas.push_back(static_cast<char>(colour));
    }

    // Built in place: the pictures are large enough for extra copies to show in the start-up.
    const std::size_t zlibSize = StoredZlibSize(raw.size());
    std::string png;
    // Reserves the exact size: the 8-byte signature, 12 bytes of length, type and CRC around each
    // chunk's data (24 for PLTE and tRNS together), and 12 for the empty IEND chunk.
    png.reserve(8 + (12 + header.size()) + (24 + colours.size() + alphas.size()) + (12 + zlibSize) + 12);
    png.append("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    if (indexed) {
        PutChunk(png, "PLTE", colours);
        PutChunk(png, "tRNS", alphas);
    }
    // The IDAT length is written before the data exists, taken from StoredZlibSize. The CRC is
    // computed afterwards from the type onward, just as PutChunk does.
    PutBig32(png, static_cast<std::uint32_t>(zlibSize));
    const std::size_t crcFrom = png.size();
    png.append("IDAT", 4);
    AppendStoredZlib(png, raw);
    PutBig32(png, Crc32(png, crcFrom));
    PutChunk(png, "IEND", {});
    return png;
}
