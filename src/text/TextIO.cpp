/*
 * Moves text between files, standard streams and memory, converting its encoding on the way. A
 * document is gathered as raw bytes by `readTextFile` and handed to `decodeText`, which checks
 * UTF-8 in place and sends other encodings through iconv to UTF-8 first. Conversions report bad
 * input by an empty optional, and the readers turn that into an `IOError` naming the source.
 * System calls work on plain descriptors, so each error path closes its descriptor before it
 * throws.
 */
#include "text/TextIO.h"

#include "text/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace provana::text {

namespace {

// The cause of a failed system call, in the words of its messages.
std::string describeErrno(int error) {
    if (error == ENOENT) return "does not exist";
    std::string cause = std::strerror(error);
    // Lowers an ASCII capital so that the cause reads on after the colon: "Permission denied"
    // becomes "permission denied".
    if (!cause.empty() && cause[0] >= 'A' && cause[0] <= 'Z') cause[0] = static_cast<char>(cause[0] - 'A' + 'a');
    return cause;
}

[[noreturn]] void fail(const std::string& name, const std::string& operation, const std::string& cause) {
    throw IOError(name + ": " + operation + ": " + cause);
}

// Matches these four spellings exactly; another one, such as "Utf-8", goes through iconv instead.
bool isUtf8Name(std::string_view encoding) {
    return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8" || encoding == "utf8";
}

constexpr std::array<std::string_view, 5> asciiNames = {"ANSI_X3.4-1968", "ANSI_X3.4-1986", "ASCII", "US-ASCII",
                                                        "ISO646-US"};

// An iconv conversion descriptor, closed on scope exit.
class Converter {
public:
    Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
        // Throwing here means the destructor does not run, so `iconv_close` never gets the failed
        // descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // One side of each conversion made here is UTF-8, so the message names the other one.
            const std::string& other = isUtf8Name(to) ? from : to;
            throw IOError(other + ": cannot convert text: unsupported encoding");
        }
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { iconv_close(cd_); }

    // Converts all of `in`; nothing on an invalid or unrepresentable sequence,
    // whose offset then goes to `failedAt`.
    std::optional<std::string> convert(std::string_view in, std::size_t* failedAt) {
        // A first guess at the room, not a limit: 100 bytes of input get 166, and empty input
        // still gets 16 for a shift sequence.
        std::string out(in.size() + in.size() / 2 + 16, '\0');
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t used = 0;
        bool flushed = false;
        while (!flushed) {
            // Worked out afresh in each round, because growing `out` may have moved its storage.
            char* outPtr = out.data() + used;
            std::size_t outLeft = out.size() - used;
            // Once the input is used up, a call without input writes any
            // closing shift sequence.
            const bool flushing = inLeft == 0;
            const std::size_t rc = flushing ? iconv(cd_, nullptr, nullptr, &outPtr, &outLeft)
                                            : iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            // Saved at once, before another library call can change it.
            const int error = errno;
            used = static_cast<std::size_t>(outPtr - out.data());
            if (rc != static_cast<std::size_t>(-1)) {
                // Success with input only means that the input is used up; the next round flushes,
                // and only that round's success ends the loop.
                flushed = flushing;
            } else if (error == E2BIG) {
                // iconv has already advanced `inPtr` and `inLeft` past what it converted, so after
                // growing, say from 166 to 348 bytes, the next round goes on from there.
                out.resize(out.size() * 2 + 16);
            } else {
                // EILSEQ, or EINVAL for a sequence cut off by the end of the input.
                if (failedAt) *failedAt = static_cast<std::size_t>(inPtr - in.data());
                return std::nullopt;
            }
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t lineOfOffset(std::string_view bytes, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

}  // namespace

std::string localeCodeset() { return nl_langinfo(CODESET); }

std::string inputEncoding(const std::string& codeset) {
    if (std::find(asciiNames.begin(), asciiNames.end(), codeset) != asciiNames.end()) return "UTF-8";
    return codeset;
}

std::optional<std::string> toUtf8(std::string_view bytes, const std::string& encoding, std::size_t* invalidAt) {
    if (isUtf8Name(encoding)) {
        if (auto bad = findInvalidUtf8(bytes)) {
            if (invalidAt) *invalidAt = *bad;
            return std::nullopt;
        }
        return std::string(bytes);
    }
    Converter converter("UTF-8", encoding);
    return converter.convert(bytes, invalidAt);
}

std::optional<std::string> fromUtf8(std::string_view text, const std::string& encoding) {
    // Checked before the encoding is looked at, so ill-formed text gives nothing even where
    // opening the converter would throw.
    if (findInvalidUtf8(text)) return std::nullopt;
    if (isUtf8Name(encoding)) return std::string(text);
    Converter converter(encoding, "UTF-8");
    return converter.convert(text, nullptr);
}

DecodedText readTextFile(const std::string& path, const std::string& name, const std::string& encoding) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(name, "cannot open for reading", describeErrno(errno));
    std::string bytes;
    // A regular file is read into room of its size (and the decoded text's
    // padding), so that ASCII bytes become the decoded text without a copy.
    struct stat info;
    // The size is only a hint: pipes, files that report size 0 and files that grow meanwhile are
    // handled by the loop below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size) + DecodedText::padding);
    }
    std::size_t used = 0;
    for (;;) {
        // The last read of a file of known size finds the end in the padding.
        if (used == bytes.capacity()) bytes.reserve(2 * bytes.capacity() + (1 << 16));
        // Opens the reserved room to `read` without reallocating. Since a full buffer has just
        // been enlarged, the room is never empty, and a result of 0 can only mean the end of the
        // file.
        bytes.resize(bytes.capacity());
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR) continue;
            // Kept because `close` may overwrite errno.
            const int error = errno;
            ::close(fd);
            fail(name, "cannot read", describeErrno(error));
        }
        used += static_cast<std::size_t>(n);
    }
    // Drops the unread tail but keeps the capacity, which lets the padding be appended later
    // without moving the bytes.
    bytes.resize(used);
    ::close(fd);
    return decodeText(std::move(bytes), name, encoding);
}

