/*
 * Reads a pattern file into text, choosing a path from its first 16 bytes: a board file, or a
 * plain file over the size bound, is handed on still open to the caller's COpenedFile through a
 * CReplayedFile that gives those bytes again; a gzip file is inflated; other files are read up to
 * the bound. The result says which path was taken, and OpenedFileOfText wraps text already read as
 * an opened file.
 */
#include "board/PatternFile.h"

#include "board/BoardFacts.h"
#include "board/PatternGzip.h"
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Size of each gzip read, and the least room a plain read asks for.
constexpr std::size_t kPiece = 65536;

// A file whose first bytes were read already: reads give those bytes first, then the rest.
class CReplayedFile : public CFile {
public:
    CReplayedFile(std::unique_ptr<CFile> file, std::string head)
        : m_pFile(std::move(file))
        , m_strHead(std::move(head))
    { }
    CFileError Read(void* p, std::size_t size, std::size_t* got) override
    {
        // Head bytes come first, and a read that reaches the end of the head returns only those,
        // even when more was asked.
        if (m_nHeadAt < m_strHead.size()) {
            const std::size_t n = std::min(size, m_strHead.size() - m_nHeadAt);
            std::memcpy(p, m_strHead.data() + m_nHeadAt, n);
            m_nHeadAt += n;
            *got = n;
            return CFileError::none;
        }
        // Without an underlying file the head is the whole content, so reading past it reports 0
        // bytes and no error.
        if (m_pFile == nullptr) {
            *got = 0;
            return CFileError::none;
        }
        return m_pFile->Read(p, size, got);
    }
    CFileError Write(const void* p, std::size_t size) override
    {
        return m_pFile != nullptr ? m_pFile->Write(p, size) : CFileError::other;
    }

private:
    std::unique_ptr<CFile> m_pFile;
    std::string m_strHead;
    std::size_t m_nHeadAt = 0;
};

// Hands the file, its head read already, to the board file open.
void HandOn(COpenedFile* board, std::unique_ptr<CFile> file, std::string head, std::uint64_t size)
{
    // Without a board target the file is released here with its unique_ptr.
    if (board == nullptr)
        return;
    board->m_pFile = std::make_unique<CReplayedFile>(std::move(file), std::move(head));
    board->m_error = CFileError::none;
    board->m_nSize = size;
}

// Reads into the room text has (at least a piece), so that a file as large as its stated size,
// with room reserved for it and a piece more, is read in one go and its end seen without moving
// the text.
PatternFileRead ReadPlain(CFile& file, std::string& text)
{
    for (;;) {
        const std::size_t at = text.size();
        // No further than a byte past the bound, however much room there is.
        const std::size_t beforeBound = at <= kMaxPatternFileBytes ? kMaxPatternFileBytes + 1 - at : 0;
        // Example: with room for 200000 bytes at offset 0 a single read asks for all of them; with
        // no room left it asks for kPiece and the string grows.
        const std::size_t piece = std::max(std::min(text.capacity() - at, beforeBound), kPiece);
        text.resize(at + piece);
        std::size_t got = 0;
        const CFileError read = file.Read(text.data() + at, piece, &got);
        // A failed read keeps no partial bytes.
        text.resize(at + (read == CFileError::none ? got : 0));
        if (read != CFileError::none)
            return PatternFileRead::Board;
        // A read of 0 bytes is the end of the file.
        if (got == 0)
            return PatternFileRead::Text;
        // Text one byte over the bound is enough to report TooLarge.
        if (text.size() > kMaxPatternFileBytes)
            return PatternFileRead::TooLarge;
    }
}

PatternFileRead ReadGzip(CFile& file, const std::string& head, std::string& text)
{
    CGzipInflater inflater(kMaxPatternFileBytes);
    // The head already read is the first input, so no byte of the file is skipped.
    std::string piece = head;
    for (;;) {
        switch (inflater.Feed(piece, text)) {
        case CGzipInflater::Result::More:
            break;
        case CGzipInflater::Result::End:
            return PatternFileRead::Text;
        case CGzipInflater::Result::TooLarge:
            return PatternFileRead::TooLarge;
        case CGzipInflater::Result::Damaged:
            return PatternFileRead::Damaged;
        }
        piece.resize(kPiece);
        std::size_t got = 0;
        if (file.Read(piece.data(), kPiece, &got) != CFileError::none)
            return PatternFileRead::Board;
        piece.resize(got);
    }
}

} // namespace

PatternFileRead ReadPatternFileText(
    const std::string& path, std::string& text, bool* gzip, COpenedFile* board)
{
    if (gzip != nullptr)
        *gzip = false;
    // Outputs are reset first, so each early return leaves text cleared, board empty and gzip
    // false unless set below.
    if (board != nullptr)
        *board = COpenedFile();
    text.clear();
    CFileError error = CFileError::none;
    std::uint64_t size = 0;
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    if (file == nullptr) {
        // Only the open error reaches board; a failed head read returns Board with board left
        // empty.
        if (board != nullptr)
            board->m_error = error;
        return PatternFileRead::Board;
    }
    char bytes[16];
    std::size_t n = 0;
    if (file->Read(bytes, sizeof bytes, &n) != CFileError::none)
        return PatternFileRead::Board;
    std::string head(bytes, n);
    // A board file goes on unread past its head, leaving text empty.
    if (MayStartBoardFile(head)) {
        HandOn(board, std::move(file), std::move(head), size);
        return PatternFileRead::Board;
    }
    const bool compressed = CGzipInflater::StartsLikeGzip(head);
    if (gzip != nullptr)
        *gzip = compressed;
    // A plain file over the bound is still handed on to be tried as a board file; a compressed one
    // is not.
    if (size > kMaxPatternFileBytes) {
        if (!compressed)
            HandOn(board, std::move(file), std::move(head), size);
        return PatternFileRead::TooLarge;
    }
    if (compressed)
        return ReadGzip(*file, head, text);
    // The size is a hint only: the file may have changed since.
    text.reserve(static_cast<std::size_t>(size) + kPiece);
    text = head;
    return ReadPlain(*file, text);
}

COpenedFile OpenedFileOfText(std::string text)
{
    COpenedFile opened;
    opened.m_nSize = text.size();
    // The result gives back text and then reports the end, with m_nSize its length.
    opened.m_pFile = std::make_unique<CReplayedFile>(nullptr, std::move(text));
    return opened;
}

std::string PatternExtensionOf(const std::string& path)
{
    const auto extension = [](const std::string& name) -> std::string {
        const std::size_t slash = name.find_last_of('/');
        const std::size_t dot = name.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return {};
        return name.substr(dot);
    };
    const std::string last = extension(path);
    // Example: "dir/glider.rle.gz" gives ".gz" first, so the extension of "dir/glider.rle",
    // ".rle", is returned; a dot before the last '/' counts as none.
    if (last.size() == 3 && (last[1] == 'g' || last[1] == 'G') && (last[2] == 'z' || last[2] == 'Z'))
        return extension(path.substr(0, path.size() - 3));
    return last;
}
