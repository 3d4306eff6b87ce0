// The text of the expression renderer on its way to the output string.
// Appending to a std::string a few characters at a time costs far more than
// the characters, so they gather here and reach the string in pieces.
// Everything gathered is in the string before anyone else writes there (the
// emitters and operator printers), and nothing is gathered while they run, so
// the string reads in order. An operand they have printed into another string
// is gathered for that string meanwhile.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace provana::model {

class RendererOutput {
public:
    explicit RendererOutput(std::string& out) : target_(&out) {}

    void put(char c) {
        if (used_ == sizeof(buffer_)) flush();
        buffer_[used_++] = c;
    }
    void put(std::string_view text) {
        if (text.size() > sizeof(buffer_) - used_) {
            flush();
            if (text.size() > sizeof(buffer_)) {
                target_->append(text);
                return;
            }
        }
        std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
    }
    // Room for n bytes (n at most the buffer's size), marked written up to
    // the end that `wrote` is given.
    char* room(std::size_t n) {
        if (n > sizeof(buffer_) - used_) flush();
        return buffer_ + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }

    // The output string with everything gathered so far, for others to write to.
    std::string& string() {
        flush();
        return *target_;
    }
    // Gathers for `other` until the string it gives back is restored.
    std::string* gatherFor(std::string& other) {
        flush();
        return std::exchange(target_, &other);
    }
    void restore(std::string* before) {
        flush();
        target_ = before;
    }

private:
    // Kept out of line, so that the appends above stay small enough to be
    // written in place.
    [[gnu::noinline]] void flush() {
        if (used_ == 0) return;
        target_->append(buffer_, used_);
        used_ = 0;
    }

    std::string* target_;
    char buffer_[1024];
    std::size_t used_ = 0;
};

}  // namespace provana::model