DecodedText decodeText(std::string bytes, const std::string& name, const std::string& encoding) {
    std::size_t invalidAt = 0;
    if (isUtf8Name(encoding)) {
        // Checked and decoded in one go, without a copy of the bytes (which
        // stay where they are when they are not well-formed).
        std::optional<DecodedText> text = DecodedText::fromUtf8(std::move(bytes), &invalidAt);
        if (text) return std::move(*text);
    } else if (auto utf8 = toUtf8(bytes, encoding, &invalidAt)) {
        // From here converted text takes the same path as a UTF-8 document.
        return *DecodedText::fromUtf8(std::move(*utf8));
    }
    // Both branches report the offset within the original `bytes`, which are still intact here, so
    // the line counted is the document's own.
    fail(name, "cannot decode as " + encoding,
         "invalid byte sequence in line " + std::to_string(lineOfOffset(bytes, invalidAt)));
}

std::optional<std::string> readLine(std::FILE* stream, const std::string& name, const std::string& encoding) {
    std::string line;
    bool any = false;
    for (;;) {
        const int c = std::getc(stream);
        if (c == EOF) {
            // `getc` gives EOF for an error as well as for the end, and only `ferror` tells them
            // apart.
            if (std::ferror(stream)) fail(name, "cannot read a line", describeErrno(errno));
            break;
        }
        // Set by a line feed too, so an empty line returns an empty string while the end of input
        // returns nothing.
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return std::nullopt;
    const auto utf8 = toUtf8(line, encoding);
    if (!utf8) fail(name, "cannot decode a line as " + encoding, "invalid byte sequence");
    return utf8;
}

void writeFile(const std::string& path, const std::string& name, std::string_view bytes) {
    // The process's umask narrows the mode 0666 of a new file. Empty `bytes` skip the loop but
    // still leave an empty file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(name, "cannot open for writing", describeErrno(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            fail(name, "cannot write", describeErrno(error));
        }
        // `write` may take fewer bytes than offered: if it takes 4 of 10, the next round offers
        // the remaining 6.
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so this result counts as part of
    // the write.
    if (::close(fd) != 0) fail(name, "cannot write", describeErrno(errno));
}

void writeStdout(std::string_view bytes) {
    if (bytes.empty()) return;
    // This mostly fills the stream's buffer, so a closed pipe may show up here or only in
    // `flushStdout`; both test for EPIPE. That error is seen only if SIGPIPE has not already ended
    // the process.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        if (errno == EPIPE) throw BrokenPipe();
        fail("standard output", "cannot write", describeErrno(errno));
    }
}

void flushStdout() {
    if (std::fflush(stdout) != 0) {
        if (errno == EPIPE) throw BrokenPipe();
        fail("standard output", "cannot write", describeErrno(errno));
    }
}

}  // namespace provana::text
