/*
 * Reads and writes little-endian values either through a 64 KiB buffer over a file, or directly
 * over a memory block or an appended vector. When loading, each multi-byte operator>> goes through
 * Read, which checks the request against GetRemaining (unread buffer plus unread file bytes)
 * before ReadBytes copies it, refilling through FillBuffer and ReadFile. Strings are read in three
 * steps: ReadStringLength decodes the length form, RequireStringText checks that form against what
 * is left, and only then ReadStringText allocates and, for UTF-16, converts. When storing, Write
 * appends to the sink or the buffer, and the owner must call Flush for buffered bytes to reach the
 * file. Reject and Fail only record an outcome for the life cycle to read.
 */
#include "platform/framework/CArchive.h"

#include "platform/framework/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Little-endian UTF-16 to UTF-8; a surrogate without its partner becomes '?'.
std::string Utf16ToUtf8(const std::vector<unsigned char>& bytes)
{
    std::string out;
    // An odd trailing byte makes no whole unit and is dropped.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
        // A high surrogate pairs only when another unit follows it; at the end of the text it
        // falls through to '?'.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            std::uint32_t lo = bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // For example, units 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600; ++i then skips the low unit already used.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000)
            out += '?';
        else
            AppendUtf8(out, u);
    }
    return out;
}

} // namespace

// The maximum means no stated length is ever refused by this limit unless a test lowers it.
std::uint64_t CArchive::s_nStringLimitForTesting = std::numeric_limits<std::uint64_t>::max();

CArchive::CArchive(CFile& file, Mode mode, std::uint64_t fileSize)
    : m_mode(mode)
    , m_pFile(&file)
{
    // Only a loading file archive counts file bytes. A memory archive keeps m_nFileLeft at 0 and
    // m_pFile null, so FillBuffer raises endOfFile once the block is used up.
    if (mode == load)
        m_nFileLeft = fileSize;
    m_buffer.reserve(kBufferSize);
}

CArchive::CArchive(const void* data, std::size_t size)
    : m_mode(load)
    , m_pCur(static_cast<const unsigned char*>(data))
    , m_pEnd(m_pCur + size)
{ }

CArchive::CArchive(std::vector<unsigned char>* sink)
    : m_mode(store)
    , m_pSink(sink)
{ }

std::uint64_t CArchive::GetRemaining() const
{
    // In a fresh file archive both pointers are null, so this is just the file bytes not yet read.
    return static_cast<std::uint64_t>(m_pEnd - m_pCur) + m_nFileLeft;
}

std::size_t CArchive::ReadFile(void* p, std::size_t size)
{
    std::size_t got = 0;
    if (const CFileError error = m_pFile->Read(p, size, &got); error != CFileError::none)
        throw CArchiveException(CArchiveException::fileError, error);
    if (got == 0) {
        // The file shrank after it was measured.
        m_nFileLeft = 0;
        throw CArchiveException(CArchiveException::endOfFile);
    }
    // Keeping this count exact is what lets Read refuse, up front, a request the file cannot fill.
    m_nFileLeft -= got;
    return got;
}

void CArchive::FillBuffer()
{
    if (m_pFile == nullptr || m_nFileLeft == 0)
        throw CArchiveException(CArchiveException::endOfFile);
    // For example, with 100 bytes left it asks for 100; with 200000 left it asks for 65536.
    const std::size_t want = m_nFileLeft < kBufferSize ? static_cast<std::size_t>(m_nFileLeft) : kBufferSize;
    m_buffer.resize(want);
    const std::size_t got = ReadFile(m_buffer.data(), want);
    m_pCur = m_buffer.data();
    m_pEnd = m_pCur + got;
}

void CArchive::ReadBytes(void* p, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(p);
    while (size > 0) {
        if (m_pCur == m_pEnd) {
            // Large reads go straight from the file into place.
            if (m_pFile != nullptr && size >= kBufferSize) {
                const std::size_t got = ReadFile(out, size);
                out += got;
                size -= got;
                continue;
            }
            FillBuffer();
        }
        const std::size_t n = std::min(size, static_cast<std::size_t>(m_pEnd - m_pCur));
        std::memcpy(out, m_pCur, n);
        m_pCur += n;
        out += n;
        size -= n;
    }
}

void CArchive::Read(void* p, std::size_t size)
{
    if (size > GetRemaining())
        throw CArchiveException(CArchiveException::endOfFile);
    ReadBytes(p, size);
}

void CArchive::Write(const void* p, std::size_t size)
{
    const auto* in = static_cast<const unsigned char*>(p);
    if (m_pSink != nullptr) {
        m_pSink->insert(m_pSink->end(), in, in + size);
        return;
    }
    // The buffer is flushed first so bytes reach the file in order; once it is empty, a block of
    // at least kBufferSize skips it.
    if (m_buffer.size() + size > kBufferSize)
        Flush();
    if (size >= kBufferSize) {
        if (const CFileError error = m_pFile->Write(in, size); error != CFileError::none)
            throw CArchiveException(CArchiveException::fileError, error);
        return;
    }
    m_buffer.insert(m_buffer.end(), in, in + size);
}

