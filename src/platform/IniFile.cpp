#include "IniFile.h"

#include "Convert.h"
#include "Exceptions.h"
#include "FileSystem.h"

#include <QFileInfo>
#include <optional>

namespace kalvero {

namespace {

bool isComment(QStringView trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The name of the section a "[Name]" line opens; a missing "]" ends the name
// at the end of the line.
std::optional<QStringView> sectionOf(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    QStringView name = trimmed.mid(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.left(close);
    return name.trimmed();
}

// Where the "=" of a key line stands, or -1 for any other line.
qsizetype equalsOf(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return -1;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().isEmpty())
        return -1;
    return eq;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is one line of the file: a line break in it would end the line and
// turn the rest into lines of their own, so it is cut there.
QString oneLine(const QString& value) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\r' || value[i] == u'\n')
            return value.left(i);
    }
    return value;
}

// "x" alone starts no hexadecimal number in this file, only "$", "0x" and "0X".
bool startsWithBareX(QStringView value) {
    qsizetype i = 0;
    while (i < value.size() && value[i] == u' ')
        ++i;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-'))
        ++i;
    return i < value.size() && (value[i] == u'x' || value[i] == u'X');
}

// The code units of UTF-16 bytes, each kept as it stands, unpaired
// surrogates included, so that a write gives back the bytes read.
QString fromUtf16Bytes(QByteArrayView bytes, bool bigEndian) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = quint8(bytes[2 * i]);
        const auto second = quint8(bytes[2 * i + 1]);
        text[i] = QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    return text;
}

QByteArray toUtf16Bytes(const QString& text, bool bigEndian) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes[2 * i] = bigEndian ? high : low;
        bytes[2 * i + 1] = bigEndian ? low : high;
    }
    return bytes;
}

const QByteArray kUtf16LeMark("\xFF\xFE", 2);
const QByteArray kUtf16BeMark("\xFE\xFF", 2);

} // namespace

IniFile::IniFile(QString path, FileSystem& files) : path_(std::move(path)), files_(files) {}

void IniFile::load() const {
    if (loaded_)
        return;
    loaded_ = true;
    if (!files_.exists(path_))
        return;
    QByteArray bytes;
    try {
        bytes = files_.read(path_);
    } catch (const EFOpenError&) {
        // Reads give their defaults; writes must not replace what we could not read.
        unreadable_ = true;
        return;
    }
    QString text;
    if (bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark)) {
        const bool bigEndian = bytes.startsWith(kUtf16BeMark);
        utf16_ = bigEndian ? Utf16::BigEndian : Utf16::LittleEndian;
        const QByteArrayView units = QByteArrayView(bytes).sliced(2);
        text = fromUtf16Bytes(units, bigEndian);
        if (units.size() % 2 != 0)
            oddByte_ = bytes.right(1);
    } else {
        DecodedText decoded = decodeText(bytes);
        encoding_ = decoded.encoding;
        text = std::move(decoded.text);
    }
    const qsizetype n = text.size();
    qsizetype start = 0;
    bool endSeen = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype endLength = (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        Line line{text.mid(start, i - start), text.mid(i, endLength)};
        if (!endSeen) {
            lineEnd_ = line.end;
            endSeen = true;
        }
        lines_.push_back(std::move(line));
        i += endLength - 1;
        start = i + 1;
    }
    if (start < n)
        lines_.push_back({text.mid(start), QString()});
}

IniFile::Position IniFile::find(const QString& section, const QString& key) const {
    load();
    Position pos;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const QString& text = lines_[size_t(i)].text;
        if (const auto name = sectionOf(text)) {
            // Only the first section of a name counts.
            if (pos.section >= 0)
                break;
            if (sameName(*name, section))
                pos.section = i;
            continue;
        }
        if (pos.section < 0)
            continue;
        const qsizetype eq = equalsOf(text);
        if (eq < 0)
            continue;
        pos.lastKey = i;
        if (pos.key < 0 && sameName(QStringView(text).left(eq).trimmed(), key))
            pos.key = i;
    }
    return pos;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const Position pos = find(section, key);
    if (pos.key < 0)
        return std::nullopt;
    const QString& text = lines_[size_t(pos.key)].text;
    return text.mid(equalsOf(text) + 1).trimmed().left(kMaxValueLength);
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = value(section, key);
    if (!text || startsWithBareX(*text))
        return defaultValue;
    return tryStrToInt(*text).value_or(defaultValue);
}

void IniFile::setString(const QString& section, const QString& key, const QString& value) {
    const Position pos = find(section, key);
    if (unreadable_)
        raiseUnableToWrite();
    const QString stored = oneLine(value);
    // New lines come after a line that has its line break.
    auto insert = [&](qsizetype at, QString text) {
        if (at > 0 && lines_[size_t(at - 1)].end.isEmpty())
            lines_[size_t(at - 1)].end = lineEnd_;
        lines_.insert(lines_.begin() + at, Line{std::move(text), lineEnd_});
    };
    if (pos.key >= 0) {
        // Keep the key as the file spells it, and the blanks before the value.
        QString& text = lines_[size_t(pos.key)].text;
        const qsizetype eq = equalsOf(text);
        qsizetype valueStart = eq + 1;
        while (!stored.isEmpty() && valueStart < text.size() && text[valueStart].isSpace())
            ++valueStart;
        text = text.left(valueStart) + stored;
    } else if (pos.section >= 0) {
        insert((pos.lastKey >= 0 ? pos.lastKey : pos.section) + 1, key + u'=' + stored);
    } else {
        insert(qsizetype(lines_.size()), u'[' + section + u']');
        insert(qsizetype(lines_.size()), key + u'=' + stored);
    }
    // A legacy file that a write turns to UTF-8 stays UTF-8 for the writes
    // after it, so a save of many keys gives the bytes of their writes one
    // by one.
    if (utf16_ == Utf16::None)
        encodeText(wholeText(), encoding_);
    changed_ = true;
}

void IniFile::setInteger(const QString& section, const QString& key, int value) {
    setString(section, key, QString::number(value));
}

QString IniFile::wholeText() const {
    QString text;
    for (const Line& line : lines_)
        text += line.text + line.end;
    return text;
}

QByteArray IniFile::encoded(TextEncoding& encoding) const {
    const QString text = wholeText();
    if (utf16_ == Utf16::None)
        return encodeText(text, encoding);
    const bool bigEndian = utf16_ == Utf16::BigEndian;
    return (bigEndian ? kUtf16BeMark : kUtf16LeMark) + toUtf16Bytes(text, bigEndian) + oddByte_;
}

void IniFile::save() {
    if (!changed_)
        return;
    TextEncoding encoding = encoding_;
    const QByteArray bytes = encoded(encoding);
    try {
        files_.writeWhole(path_, bytes);
    } catch (const EFCreateError&) {
        raiseUnableToWrite();
    } catch (const EWriteError&) {
        raiseUnableToWrite();
    }
    encoding_ = encoding;
    changed_ = false;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    load();
    const std::vector<Line> before = lines_;
    const bool changedBefore = changed_;
    const TextEncoding encodingBefore = encoding_;
    try {
        setString(section, key, value);
        save();
    } catch (...) {
        lines_ = before;
        changed_ = changedBefore;
        encoding_ = encodingBefore;
        throw;
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::raiseUnableToWrite() const {
    throw Exception(
        QStringLiteral("Unable to write to %1").arg(QFileInfo(path_).absoluteFilePath()));
}

} // namespace kalvero
