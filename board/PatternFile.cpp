#include "board/PatternFile.h"

#include "board/BoardFacts.h"
#include "platform/system/FileSystem.h"

#include <memory>
#include <string_view>

bool ReadPatternFileText(const std::string& path, std::string& text, bool* tooLarge)
{
    *tooLarge = false;
    CFileError error = CFileError::none;
    std::uint64_t size = 0;
    std::unique_ptr<CFile> file = AfxGetFileSystem().OpenRead(path, &size, &error);
    if (file == nullptr)
        return false;
    char head[16];
    std::size_t n = 0;
    if (file->Read(head, sizeof head, &n) != CFileError::none || MayStartBoardFile(std::string_view(head, n)))
        return false;
    if (size > kMaxPatternFileBytes) {
        *tooLarge = true;
        return false;
    }
    // The size is a hint only: the file may have changed since.
    text.reserve(static_cast<std::size_t>(size));
    text.assign(head, n);
    for (;;) {
        const std::size_t at = text.size();
        text.resize(at + 65536);
        std::size_t got = 0;
        const CFileError read = file->Read(text.data() + at, 65536, &got);
        text.resize(at + (read == CFileError::none ? got : 0));
        if (read != CFileError::none)
            return false;
        if (got == 0)
            return true;
        if (text.size() > kMaxPatternFileBytes) {
            *tooLarge = true;
            return false;
        }
    }
}
