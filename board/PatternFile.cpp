#include "board/PatternFile.h"

#include "board/PatternGzip.h"
#include "platform/FileSystem.h"

#include <memory>

namespace {

bool StartsLikeABoard(const std::string& head)
{
    if (head.empty())
        return true;
    const auto first = static_cast<unsigned char>(head[0]);
    return first == 0xFF || (first == 12 && head.compare(1, 12, "Gridwick0000") == 0);
}

constexpr std::size_t kPiece = 65536;

PatternFileRead ReadPlain(CFile& file, std::string& text)
{
    for (;;) {
        const std::size_t at = text.size();
        text.resize(at + kPiece);
        std::size_t got = 0;
        const CFileError read = file.Read(text.data() + at, kPiece, &got);
        text.resize(at + (read == CFileError::none ? got : 0));
        if (read != CFileError::none)
            return PatternFileRead::Board;
        if (got == 0)
            return PatternFileRead::Text;
        if (text.size() > kMaxPatternFileBytes)
            return PatternFileRead::TooLarge;
    }
}

PatternFileRead ReadGzip(CFile& file, const std::string& head, std::string& text)
{
    CGzipInflater inflater(kMaxPatternFileBytes);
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

PatternFileRead ReadPatternFileText(const std::string& path, std::string& text, bool* gzip)
{
    if (gzip != nullptr)
        *gzip = false;
    text.clear();
    CFileError error = CFileError::none;
    std::uint64_t size = 0;
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    if (file == nullptr)
        return PatternFileRead::Board;
    char bytes[16];
    std::size_t n = 0;
    if (file->Read(bytes, sizeof bytes, &n) != CFileError::none)
        return PatternFileRead::Board;
    const std::string head(bytes, n);
    if (StartsLikeABoard(head))
        return PatternFileRead::Board;
    const bool compressed = CGzipInflater::StartsLikeGzip(head);
    if (gzip != nullptr)
        *gzip = compressed;
    if (size > kMaxPatternFileBytes)
        return PatternFileRead::TooLarge;
    if (compressed)
        return ReadGzip(*file, head, text);
    // The size is a hint only: the file may have changed since.
    text.reserve(static_cast<std::size_t>(size));
    text = head;
    return ReadPlain(*file, text);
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
    if (last.size() == 3 && (last[1] == 'g' || last[1] == 'G') && (last[2] == 'z' || last[2] == 'Z'))
        return extension(path.substr(0, path.size() - 3));
    return last;
}
