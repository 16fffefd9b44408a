#pragma once

#include <optional>
#include <string>
#include <variant>

namespace nomvex::forms {

// What is wrong with a window description, and where.
struct DescriptionError {
    std::string file;
    int line = 0;
    std::string message;

    // "app/frmnomvex.form:12: caption needs text, not an integer"
    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// A value, or the error that kept it from being made.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(DescriptionError error) : m_value(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<T>(m_value); }
    const T& Value() const { return std::get<T>(m_value); }
    const DescriptionError& Error() const { return std::get<DescriptionError>(m_value); }

private:
    std::variant<T, DescriptionError> m_value;
};

// Done, or the error that kept it from being done.
template <>
class Result<void> {
public:
    Result() = default;
    Result(DescriptionError error) : m_error(std::move(error)) {}

    bool Ok() const { return !m_error; }
    explicit operator bool() const { return Ok(); }
    const DescriptionError& Error() const { return *m_error; }

private:
    std::optional<DescriptionError> m_error;
};

}  // namespace nomvex::forms
