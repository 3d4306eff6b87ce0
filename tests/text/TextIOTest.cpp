/*
 * Checks conversion between UTF-8 and other encodings, and the reading and writing of files and
 * lines, failures included. The conversion tests work on byte strings in memory; the file tests
 * share the TextFiles fixture, put raw bytes into its directory and then call the functions under
 * test on them. toUtf8 and fromUtf8 give a false result for text they cannot convert, while the
 * file and line functions throw IOError. Its message is compared whole, so a change of wording
 * there needs the same change here.
 */
#include "text/TextIO.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace provana::text {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "provana-textio-XXXXXX").string();
        // mkdtemp replaces the six X's inside the string's own buffer, so `dir` must be taken from
        // `pattern` after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are restored first, since entries cannot be removed from a directory
        // without write and search permission on it. The error_code overloads keep a failed
        // cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, flushed and closed at the end of this statement, so the bytes
        // are in the file before a test opens it. Existing contents are replaced.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        // Stream buffer iterators keep blanks and newlines, which formatted input would skip.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The message of the IOError that `action` throws, or "no error".
    template <class F>
    static std::string failureOf(F action) {
        // Only IOError becomes text; an exception of another type escapes and fails the test.
        try {
            action();
        } catch (const IOError& e) {
            return e.what();
        }
        return "no error";
    }

    fs::path dir;
};

TEST(InputEncoding, ReadsPlainAsciiLocalesAsUtf8) {
    const struct {
        const char* codeset;
        const char* encoding;
    } rows[] = {
        {"ANSI_X3.4-1968", "UTF-8"}, {"ASCII", "UTF-8"},           {"US-ASCII", "UTF-8"},
        {"UTF-8", "UTF-8"},          {"ISO-8859-1", "ISO-8859-1"}, {"ISO-8859-15", "ISO-8859-15"},
    };
    for (const auto& row : rows) EXPECT_EQ(inputEncoding(row.codeset), row.encoding) << row.codeset;
}

