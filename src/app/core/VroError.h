#pragma once

#include <QString>
#include <stdexcept>

// An error that ends the running operation and reaches the user as a message.
// Conversion failures (a text that is not a number or a date) are ConversionError;
// monitor and file failures are VroError with the user-facing text.
class VroError : public std::runtime_error {
public:
    explicit VroError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// "'%s' n'est pas une valeur entière correcte" and its kin: a text that does not convert.
class ConversionError : public VroError {
public:
    using VroError::VroError;
};

// A list index that does not exist ("Index de liste hors limites (%d)").
class ListIndexError : public VroError {
public:
    using VroError::VroError;
};
