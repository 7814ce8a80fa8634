#include "MemoLines.h"

#include "platform/TextFile.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace kalvero {

namespace {

// The three characters and their stand-ins, low surrogates with no high one
// before them.
constexpr char16_t kParagraphBreaks[] = {u'\u2029', u'\uFDD0', u'\uFDD1'};
constexpr char16_t kStandIns[] = {0xDFFD, 0xDFFE, 0xDFFF};

char16_t toMemoChar(char16_t c) {
    for (int i = 0; i < 3; ++i)
        if (c == kParagraphBreaks[i])
            return kStandIns[i];
    return c;
}

// `c` back as the character it stands in for. `previous` is the character
// before it: after a high surrogate, U+DFFD..U+DFFF are the second half of a
// character such as a skin tone (U+1F3FD..U+1F3FF), never a stand-in.
char16_t fromMemoChar(char16_t previous, char16_t c) {
    if (c < kStandIns[0] || QChar::isHighSurrogate(previous))
        return c;
    for (int i = 0; i < 3; ++i)
        if (c == kStandIns[i])
            return kParagraphBreaks[i];
    return c;
}

char16_t toMemoChar(char16_t /*previous*/, char16_t c) {
    return toMemoChar(c);
}

template <char16_t (*Map)(char16_t, char16_t)> QString mapped(QString text) {
    // Only a text that holds one is copied. Each character is mapped by what
    // stood before it in the text as it came.
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    char16_t previous = 0;
    for (const QChar* p = begin; p != end; previous = (p++)->unicode()) {
        if (Map(previous, p->unicode()) == p->unicode())
            continue;
        QChar* out = text.data(); // detaches: constData() is stale from here
        for (qsizetype i = p - begin; i < text.size(); ++i) {
            const char16_t c = out[i].unicode();
            out[i] = QChar(Map(previous, c));
            previous = c;
        }
        break;
    }
    return text;
}

} // namespace

QString MemoLines::text() const {
    return joinLines(lines, finalLineBreak);
}

QString toMemoChars(QString text) {
    return mapped<toMemoChar>(std::move(text));
}

QString fromMemoChars(QString text) {
    return mapped<fromMemoChar>(std::move(text));
}

QString toMemoText(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    const QChar* p = text.data();
    const QChar* end = p + text.size();
    while (p != end) {
        const char16_t c = (p++)->unicode();
        if (c == u'\r') {
            if (p != end && p->unicode() == u'\n')
                ++p;
            *o++ = u'\n';
        } else {
            *o++ = QChar(toMemoChar(c));
        }
    }
    out.truncate(o - out.constData());
    return out;
}

MemoLines memoLines(const QPlainTextEdit* memo) {
    MemoLines out;
    const QTextDocument* doc = memo->document();
    out.lines.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        out.lines.append(fromMemoChars(block.text()));
    if (!out.lines.isEmpty() && out.lines.back().isEmpty()) {
        out.finalLineBreak = out.lines.size() > 1;
        out.lines.removeLast();
    }
    return out;
}

QString memoText(const QPlainTextEdit* memo) {
    // The raw text holds one U+2029 between blocks, and no other: the
    // document's own U+2029s are all block ends.
    const QString raw = memo->document()->toRawText();
    qsizetype breaks = 0;
    for (const QChar c : raw)
        breaks += c == QChar::ParagraphSeparator;
    QString out(raw.size() + breaks, Qt::Uninitialized);
    QChar* o = out.data();
    char16_t previous = 0;
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator) {
            *o++ = u'\r';
            *o++ = u'\n';
        } else {
            *o++ = QChar(fromMemoChar(previous, c.unicode()));
        }
        previous = c.unicode();
    }
    return out;
}

} // namespace kalvero
