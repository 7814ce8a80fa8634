#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text work of the events editor's commands, on the editor's lines as
// plain strings. A line is a text line of the editor; the empty line after a
// final line break is none.

namespace kalvero {

// Replaces every occurrence of `find` by `repl` in each line from `startLine`
// to the last: left to right, without overlaps, letter case exact; a
// replacement is not searched again. Lines above `startLine` stay as they are;
// an empty `find` replaces nothing.
void replaceInLines(QStringList& lines, qsizetype startLine, const QString& find,
                    const QString& repl);

// The voice-message line that Insert Message puts at the caret: "say ", the
// file name as it is, and a line break. A name holding a line break would
// split the line, its rest becoming a line of its own that the next scan
// reads as an event; it raises Exception instead.
QString sayLine(const QString& fileName);

// Positions and columns count characters: a character outside the Basic
// Multilingual Plane is one, though it takes two UTF-16 units.

// Copies one character down a column: ch is the character at position `col`
// (from 1) of line `startLine`, or its first character when `col` is 0 or
// less; every line from `startLine` to the last then gets ch in place of its
// character at `col`, at its end when it is shorter, or in front of it when
// `col` is 0 or less. Nothing changes when `startLine` is no line.
void replaceCharDown(QStringList& lines, qsizetype startLine, int col);

// What Append Events adds at the end of the editor's text so that each of
// `lines` becomes a line of its own, the editor's lines unchanged. Lines
// joined by '\n'. After a final line break (or into an empty editor) each
// line brings its own break; otherwise the editor's last line is ended first
// and the text goes on without a final break, unless the last added line is
// empty, which only a final break keeps.
QString appendedText(const QStringList& lines, bool editorEndsWithBreak);

// Editor positions are offsets into the editor's text in UTF-16 units, as
// the editor counts them, each line break being one. `lineStarts` holds the
// offset of the first character of every line the editor shows, in order, the
// first being 0 and the empty line after a final line break included.

// The line starts of a text whose lines are ended by '\n'.
QList<qsizetype> lineStartsOf(QStringView text);

// The line that holds `position`.
qsizetype lineAt(const QList<qsizetype>& lineStarts, qsizetype position);

// A selection: where it was begun and where the caret stands; both are equal
// when nothing is selected.
struct EditorSelection {
    qsizetype anchor = 0;
    qsizetype caret = 0;

    qsizetype start() const { return anchor < caret ? anchor : caret; }
};

// The line that holds the selection start: the caret's line when nothing is
// selected.
qsizetype startLineOf(const QList<qsizetype>& lineStarts, const EditorSelection& selection);

// The selection start minus the start of the caret's line, in characters of
// `lines` (the editor's lines, each line break one character): the number of
// characters in front of the selection start on its line, except for a
// selection over several lines whose caret stands at its end, which gives a
// negative column.
int columnOf(const QStringList& lines, const QList<qsizetype>& lineStarts,
             const EditorSelection& selection);

} // namespace kalvero
