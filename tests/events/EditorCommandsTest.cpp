/*
 * Checks the text rules behind the editor's commands: replacing text from a line down, copying a
 * character down its column, building the line for a voice message and appending a file's lines.
 * The tests work on plain strings and lists, with no editor widget. lineStartsOf turns a text into
 * the offsets of its lines, and startLineOf and columnOf use these to turn an anchor and a caret
 * into a line and a column, the same kind of values that replaceCharDown takes. Offsets count
 * UTF-16 units, while columns count characters.
 */
#include "events/EditorCommands.h"

#include "platform/Exceptions.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

// One replacement and the whole list it must leave, so that a change to a line that should stay
// also shows. startLine counts from 0: with 1, the first line is left alone.
struct ReplaceCase {
    const char* what;
    QStringList lines;
    qsizetype startLine;
    QString find;
    QString repl;
    QStringList expected;
};

TEST(ReplaceInLines, EveryOccurrenceFromTheStartLineDown) {
    const QString longLine = QString(5000, u'x') + u"end"_s;
    // A search goes on behind the text just put in, which keeps a to aa from running forever: a-a
    // becomes aa-aa. It also takes matches from the left, so aaa with aa to b gives ba, not ab. An
    // empty find text would match at every position, and is defined to change nothing.
    const std::vector<ReplaceCase> cases = {
        {"every occurrence in every line",
         {u"a b a"_s, u"aaa"_s},
         0,
         u"a"_s,
         u"x"_s,
         {u"x b x"_s, u"xxx"_s}},
        {"a replacement is not searched again", {u"a-a"_s}, 0, u"a"_s, u"aa"_s, {u"aa-aa"_s}},
        {"no overlaps, left to right",
         {u"aaa"_s, u"aaaa"_s},
         0,
         u"aa"_s,
         u"b"_s,
         {u"ba"_s, u"bb"_s}},
        {"letter case must match", {u"Word word WORD"_s}, 0, u"word"_s, u"X"_s, {u"Word X WORD"_s}},
        {"lines above the start line stay",
         {u"a"_s, u"a"_s, u"a"_s},
         1,
         u"a"_s,
         u"b"_s,
         {u"a"_s, u"b"_s, u"b"_s}},
        {"start line past the last line", {u"a"_s, u"a"_s}, 2, u"a"_s, u"b"_s, {u"a"_s, u"a"_s}},
        {"empty find text", {u"ab"_s, u""_s}, 0, u""_s, u"x"_s, {u"ab"_s, u""_s}},
        {"empty replace text deletes", {u"a=b=c"_s}, 0, u"="_s, u""_s, {u"abc"_s}},
        {"no line length limit",
         {longLine},
         0,
         u"end"_s,
         u"END"_s,
         {QString(5000, u'x') + u"END"_s}},
    };
    for (const ReplaceCase& c : cases) {
        // replaceInLines edits the list in place, so it works on a copy and the case stays as
        // written.
        QStringList lines = c.lines;
        replaceInLines(lines, c.startLine, c.find, c.repl);
        EXPECT_EQ(lines, c.expected) << c.what;
    }
}

TEST(SayLine, TheFileNameAsItIsOnALineOfItsOwn) {
    // Nothing in a name is escaped, trimmed or quoted, not even blanks, = or ~. U+2028 is let
    // through, unlike the characters refused in the next test.
    const QString names[] = {
        u"/home/ann/hello.wav"_s,
        u""_s,
        u" two  blanks ~ tilde = equals.wav"_s,
        u"\U0001F382 cake.wav"_s,
        u"tab\tand\u2028line separator.wav"_s,
    };
    for (const QString& name : names)
        EXPECT_EQ(sayLine(name), u"say "_s + name + u'\n') << name.toStdString();
}

