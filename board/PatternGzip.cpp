#include "board/PatternGzip.h"

#include <zlib.h>

#include <algorithm>

struct CGzipInflater::CStream {
    z_stream z{};
    bool ready = false;
    // The current member has ended and no byte of a next one has come yet.
    bool between = false;
};

CGzipInflater::CGzipInflater(std::uint64_t maxBytes)
    : m_pStream(std::make_unique<CStream>())
    , m_nMaxBytes(maxBytes)
{
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data, nothing else.
    m_pStream->ready = inflateInit2(&m_pStream->z, 16 + MAX_WBITS) == Z_OK;
}

CGzipInflater::~CGzipInflater()
{
    if (m_pStream->ready)
        inflateEnd(&m_pStream->z);
}

bool CGzipInflater::StartsLikeGzip(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F
        && static_cast<unsigned char>(bytes[1]) == 0x8B;
}

CGzipInflater::Result CGzipInflater::Feed(std::string_view piece, std::string& text)
{
    CStream& s = *m_pStream;
    if (!s.ready || m_bEnded)
        return Result::Damaged;
    if (piece.empty())
        return s.between ? Result::End : Result::Damaged;
    // zlib takes its input as non-const bytes but does not write them.
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    s.z.avail_in = static_cast<uInt>(piece.size());
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        if (s.between) {
            if (s.z.avail_in == 0)
                break;
            // Another member follows the one that ended; anything else after a member (padding)
            // is no part of the text.
            if (static_cast<unsigned char>(*s.z.next_in) != 0x1F) {
                s.z.avail_in = 0;
                break;
            }
            if (inflateReset(&s.z) != Z_OK) {
                m_bEnded = true;
                return Result::Damaged;
            }
            s.between = false;
        }
        const std::size_t at = text.size();
        const std::uint64_t room = m_nMaxBytes + 1 - std::min<std::uint64_t>(at, m_nMaxBytes + 1);
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, room));
        if (chunk == 0) {
            m_bEnded = true;
            return Result::TooLarge;
        }
        text.resize(at + chunk);
        s.z.next_out = reinterpret_cast<Bytef*>(text.data() + at);
        s.z.avail_out = static_cast<uInt>(chunk);
        const int status = inflate(&s.z, Z_NO_FLUSH);
        const bool filled = s.z.avail_out == 0;
        text.resize(at + chunk - s.z.avail_out);
        if (text.size() > m_nMaxBytes) {
            m_bEnded = true;
            return Result::TooLarge;
        }
        if (status == Z_STREAM_END) {
            s.between = true;
            continue;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            m_bEnded = true;
            return Result::Damaged;
        }
        // A full chunk may leave more output waiting in the stream, even without input.
        if (!filled && s.z.avail_in == 0)
            break;
    }
    return Result::More;
}
