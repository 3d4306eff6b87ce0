// An opaque value that rewriting carries along unchanged and never looks into:
// the law a rule was made from, or the payload of a grouped equation. The
// caller puts in a value of its own type and reads it back as that type.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace provana::matching {

class Reason {
public:
    Reason() = default;

    template <class T>
    static Reason of(T value) {
        return shared(std::make_shared<const T>(std::move(value)));
    }
    template <class T>
    static Reason shared(std::shared_ptr<const T> value) {
        Reason r;
        r.type_ = &typeid(T);
        r.value_ = std::move(value);
        return r;
    }

    bool empty() const { return value_ == nullptr; }
    // The value when it is a T, else nullptr.
    template <class T>
    const T* get() const {
        return type_ && *type_ == typeid(T) ? static_cast<const T*>(value_.get()) : nullptr;
    }
    // True when both hold the very same value.
    friend bool sameReason(const Reason& a, const Reason& b) { return a.value_ == b.value_; }

private:
    std::shared_ptr<const void> value_;
    const std::type_info* type_ = nullptr;
};

}  // namespace provana::matching