// A line break in the name would make its rest a line of its own, which the
// next scan after Save would read as an event.
TEST(SayLine, ANameHoldingALineBreakIsRefused) {
    // Besides newline and carriage return, U+2029, U+FDD0 and U+FDD1 count as line breaks here. A
    // break at the very end is refused too, though no text follows it.
    const QString names[] = {
        u"a\n12/25=Injected.wav"_s,
        u"a\r12/25=Injected.wav"_s,
        u"a\r\n12/25=x.wav"_s,
        u"a\u202912/25=x.wav"_s,
        u"a\uFDD012/25=x.wav"_s,
        u"a\uFDD112/25=x.wav"_s,
        u"x.wav\n"_s,
    };
    for (const QString& name : names) {
        // The message repeats the name as given, break included.
        EXPECT_EQ(messageOf<Exception>([&] { sayLine(name); }),
                  u"A voice message's file name cannot hold a line break: "_s + name)
            << name.toStdString();
    }
}

// One copy down a column. col is the number of characters left of the caret, so the character
// copied is the one just before the caret: column 3 of 12/24=a is the slash.
struct CharCase {
    const char* what;
    QStringList lines;
    qsizetype startLine;
    int col;
    QStringList expected;
};

TEST(ReplaceCharDown, CopiesTheCharacterDownItsColumn) {
    // Column 1 or more overwrites a character, or appends to a line shorter than col without
    // padding it: x becomes x/ at column 3. Column 0 or less inserts instead, and does so on the
    // start line as well, so ab becomes aab. An empty start line has no character to give, and the
    // lines below it stay as they are.
    const std::vector<CharCase> cases = {
        // Column 1 or more: ch is the character at that position of the start line.
        {"after the slash of 12/24=a",
         {u"12/24=a"_s, u"12-25=b"_s},
         0,
         3,
         {u"12/24=a"_s, u"12/25=b"_s}},
        {"a line of exactly col characters",
         {u"12/24=a"_s, u"123"_s},
         0,
         3,
         {u"12/24=a"_s, u"12/"_s}},
        {"a shorter line gets ch at its end",
         {u"12/24=a"_s, u"x"_s, u"12"_s},
         0,
         3,
         {u"12/24=a"_s, u"x/"_s, u"12/"_s}},
        {"an empty line becomes ch", {u"12/24=a"_s, u""_s}, 0, 3, {u"12/24=a"_s, u"/"_s}},
        {"column 1", {u"ab"_s, u"xyz"_s}, 0, 1, {u"ab"_s, u"ayz"_s}},
        {"at the end of the start line", {u"ab"_s, u"xyz"_s}, 0, 2, {u"ab"_s, u"xbz"_s}},
        // Column 0 or less: ch is the start line's first character, put in front.
        {"column 0 on ab", {u"ab"_s, u"cd"_s, u""_s}, 0, 0, {u"aab"_s, u"acd"_s, u"a"_s}},
        {"a negative column", {u"ab"_s, u"cd"_s}, 0, -5, {u"aab"_s, u"acd"_s}},
        {"column 0 on an empty start line", {u""_s, u"cd"_s}, 0, 0, {u""_s, u"cd"_s}},
        // Lines above the start line stay; no start line changes nothing.
        {"start line in the middle",
         {u"ab"_s, u"cd"_s, u"ef"_s},
         1,
         1,
         {u"ab"_s, u"cd"_s, u"cf"_s}},
        {"start line past the last line", {u"ab"_s}, 1, 0, {u"ab"_s}},
        {"no lines", {}, 0, 0, {}},
        {"a long line",
         {QString(6000, u'a') + u'b', QString(7000, u'c')},
         0,
         6001,
         {QString(6000, u'a') + u'b', QString(6000, u'c') + u'b' + QString(999, u'c')}},
    };
    for (const CharCase& c : cases) {
        QStringList lines = c.lines;
        replaceCharDown(lines, c.startLine, c.col);
        EXPECT_EQ(lines, c.expected) << c.what;
    }
}