void CArchive::Flush()
{
    // Memory sinks and loading archives have nothing to flush.
    if (m_mode != store || m_pSink != nullptr || m_buffer.empty())
        return;
    const CFileError error = m_pFile->Write(m_buffer.data(), m_buffer.size());
    // The buffer is cleared before the error is raised, so a later Flush does not write the
    // refused bytes again.
    m_buffer.clear();
    if (error != CFileError::none)
        throw CArchiveException(CArchiveException::fileError, error);
}

CArchive& CArchive::operator<<(std::uint8_t value)
{
    Write(&value, 1);
    return *this;
}

CArchive& CArchive::operator<<(std::uint16_t value)
{
    const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(std::uint32_t value)
{
    const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(std::int32_t value)
{
    return *this << static_cast<std::uint32_t>(value);
}

CArchive& CArchive::operator<<(const std::string& value)
{
    const std::size_t len = value.size();
    // The 0xFFFE value of the 16-bit form is left out because a reader takes it as the UTF-16
    // marker. For example, 300 bytes are written as FF 2C 01.
    if (len < 0xFF) {
        *this << static_cast<std::uint8_t>(len);
    } else if (len < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(len);
    } else {
        // Longer strings than 32 bits can state are not written by this program.
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(len);
    }
    Write(value.data(), len);
    return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& value)
{
    // A single byte needs no remaining-size check; FillBuffer raises endOfFile when nothing is
    // left.
    if (m_pCur == m_pEnd)
        FillBuffer();
    value = *m_pCur++;
    return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& value)
{
    unsigned char b[2];
    Read(b, 2);
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& value)
{
    unsigned char b[4];
    Read(b, 4);
    value = b[0] | (static_cast<std::uint32_t>(b[1]) << 8) | (static_cast<std::uint32_t>(b[2]) << 16)
        | (static_cast<std::uint32_t>(b[3]) << 24);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value)
{
    std::uint32_t u;
    *this >> u;
    value = static_cast<std::int32_t>(u);
    return *this;
}

std::uint64_t CArchive::ReadStringLength(bool& sawUnicodeMarker)
{
    sawUnicodeMarker = false;
    std::uint8_t b;
    *this >> b;
    if (b < 0xFF)
        return b;
    std::uint16_t w;
    *this >> w;
    // For example, FF FE FF 05 states five UTF-16 characters, which is ten bytes of text.
    if (w == 0xFFFE) {
        // UTF-16 text follows; its length comes again in one of the three forms, where a
        // second 0xFFFE is a plain length.
        sawUnicodeMarker = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    // 0xFFFF means a 32-bit length follows.
    if (w < 0xFFFF)
        return w;
    std::uint32_t d;
    *this >> d;
    return d;
}

void CArchive::RequireStringText(std::uint64_t chars, bool unicode) const
{
    // At most 2^32 - 1 characters can be stated, so the byte count cannot overflow.
    const std::uint64_t bytes = unicode ? chars * 2 : chars;
    // The check happens before any buffer is allocated, so a stated length cannot make the archive
    // allocate memory the data cannot fill.
    if (bytes > GetRemaining())
        throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::ReadStringText(std::string& value, std::uint64_t chars, bool unicode)
{
    RequireStringText(chars, unicode);
    const std::uint64_t bytes = unicode ? chars * 2 : chars;
    if (bytes > s_nStringLimitForTesting)
        throw CArchiveException(CArchiveException::memory);
    try {
        // Allocation failure turns into the archive's memory cause, so callers see only
        // CArchiveException.
        std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
        ReadBytes(raw.data(), raw.size());
        if (unicode)
            value = Utf16ToUtf8(raw);
        else
            value.assign(raw.begin(), raw.end());
    } catch (const std::bad_alloc&) {
        throw CArchiveException(CArchiveException::memory);
    }
}

CArchive& CArchive::operator>>(std::string& value)
{
    bool unicode = false;
    const std::uint64_t chars = ReadStringLength(unicode);
    ReadStringText(value, chars, unicode);
    return *this;
}

bool CArchive::ReadString(std::string& value, std::uint64_t maxChars)
{
    bool unicode = false;
    const std::uint64_t chars = ReadStringLength(unicode);
    // A length the file cannot supply is an early end, however long; only one it could supply
    // is measured against the bound.
    RequireStringText(chars, unicode);
    if (chars > maxChars)
        return false;
    ReadStringText(value, chars, unicode);
    return true;
}

void CArchive::Reject(const std::string& message)
{
    // Reject and Fail share a single message, and whichever is called last sets it.
    m_bRejected = true;
    m_strOutcomeMessage = message;
}

void CArchive::Fail(const std::string& message)
{
    m_bFailed = true;
    m_strOutcomeMessage = message;
}
