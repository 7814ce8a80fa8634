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

} // namespace

IniFile::IniFile(QString path, FileSystem& files) : path_(std::move(path)), files_(files) {}

void IniFile::load() const {
    if (loaded_)
        return;
    loaded_ = true;
    if (!files_.exists(path_))
        return;
    DecodedText decoded;
    try {
        decoded = decodeText(files_.read(path_));
    } catch (const EFOpenError&) {
        // Reads give their defaults; writes must not replace what we could not read.
        unreadable_ = true;
        return;
    }
    encoding_ = decoded.encoding;
    const QString& text = decoded.text;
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
    return text ? tryStrToInt(*text).value_or(defaultValue) : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const Position pos = find(section, key);
    if (unreadable_)
        raiseUnableToWrite();
    const QString stored = oneLine(value);
    std::vector<Line> lines = lines_;
    // New lines come after a line that has its line break.
    auto insert = [&](qsizetype at, QString text) {
        if (at > 0 && lines[size_t(at - 1)].end.isEmpty())
            lines[size_t(at - 1)].end = lineEnd_;
        lines.insert(lines.begin() + at, Line{std::move(text), lineEnd_});
    };
    if (pos.key >= 0) {
        // Keep the key as the file spells it, and the blanks before the value.
        QString& text = lines[size_t(pos.key)].text;
        const qsizetype eq = equalsOf(text);
        qsizetype valueStart = eq + 1;
        while (!stored.isEmpty() && valueStart < text.size() && text[valueStart].isSpace())
            ++valueStart;
        text = text.left(valueStart) + stored;
    } else if (pos.section >= 0) {
        insert((pos.lastKey >= 0 ? pos.lastKey : pos.section) + 1, key + u'=' + stored);
    } else {
        insert(qsizetype(lines.size()), u'[' + section + u']');
        insert(qsizetype(lines.size()), key + u'=' + stored);
    }

    QString text;
    for (const Line& line : lines)
        text += line.text + line.end;
    TextEncoding encoding = encoding_;
    const QByteArray bytes = encodeText(text, encoding);
    try {
        files_.writeWhole(path_, bytes);
    } catch (const EFCreateError&) {
        raiseUnableToWrite();
    } catch (const EWriteError&) {
        raiseUnableToWrite();
    }
    lines_ = std::move(lines);
    encoding_ = encoding;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::raiseUnableToWrite() const {
    throw Exception(
        QStringLiteral("Unable to write to %1").arg(QFileInfo(path_).absoluteFilePath()));
}

} // namespace kalvero
