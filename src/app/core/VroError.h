#pragma once

#include "ShownText.h"

#include <QString>
#include <stdexcept>
#include <utility>

// An error that ends the running operation and reaches the user as a message.
// Conversion failures (a text that is not a number or a date) are ConversionError;
// monitor and file failures are VroError with the user-facing text. The texts these errors quote
// from files, monitors and file names are QuotedExcerpt()s; the whole message is also kept as
// ShownMessage() gives it, so that no terminal or bidirectional control reaches the user.
class VroError : public std::runtime_error {
public:
    explicit VroError(const QString &message) : VroError(ShownMessage(message), Shown{}) {}
    const QString &message() const { return m_message; }

private:
    struct Shown {};
    VroError(QString shown, Shown) : std::runtime_error(shown.toStdString()), m_message(std::move(shown)) {}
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