// Columns count characters: a character outside the Basic Multilingual Plane
// is copied whole, and counts as one wherever it stands.
TEST(ReplaceCharDown, CopiesAndCountsWholeCharacters) {
    // Two different emoji, so that a result tells the copied character from the one that was there
    // before.
    const QString smile = u"\U0001F600"_s;
    const QString cake = u"\U0001F382"_s;
    // Counting units instead of characters would go wrong in these rows. In the second, the cake
    // takes two units, so the third unit is b and the slash would overwrite that instead of the
    // hyphen.
    const std::vector<CharCase> cases = {
        {"the character copied is an emoji",
         {u"a"_s + smile + u"b"_s, u"xyzw"_s},
         0,
         2,
         {u"a"_s + smile + u"b"_s, u"x"_s + smile + u"zw"_s}},
        {"an emoji in front of the column counts as one",
         {u"ab/c"_s, cake + u"b-c"_s},
         0,
         3,
         {u"ab/c"_s, cake + u"b/c"_s}},
        {"an emoji at the column is replaced whole",
         {u"12/"_s, u"12"_s + cake + u"x"_s},
         0,
         3,
         {u"12/"_s, u"12/x"_s}},
        {"a shorter line counted by characters",
         {u"abc"_s, smile + smile},
         0,
         3,
         {u"abc"_s, smile + smile + u"c"_s}},
        {"column 0 doubles a first emoji",
         {smile + u"a"_s, u"b"_s},
         0,
         0,
         {smile + smile + u"a"_s, smile + u"b"_s}},
        {"a lone surrogate is one character",
         {QString(1, QChar(0xD800)) + u"ab"_s, u"xyz"_s},
         0,
         2,
         {QString(1, QChar(0xD800)) + u"ab"_s, u"xaz"_s}},
        {"a line of 5,000 emoji",
         {smile.repeated(5000), cake.repeated(5000)},
         0,
         4000,
         {smile.repeated(5000), cake.repeated(3999) + smile + cake.repeated(1000)}},
    };
    for (const CharCase& c : cases) {
        QStringList lines = c.lines;
        replaceCharDown(lines, c.startLine, c.col);
        EXPECT_EQ(lines, c.expected) << c.what;
    }
}

// A selection, given as offsets into the text, with the line and column it must yield. Anchor and
// caret may stand in either order; equal values mean a bare caret.
struct SelectionCase {
    const char* what;
    qsizetype anchor;
    qsizetype caret;
    qsizetype startLine;
    int column;
};

TEST(AppendedText, EachLineOfTheFileBecomesALineOfItsOwn) {
    struct Case {
        const char* what;
        QString editor; // the editor's text before; the rule sees whether it ends with a break
        QStringList lines;
        QString expected;
    };
    // Without a final break, the added text begins with one and leaves its own last line open. A
    // last line that is empty still needs its break: a, then c and an empty line, must give two
    // breaks after c, as a single one would merely end c.
    const std::vector<Case> cases = {
        {"after a final line break", u"a\n"_s, {u"c"_s, u"d"_s}, u"a\nc\nd\n"_s},
        {"without one the text goes on without one", u"a"_s, {u"c"_s, u"d"_s}, u"a\nc\nd"_s},
        {"into an empty editor", u""_s, {u"c"_s}, u"c\n"_s},
        {"a last empty line keeps its break", u"a"_s, {u"c"_s, u""_s}, u"a\nc\n\n"_s},
        {"one empty line", u"a"_s, {u""_s}, u"a\n\n"_s},
        {"one empty line after a break", u"a\n"_s, {u""_s}, u"a\n\n"_s},
        {"nothing to add", u"a"_s, {}, u"a"_s},
    };
    for (const Case& c : cases) {
        // An empty editor counts as ending with a break, or the first added line would be preceded
        // by an empty one.
        const bool endsWithBreak = c.editor.isEmpty() || c.editor.endsWith(u'\n');
        const QString text = c.editor + appendedText(c.lines, endsWithBreak);
        EXPECT_EQ(text, c.expected) << c.what;
        // The editor's lines come first, unchanged, then the file's.
        QStringList lines = c.editor.split(u'\n');
        QStringList after = text.split(u'\n');
        // Splitting leaves an empty piece behind a final break, which is no line of its own. An
        // empty editor splits into one empty piece and so ends up with no lines.
        if (lines.back().isEmpty())
            lines.removeLast();
        if (after.back().isEmpty())
            after.removeLast();
        EXPECT_EQ(after, lines + c.lines) << c.what;
    }
}

