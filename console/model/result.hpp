#pragma once
// The outcome of an operation that can fail: its value, or a message saying why it failed.
// `std::optional` stays for what may simply be absent; a failure with a reason is a `result`.

#include <string>
#include <utility>
#include <variant>

namespace console {

// Why an operation failed, in words fit for the user's exit line.
struct failure {
    std::string message;
};

template <class T> class [[nodiscard]] result {
public:
    result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    result(failure why) : state_(std::in_place_index<1>, std::move(why)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when not ok().
    const std::string& error() const { return std::get<1>(state_).message; }

private:
    std::variant<T, failure> state_;
};

// An operation that gives nothing back but can fail.
template <> class [[nodiscard]] result<void> {
public:
    result() = default;
    result(failure why) : error_(std::move(why.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

} // namespace console
