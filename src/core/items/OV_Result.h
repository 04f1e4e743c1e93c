#pragma once
// A value or the error that stopped it: the one return type of operations
// that can fail. OV_Result<> (void) carries no value.
//
//   OV_Result<QString> readName();          // return name; or return OV_ResultError(text);
//   const OV_Result<QString> name = readName();
//   if (!name)
//       report(name.error().message());
//
// Reading the value of an error result, or the error of a success, is a
// programming error: it asserts (and throws std::bad_variant_access or
// std::bad_optional_access where assertions are compiled out).

#include "core/items/OV_Error.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The error of a failed operation, with OV_Error's default code.
inline OV_Error OV_ResultError(const QString &message, const QString &detail = QString(),
                               int code = OV_Error::WorkerErrorCode)
{
    return OV_Error(message, detail, code);
}

template<typename T = void>
class [[nodiscard]] OV_Result
{
    static_assert(!std::is_same_v<std::decay_t<T>, OV_Error>, "an OV_Error is the error, not the value");
    static_assert(!std::is_reference_v<T>, "the value is held, not referred to");

public:
    using value_type = T;

    OV_Result(const T &value)
        : m_state(std::in_place_index<0>, value)
    {
    }
    OV_Result(T &&value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    OV_Result(const OV_Error &error)
        : m_state(std::in_place_index<1>, error)
    {
    }

    bool ok() const { return m_state.index() == 0; }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }

    const T &value() const &
    {
        Q_ASSERT_X(ok(), "OV_Result::value", "the result is an error");
        return std::get<0>(m_state);
    }
    T &value() &
    {
        Q_ASSERT_X(ok(), "OV_Result::value", "the result is an error");
        return std::get<0>(m_state);
    }
    T &&value() &&
    {
        Q_ASSERT_X(ok(), "OV_Result::value", "the result is an error");
        return std::get<0>(std::move(m_state));
    }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    // The value, or fallback for an error.
    template<typename U>
    T value_or(U &&fallback) const &
    {
        return ok() ? std::get<0>(m_state) : static_cast<T>(std::forward<U>(fallback));
    }

    const OV_Error &error() const
    {
        Q_ASSERT_X(!ok(), "OV_Result::error", "the result is a success");
        return std::get<1>(m_state);
    }
    // The error's message; empty for a success.
    QString errorMessage() const { return ok() ? QString() : error().message(); }

private:
    std::variant<T, OV_Error> m_state;
};

template<>
class [[nodiscard]] OV_Result<void>
{
public:
    using value_type = void;

    // A success.
    OV_Result() = default;
    OV_Result(const OV_Error &error)
        : m_error(error)
    {
    }

    bool ok() const { return !m_error.has_value(); }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }

    const OV_Error &error() const
    {
        Q_ASSERT_X(!ok(), "OV_Result::error", "the result is a success");
        return m_error.value();
    }
    QString errorMessage() const { return ok() ? QString() : error().message(); }

private:
    std::optional<OV_Error> m_error;
};
