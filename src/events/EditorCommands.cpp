#include "EditorCommands.h"

#include "Characters.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <limits>

namespace kalvero {

namespace {

// `count` characters of `s` from position `pos` (from 1). A position below 1
// counts as 1 with the count unchanged; nothing is taken for a count below 1
// or a position beyond the end; fewer are taken when the line ends first.
QStringView charsFrom(QStringView s, qsizetype pos, qsizetype count) {
    if (count < 1)
        return {};
    return midChars(s, std::max<qsizetype>(pos, 1) - 1, count);
}

// Editor positions are ints; keep a pathological count inside int's range.
int toInt(qsizetype n) {
    return int(
        std::clamp<qsizetype>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString sayLine(const QString& fileName) {
    // CR and LF end a line of the events file; the editor's document takes
    // U+2029, U+FDD0 and U+FDD1 for a paragraph break.
    const auto breaksLine = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xFDD0' ||
               c == u'\xFDD1';
    };
    if (std::any_of(fileName.begin(), fileName.end(), breaksLine))
        throw Exception(QStringLiteral("A voice message's file name cannot hold a line break: %1")
                            .arg(fileName));
    return QStringLiteral("say ") + fileName + u'\n';
}

void replaceInLines(QStringList& lines, qsizetype startLine, const QString& find,
                    const QString& repl) {
    if (find.isEmpty())
        return;
    for (qsizetype i = std::max<qsizetype>(startLine, 0); i < lines.size(); ++i)
        lines[i].replace(find, repl, Qt::CaseSensitive);
}

void replaceCharDown(QStringList& lines, qsizetype startLine, int col) {
    if (startLine < 0 || startLine >= lines.size())
        return;
    const QString ch = charsFrom(lines[startLine], col, 1).toString();
    for (qsizetype i = startLine; i < lines.size(); ++i) {
        const QString& s = lines[i];
        QString line;
        line.reserve(s.size() + 1);
        line += charsFrom(s, 1, qsizetype(col) - 1);
        line += ch;
        line += charsFrom(s, qsizetype(col) + 1, s.size());
        lines[i] = std::move(line);
    }
}

QString appendedText(const QStringList& lines, bool editorEndsWithBreak) {
    if (lines.isEmpty())
        return {};
    QString added = lines.join(u'\n');
    if (!editorEndsWithBreak)
        added.prepend(u'\n');
    if (editorEndsWithBreak || lines.back().isEmpty())
        added += u'\n';
    return added;
}

QList<qsizetype> lineStartsOf(QStringView text) {
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            starts.append(i + 1);
    return starts;
}

qsizetype lineAt(const QList<qsizetype>& lineStarts, qsizetype position) {
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return std::max<qsizetype>(0, (after - lineStarts.begin()) - 1);
}

qsizetype startLineOf(const QList<qsizetype>& lineStarts, const EditorSelection& selection) {
    return lineAt(lineStarts, selection.start());
}

int columnOf(const QStringList& lines, const QList<qsizetype>& lineStarts,
             const EditorSelection& selection) {
    if (lineStarts.isEmpty())
        return 0;
    // The empty line after a final line break is no line of `lines`.
    const auto lineText = [&](qsizetype i) {
        return i < lines.size() ? QStringView(lines[i]) : QStringView();
    };
    const auto offsetIn = [&](qsizetype i, qsizetype position) {
        return std::clamp<qsizetype>(position - lineStarts[i], 0, lineText(i).size());
    };
    const qsizetype caretLine = lineAt(lineStarts, selection.caret);
    const qsizetype start = selection.start();
    if (start >= lineStarts[caretLine])
        return toInt(charCount(lineText(caretLine).first(offsetIn(caretLine, start))));
    // A selection over several lines whose caret stands at its end: minus the
    // characters from its start to the caret's line, each line break one.
    const qsizetype startLine = lineAt(lineStarts, start);
    qsizetype before = charCount(lineText(startLine).sliced(offsetIn(startLine, start))) + 1;
    for (qsizetype i = startLine + 1; i < caretLine; ++i)
        before += charCount(lineText(i)) + 1;
    return toInt(-before);
}

} // namespace kalvero
