#pragma once

#include <system_error>
#include <utility>
#include <variant>

/// A value, or the reason why there is none. Stands in for std::expected, which needs C++23.
template <typename Value, typename Error = std::error_code>
class [[nodiscard]] Expected
{
public:
    Expected(Value value)
        : m_content(std::in_place_index<0>, std::move(value))
    {
    }

    Expected(Error error)
        : m_content(std::in_place_index<1>, std::move(error))
    {
    }

    explicit operator bool() const { return m_content.index() == 0; }

    Value &operator*() { return std::get<0>(m_content); }
    const Value &operator*() const { return std::get<0>(m_content); }
    const Value *operator->() const { return &**this; }

    /// A default-constructed error when there is a value.
    Error error() const { return *this ? Error() : std::get<1>(m_content); }

private:
    std::variant<Value, Error> m_content;
};
