// Reading and writing text files and the standard streams, with encodings.
//
// Documents, standard input and file names are in the encoding of the
// process's locale (`inputEncoding`, where a plain-ASCII codeset reads as
// UTF-8); inside the program text is UTF-8; standard output and written files
// get UTF-8 bytes as they are. Every failure throws `IOError`, whose message
// names the file or stream, the operation and the cause, except a write to
// standard output whose pipe reader has gone, which throws `BrokenPipe`.
#pragma once

#include <cstddef>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/DecodedText.h"

namespace provana::text {

// A failed read, write or conversion of a file or stream. The message reads
// "NAME: OPERATION: CAUSE", such as "proof.tex: cannot open for reading:
// does not exist".
struct IOError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A write to standard output failed because the reading end of its pipe has
// been closed; the program then ends quietly.
struct BrokenPipe : std::exception {
    const char* what() const noexcept override { return "standard output: broken pipe"; }
};

// The character encoding of the process's LC_CTYPE locale as the C library
// names it (such as "UTF-8", "ISO-8859-1" or "ANSI_X3.4-1968"). Meaningful
// after setlocale(LC_ALL, "").
std::string localeCodeset();

// The encoding in which text is read under a locale of that codeset: the
// codeset itself, except that plain ASCII (the C and POSIX locales) reads as
// UTF-8, so that documents holding mathematical characters can be read.
std::string inputEncoding(const std::string& codeset);

// Converts bytes in `encoding` to UTF-8. Nothing when the bytes hold a
// sequence that is invalid in that encoding; `invalidAt` then receives the
// offset where it begins. Throws IOError for an encoding the C library does
// not know.
std::optional<std::string> toUtf8(std::string_view bytes, const std::string& encoding,
                                  std::size_t* invalidAt = nullptr);

// Converts UTF-8 text to `encoding`. Nothing when the text holds a character
// that the encoding cannot represent, or is not well-formed UTF-8.
std::optional<std::string> fromUtf8(std::string_view text, const std::string& encoding);

// Decodes the bytes of a document from `encoding`. An invalid sequence
// throws IOError naming the document as `name` and the line it stands in.
DecodedText decodeText(std::string bytes, const std::string& name, const std::string& encoding);

// Reads the file at `path` whole and decodes it from `encoding`. Messages
// name the file as `name`.
DecodedText readTextFile(const std::string& path, const std::string& name, const std::string& encoding);

// Reads one line from `stream`, without its line end, and converts it from
// `encoding` to UTF-8. Nothing at the end of input before any character; a
// last line without a line end is a line. Messages name the stream as `name`.
std::optional<std::string> readLine(std::FILE* stream, const std::string& name, const std::string& encoding);

// Creates or truncates the file at `path` and writes `bytes` whole. The file
// is closed also when a write fails and then holds what was written before.
void writeFile(const std::string& path, const std::string& name, std::string_view bytes);

// Writes bytes to standard output (buffered).
void writeStdout(std::string_view bytes);

// Flushes standard output.
void flushStdout();

}  // namespace provana::text
