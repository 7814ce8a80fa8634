// Feeds arbitrary bytes to the text decoder: encoding what it decoded, in the
// encoding it found, gives back every byte; lines split and joined again split
// the same way.
#include "FuzzCheck.h"
#include "platform/TextFile.h"

#include <cstdint>

using namespace kalvero;
using kalvero::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = decodeText(bytes);
    TextEncoding encoding = decoded.encoding;
    check(encodeText(decoded.text, encoding) == bytes);
    check(encoding == decoded.encoding);

    const QStringList lines = splitLines(decoded.text);
    for (const QString& line : lines)
        check(!line.contains(u'\r') && !line.contains(u'\n'));
    check(splitLines(joinLines(lines, true)) == lines);
    // Without a final line break a last empty line has nothing to end it, so
    // it cannot come back; every other list of lines does.
    if (!lines.isEmpty() && !lines.back().isEmpty())
        check(splitLines(joinLines(lines, false)) == lines);
    return 0;
}