TEST(EditorSelection, StartLineAndColumn) {
    // Lines start at 0, 8 and 16; the third is the empty line after the final break.
    const QStringList lines = {u"12/24=a"_s, u"12-25=b"_s};
    const QList<qsizetype> starts = lineStartsOf(u"12/24=a\n12-25=b\n");
    // The expected lines and columns below rest on these offsets, so the test stops here if they
    // differ.
    ASSERT_EQ(starts, (QList<qsizetype>{0, 8, 16}));
    // The line is that of the smaller offset. The column is the smaller offset minus the start of
    // the caret's line, so it turns negative when the selection begins on an earlier line: anchor
    // 3 and caret 10 give 3 - 8 = -5. replaceCharDown treats such a column like 0 and inserts in
    // front.
    const SelectionCase cases[] = {
        {"caret after the slash", 3, 3, 0, 3},
        {"caret at the start of a line", 8, 8, 1, 0},
        {"caret at the end of a line", 15, 15, 1, 7},
        {"caret on the empty last line", 16, 16, 2, 0},
        {"selection inside a line, caret at its end", 1, 4, 0, 1},
        {"selection inside a line, caret at its start", 4, 1, 0, 1},
        {"over two lines, caret at the start", 10, 3, 0, 3},
        {"over two lines, caret at the end", 3, 10, 0, 3 - 8},
        {"over three lines, caret at the end", 5, 16, 0, 5 - 16},
    };
    for (const SelectionCase& c : cases) {
        const EditorSelection s{c.anchor, c.caret};
        EXPECT_EQ(startLineOf(starts, s), c.startLine) << c.what;
        EXPECT_EQ(columnOf(lines, starts, s), c.column) << c.what;
    }
    // An empty text still has one line start, at 0, while the list of lines may be empty; columnOf
    // must then give 0 without a line to look at.
    EXPECT_EQ(lineStartsOf(u""), (QList<qsizetype>{0}));
    EXPECT_EQ(startLineOf({0}, {0, 0}), 0);
    EXPECT_EQ(columnOf({}, {0}, {0, 0}), 0);
}

// Editor positions count UTF-16 units, columns count characters.
TEST(EditorSelection, ColumnsCountCharacters) {
    const QString smile = u"\U0001F600"_s;
    // Units: "a" 0, the emoji 1-2, "b" 3, break 4; the second line starts at 5.
    const QString text = u"a"_s + smile + u"b\n"_s + smile + smile + u"\nxyz"_s;
    const QStringList lines = {u"a"_s + smile + u"b"_s, smile + smile, u"xyz"_s};
    const QList<qsizetype> starts = lineStartsOf(text);
    ASSERT_EQ(starts, (QList<qsizetype>{0, 5, 10}));
    // From offset 3 back to the second line's start at 5 lie b and the break, hence -2. In the
    // last row each of the first two lines adds three characters: the emoji, b and a break, then
    // two emoji and a break.
    const SelectionCase cases[] = {
        {"caret after the emoji", 3, 3, 0, 2},
        {"caret at the end of the first line", 4, 4, 0, 3},
        {"caret after two emoji", 9, 9, 1, 2},
        {"selection of the emoji, caret at its end", 1, 3, 0, 1},
        {"over two lines, caret at the end", 3, 7, 0, -2},
        {"over three lines, caret at the end", 1, 11, 0, -(3 + 3)},
    };
    for (const SelectionCase& c : cases) {
        const EditorSelection s{c.anchor, c.caret};
        EXPECT_EQ(startLineOf(starts, s), c.startLine) << c.what;
        EXPECT_EQ(columnOf(lines, starts, s), c.column) << c.what;
    }
}

} // namespace
} // namespace kalvero
