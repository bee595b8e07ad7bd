#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Inflates a gzip-compressed file piece by piece as it is read (members one after another, as
// gzip writes them), into text that never grows past a bound: a file that expands beyond it
// costs no more than the bound, whatever it would expand to.
class CGzipInflater {
public:
    enum class Result {
        More, // all input taken; the stream goes on
        End, // the last member ended with the input
        TooLarge, // the text would pass the bound: nothing more is inflated
        Damaged, // not a gzip stream, or a broken one
    };

    // At most maxBytes of text.
    explicit CGzipInflater(std::uint64_t maxBytes);
    ~CGzipInflater();
    CGzipInflater(const CGzipInflater&) = delete;
    CGzipInflater& operator=(const CGzipInflater&) = delete;

    // Whether bytes start as a gzip stream does.
    static bool StartsLikeGzip(std::string_view bytes);

    // Takes the next piece of the compressed file and appends what it holds to text. An empty
    // piece marks the end of the file: End when the stream ended there, else Damaged.
    Result Feed(std::string_view piece, std::string& text);

private:
    struct CStream;
    std::unique_ptr<CStream> m_pStream;
    std::uint64_t m_nMaxBytes;
    bool m_bEnded = false;
};
