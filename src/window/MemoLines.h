#pragma once

#include <QStringList>

class QPlainTextEdit;

namespace kalvero {

// A memo's text as text lines. The empty block after a final line break is no
// line; it shows as `finalLineBreak`.
struct MemoLines {
    QStringList lines;
    bool finalLineBreak = false;

    // The text as the program stores it: CR LF between lines, and after the
    // last only when the text ends with a line break.
    QString text() const;
};

// Qt's text document takes U+2029, U+FDD0 and U+FDD1 anywhere in a text for a
// paragraph break, so a line holding one would become two. In a memo each
// stands as a lone surrogate of its own, which no text decoded from a file
// can hold; one unit for one, so positions and columns stay as they are. The
// same units after a high surrogate are the second half of a character (the
// skin tones U+1F3FD..U+1F3FF among them) and are left as they are.
// These convert on the way into a memo and out of it.

// A text with the memo's stand-ins in place of those three characters.
QString toMemoChars(QString text);
// The text with the three characters back in place of their stand-ins.
QString fromMemoChars(QString text);
// A text whose lines end with CR, LF or CR LF as the memo holds it: each line
// end one '\n', the three characters as their stand-ins. One pass.
QString toMemoText(QStringView text);

// Block texts are taken raw: the document's plain text would turn no-break
// spaces into blanks.
MemoLines memoLines(const QPlainTextEdit* memo);
// The same as memoLines(memo).text(), in one pass over the document's text.
QString memoText(const QPlainTextEdit* memo);

} // namespace kalvero
