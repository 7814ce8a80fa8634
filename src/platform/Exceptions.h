#pragma once

#include <QString>
#include <exception>

namespace kalvero {

// Base of every error the program reports to the user. The message is shown
// as it stands in the error box (which may append a full stop).
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that does not convert to a number or a date, or a date that cannot be built.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const QString& path)
        : Exception(QStringLiteral("Cannot open file %1").arg(path)) {}
};

// A file that cannot be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString& path)
        : Exception(QStringLiteral("Cannot create file %1").arg(path)) {}
};

// A write that failed part-way.
class EWriteError : public Exception {
public:
    EWriteError() : Exception(QStringLiteral("Stream write error")) {}
};

// A picture that cannot be loaded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// The media player could not open or control a sound file.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

} // namespace kalvero
