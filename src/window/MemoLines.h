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

// Block texts are taken raw: the document's plain text would turn no-break
// spaces into blanks.
MemoLines memoLines(const QPlainTextEdit* memo);

} // namespace kalvero
