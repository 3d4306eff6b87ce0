// The page's escaper (PageText.h), written a stretch of the text at a time.
#include "render/PageText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace provana::render {

namespace {

// What a byte of report text is to the page outside markup.
enum class PageByte : unsigned char { Plain, Blank, LineFeed, Markup };
constexpr std::array<PageByte, 256> pageBytes = [] {
    std::array<PageByte, 256> kinds{};
    kinds[' '] = PageByte::Blank;
    kinds['\n'] = PageByte::LineFeed;
    kinds['<'] = PageByte::Markup;
    return kinds;
}();
constexpr std::string_view pageBlank = "&nbsp;";
constexpr std::string_view pageLineFeed = "\n<br/>\n";

// The end of the markup that starts at p: after its ">", or the end of the text.
const char* markupEnd(const char* p, const char* end) {
    const void* close = std::memchr(p, '>', static_cast<std::size_t>(end - p));
    return close ? static_cast<const char*>(close) + 1 : end;
}

}  // namespace

void showsItemsHTML_f(std::string_view text, std::string& out) {
    // The page text is written byte by byte into a buffer that a stretch of
    // the text cannot overflow (the runs between blanks are short), and the
    // buffer appended to `out` at the end of each stretch and before markup,
    // which is appended as it stands.
    constexpr std::size_t stretch = 2048;
    constexpr std::size_t mostPerByte = std::max(pageBlank.size(), pageLineFeed.size());
    char buffer[stretch * mostPerByte];
    const char* p = text.data();
    const char* const end = p + text.size();
    out.reserve(out.size() + text.size() + text.size() / 2);
    while (p != end) {
        const char* stop = p + std::min(stretch, static_cast<std::size_t>(end - p));
        char* w = buffer;
        while (p != stop) {
            const PageByte kind = pageBytes[static_cast<unsigned char>(*p)];
            if (kind == PageByte::Plain) [[likely]] {
                *w++ = *p++;
            } else if (kind == PageByte::Blank) {
                std::memcpy(w, pageBlank.data(), pageBlank.size());
                w += pageBlank.size();
                ++p;
            } else if (kind == PageByte::LineFeed) {
                std::memcpy(w, pageLineFeed.data(), pageLineFeed.size());
                w += pageLineFeed.size();
                ++p;
            } else {
                out.append(buffer, static_cast<std::size_t>(w - buffer));
                w = buffer;
                const char* after = markupEnd(p, end);
                out.append(p, static_cast<std::size_t>(after - p));
                p = after;
                stop = p + std::min(stretch, static_cast<std::size_t>(end - p));
            }
        }
        out.append(buffer, static_cast<std::size_t>(w - buffer));
    }
}

}  // namespace provana::render
