#include "MemoLines.h"

#include "platform/TextFile.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace kalvero {

QString MemoLines::text() const {
    return joinLines(lines, finalLineBreak);
}

MemoLines memoLines(const QPlainTextEdit* memo) {
    MemoLines out;
    const QTextDocument* doc = memo->document();
    out.lines.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        out.lines.append(block.text());
    if (!out.lines.isEmpty() && out.lines.back().isEmpty()) {
        out.finalLineBreak = out.lines.size() > 1;
        out.lines.removeLast();
    }
    return out;
}

} // namespace kalvero
