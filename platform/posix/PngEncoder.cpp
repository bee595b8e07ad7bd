/*
 * Builds a PNG from 8-bit RGBA pixels without compressing them. Each row gets a leading filter
 * byte of 0, and the rows are wrapped in a zlib stream of stored deflate blocks. That stream goes
 * in one IDAT chunk between IHDR and IEND. PutChunk writes each chunk's length and type, then its
 * data, then a CRC-32 over the type and data.
 */
#include "platform/posix/PngEncoder.h"

#include <algorithm>
#include <array>

namespace {

const std::array<std::uint32_t, 256>& CrcTable()
{
    // The table is built once, on first use, by a local static initializer that the language runs
    // once even with several threads.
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

std::uint32_t Crc32(const std::string& bytes, std::size_t from)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = CrcTable()[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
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
    // The CRC starts after the length field, so it covers only the type and the data.
    const std::size_t crcFrom = out.size();
    out.append(type, 4);
    out += data;
    PutBig32(out, Crc32(out, crcFrom));
}

// A zlib stream of raw in stored deflate blocks of at most 65535 bytes.
std::string StoredZlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    std::size_t pos = 0;
    do {
        // A 70000-byte raw stream gives a block of 65535 bytes that is not final, then a final
        // block of 4465 bytes.
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        // This header byte sets only the final-block bit, leaving the block type as stored.
        out.push_back(last ? 1 : 0);
        // Deflate stores the length and its one's complement in low-byte-first order. The zlib
        // trailer below is written high-byte-first.
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        out.push_back(static_cast<char>(~len & 0xFF));
        out.push_back(static_cast<char>((~len >> 8) & 0xFF));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());

    // This is the zlib Adler-32 checksum of the uncompressed bytes, and it is written after the
    // last block.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // An empty string means refusal, both for a non-positive size and for a buffer that is not
    // exactly width times height times 4 bytes.
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace

    // Each row starts with its filter type, 0 (none).
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto* row = rgba.data() + rowBytes * static_cast<std::size_t>(y);
        raw.append(reinterpret_cast<const char*>(row), rowBytes);
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}
