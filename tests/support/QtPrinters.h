#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure output for Qt's strings (QString lives in the global namespace).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(QChar c, std::ostream* os) {
    *os << '\'' << QString(c).toStdString() << "' (U+" << std::hex << unsigned(c.unicode())
        << std::dec << ')';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "bytes \"" << bytes.toHex(' ').toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}

inline void PrintTo(const QPoint& point, std::ostream* os) {
    *os << '(' << point.x() << ", " << point.y() << ')';
}

namespace kalvero {

// The message of the exception of type E that `action` raises, or a marker
// text when it raises none.
template <class E, class F> QString messageOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace kalvero
