#pragma once

#include "platform/system/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The error an archive raises when a read or write cannot go on. Only the platform throws and
// catches it: the document life cycle turns it into a message; the program never sees it.
class CArchiveException {
public:
    enum Cause {
        endOfFile, // the file ended before a value it states was complete
        memory, // a string stated longer than any buffer that can be had
        fileError, // the file system refused a read or write; m_error tells why
    };

    CArchiveException(Cause cause, CFileError error = CFileError::none)
        : m_cause(cause)
        , m_error(error)
    { }

    Cause m_cause;
    CFileError m_error;
};

// A buffered, one-pass stream of little-endian values over an open file or memory, either
// loading or storing. Reads never go past the end of the file as it was when the archive was
// made, and nothing is allocated for a stated length that the rest of the file cannot supply.
//
// The document's Serialize may end a load without an error by calling Reject (the file is no
// board file; the document is left usable) or Fail (the open must fail like a damaged file);
// the life cycle reads the outcome afterwards.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Over an open file, not owned. A loading archive reads at most fileSize bytes.
    CArchive(CFile& file, Mode mode, std::uint64_t fileSize = 0);
    // Loads from size bytes at data, which must outlive the archive.
    CArchive(const void* data, std::size_t size);
    // Stores by appending to *sink.
    explicit CArchive(std::vector<unsigned char>* sink);
    // Does not flush: a storing archive's owner calls Flush, which may raise the error.
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Storing: writes out what the buffer holds; raises fileError when the system refuses.
    void Flush();

    // Loading: exactly size bytes into p, or endOfFile when fewer are left.
    void Read(void* p, std::size_t size);
    // Storing: size bytes from p.
    void Write(const void* p, std::size_t size);

    // Bytes a loading archive can still deliver.
    std::uint64_t GetRemaining() const;

    CArchive& operator<<(std::uint8_t value);
    CArchive& operator<<(std::uint16_t value);
    CArchive& operator<<(std::int32_t value);
    CArchive& operator<<(std::uint32_t value);
    // A string in the archive string encoding, with the shortest length form.
    CArchive& operator<<(const std::string& value);

    CArchive& operator>>(std::uint8_t& value);
    CArchive& operator>>(std::uint16_t& value);
    CArchive& operator>>(std::int32_t& value);
    CArchive& operator>>(std::uint32_t& value);
    // A string in any form of the archive string encoding; UTF-16 text comes back as UTF-8.
    CArchive& operator>>(std::string& value);
    // The same for a string the caller knows to be short. A stated length that the rest of the
    // data cannot supply raises endOfFile; one it can supply but above maxChars characters
    // answers false. Either way only the length is read and nothing is allocated.
    bool ReadString(std::string& value, std::uint64_t maxChars);

    // The loaded file is not acceptable. message, when not empty, is shown to the user once.
    void Reject(const std::string& message);
    // The load failed after the document reported the reason itself (message may be empty).
    void Fail(const std::string& message);
    bool IsRejected() const { return m_bRejected; }
    bool IsFailed() const { return m_bFailed; }
    const std::string& GetOutcomeMessage() const { return m_strOutcomeMessage; }

    // Strings stated longer than this many bytes raise the memory error as if no buffer could
    // be allocated. For tests; the default allows any length the file can hold.
    static std::uint64_t s_nStringLimitForTesting;

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // Loading: makes at least one more byte available in the buffer or raises endOfFile.
    void FillBuffer();
    // Reads a string length in one of its three forms; sawUnicodeMarker tells whether the UTF-16
    // marker came first.
    std::uint64_t ReadStringLength(bool& sawUnicodeMarker);
    void ReadBytes(void* p, std::size_t size);
    // Raises endOfFile unless the rest of the data holds a string of the stated length.
    void RequireStringText(std::uint64_t chars, bool unicode) const;
    // Reads the text of a string of the stated length.
    void ReadStringText(std::string& value, std::uint64_t chars, bool unicode);
    // One read from the file into p; raises fileError, or endOfFile when the file shrank.
    std::size_t ReadFile(void* p, std::size_t size);

    Mode m_mode;
    CFile* m_pFile = nullptr;
    std::vector<unsigned char>* m_pSink = nullptr;
    // Loading: the unread part of the buffer (or of the memory source) is [m_pCur, m_pEnd).
    const unsigned char* m_pCur = nullptr;
    const unsigned char* m_pEnd = nullptr;
    // Loading from a file: bytes of the file not yet taken into the buffer.
    std::uint64_t m_nFileLeft = 0;
    std::vector<unsigned char> m_buffer;
    bool m_bRejected = false;
    bool m_bFailed = false;
    std::string m_strOutcomeMessage;
};