// Every row runs in both directions, so a pair belongs here only if it converts back exactly. The
// one byte A4 of ISO-8859-15 is the euro sign, three bytes in UTF-8.
TEST(Conversion, BetweenUtf8AndLocaleEncodings) {
    const struct {
        const char* encoding;
        std::string bytes;
        std::string utf8;
    } rows[] = {
        {"UTF-8", "a \xE2\x89\xA1 b", "a \xE2\x89\xA1 b"},
        {"ISO-8859-1", "caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF"},
        {"ISO-8859-15", "\xA4", "\xE2\x82\xAC"},
        {"ISO-8859-1", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(toUtf8(row.bytes, row.encoding), row.utf8) << row.encoding;
        EXPECT_EQ(fromUtf8(row.utf8, row.encoding), row.bytes) << row.encoding;
    }
}

TEST(Conversion, FailsOnInvalidAndUnrepresentableText) {
    std::size_t at = 0;
    EXPECT_FALSE(toUtf8("ok\n\xE9t\xE9", "UTF-8", &at));
    // Offsets count bytes from 0, and `ok` with its newline fills 0 to 2. E9 would open a
    // three-byte form, but the `t` after it is no continuation byte.
    EXPECT_EQ(at, 3u);
    EXPECT_FALSE(toUtf8("ab\x81", "CP1252", &at));  // 0x81 is undefined in CP1252
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(fromUtf8("\xE2\x89\xA1", "ISO-8859-1"));  // ≡ has no Latin-1 form
    EXPECT_FALSE(fromUtf8("\xFF", "ISO-8859-1"));          // not UTF-8 to begin with
    // An unknown encoding name throws, which keeps it apart from text that does not convert.
    EXPECT_THROW(toUtf8("x", "NO-SUCH-ENCODING"), IOError);
}

TEST_F(TextFiles, ReadsWholeFilesInTheirEncoding) {
    put("u.tex", "x \xE2\x89\xA1 \xF0\x9D\x94\xB9\n");
    put("l.tex", "\xE9\n");
    put("empty.tex", "");
    // 200000 one-byte characters and one of three bytes make 200003 bytes but 200001 code points,
    // so bytes lost or repeated in a long read change the size or the last character.
    std::string big(200000, 'a');
    big += "\xE2\x87\x92";
    put("big.tex", big);

    EXPECT_EQ(readTextFile(path("u.tex"), "u.tex", "UTF-8").str(), U"x ≡ 𝔹\n");
    EXPECT_EQ(readTextFile(path("l.tex"), "l.tex", "ISO-8859-1").str(), U"é\n");
    EXPECT_EQ(readTextFile(path("empty.tex"), "empty.tex", "UTF-8").str(), U"");
    const auto text = readTextFile(path("big.tex"), "big.tex", "UTF-8");
    EXPECT_EQ(text.size(), 200001u);
    EXPECT_EQ(text.view()[200000], U'⇒');
}

TEST_F(TextFiles, ReadFailuresNameFileOperationAndCause) {
    put("bad.tex", "line one\nline two \xE9t\xE9\n");
    // Messages show the second argument, not the path opened, which keeps the random directory
    // name out of the expected text.
    EXPECT_EQ(failureOf([&] { readTextFile(path("missing.tex"), "missing.tex", "UTF-8"); }),
              "missing.tex: cannot open for reading: does not exist");
    // A directory can be opened for reading on POSIX systems and fails at the read, hence `cannot
    // read` here but `cannot open` in the writing test.
    EXPECT_EQ(failureOf([&] { readTextFile(dir.string(), "dir", "UTF-8"); }), "dir: cannot read: is a directory");
    EXPECT_EQ(failureOf([&] { readTextFile(path("bad.tex"), "bad.tex", "UTF-8"); }),
              "bad.tex: cannot decode as UTF-8: invalid byte sequence in line 2");
    if (geteuid() != 0) {  // root reads everything
        put("secret.tex", "x");
        fs::permissions(path("secret.tex"), fs::perms::none);
        EXPECT_EQ(failureOf([&] { readTextFile(path("secret.tex"), "secret.tex", "UTF-8"); }),
                  "secret.tex: cannot open for reading: permission denied");
    }
}

TEST_F(TextFiles, WritesFilesWholeAndReportsFailures) {
    // The old contents are longer than the new, so a file not truncated would show a leftover
    // tail.
    put("page.html", "old contents that are longer");
    writeFile(path("page.html"), "page.html", "new\n");
    EXPECT_EQ(contents("page.html"), "new\n");
    writeFile(path("fresh.html"), "fresh.html", "");
    EXPECT_TRUE(fs::exists(path("fresh.html")));

    EXPECT_EQ(failureOf([&] { writeFile(path("no/dir/p.html"), "no/dir/p.html", "x"); }),
              "no/dir/p.html: cannot open for writing: does not exist");
    EXPECT_EQ(failureOf([&] { writeFile(dir.string(), "d", "x"); }), "d: cannot open for writing: is a directory");
    if (fs::exists("/dev/full")) {
        // This device opens normally and refuses the data with a full-disk error. A single byte
        // may wait in a buffer until flush or close, so a failure there has to be reported too.
        EXPECT_EQ(failureOf([&] { writeFile("/dev/full", "/dev/full", "x"); }),
                  "/dev/full: cannot write: no space left on device");
    }
}

TEST_F(TextFiles, ReadsLinesUntilEndOfInput) {
    const struct {
        const char* what;
        std::string input;
        const char* encoding;
        std::vector<std::string> lines;
    } rows[] = {
        {"empty input", "", "UTF-8", {}},
        {"one line", "proof.tex\n", "UTF-8", {"proof.tex"}},
        {"empty line then more", "\ny\n", "UTF-8", {"", "y"}},
        {"blanks kept", " a b \n", "UTF-8", {" a b "}},
        {"last line without line end", "y\nlast", "UTF-8", {"y", "last"}},
        {"carriage return kept", "y\r\n", "UTF-8", {"y\r"}},
        {"Latin-1 converted", "\xE9.tex\n", "ISO-8859-1", {"\xC3\xA9.tex"}},
    };
    for (const auto& row : rows) {
        put("in", row.input);
        std::FILE* f = std::fopen(path("in").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An empty line is still a result: "\ny\n" gives "" and then "y", and only the end of
        // input stops the loop.
        std::vector<std::string> lines;
        while (auto line = readLine(f, "standard input", row.encoding)) lines.push_back(*line);
        std::fclose(f);
        EXPECT_EQ(lines, row.lines) << row.what;
    }

    put("in", "\xE9\n");
    std::FILE* f = std::fopen(path("in").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // A line that cannot be decoded throws instead of giving a false result, which the loop above
    // would take for the end of input.
    EXPECT_EQ(failureOf([&] { readLine(f, "standard input", "UTF-8"); }),
              "standard input: cannot decode a line as UTF-8: invalid byte sequence");
    std::fclose(f);
}

}  // namespace
}  // namespace provana::text
