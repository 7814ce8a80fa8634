// Feeds arbitrary bytes to the text decoder: encoding what it decoded, in the
// encoding it found, gives back every byte; the text edited and saved in any
// encoding reads back as edited; lines split and joined again split the same
// way.
#include "FuzzCheck.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <iterator>

using namespace kalvero;
using kalvero::fuzz::check;

namespace {

// Characters an edit may bring in: a byte-order mark, letters Windows-1252
// has and lacks, the two halves of a UTF-8 "é" read as Windows-1252, a C1
// control, an emoji, a line break.
constexpr char32_t kInserted[] = {0xFEFF, 0xE9, 0x20AC,  0x0141, 0xC3,
                                  0xA9,   0x81, 0x1F600, u'\r',  u'a'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = decodeText(bytes);
    TextEncoding encoding = decoded.encoding;
    check(encodeText(decoded.text, encoding) == bytes);
    check(encoding == decoded.encoding);

    // One character inserted, at a place the input's last bytes choose (the
    // start too), then saved starting from each encoding a file can have.
    if (size >= 2) {
        QString edited = decoded.text;
        const char32_t c = kInserted[data[size - 1] % std::size(kInserted)];
        qsizetype at = data[size - 2] % (edited.size() + 1);
        if (at > 0 && at < edited.size() && edited[at].isLowSurrogate())
            --at; // never between the halves of a pair
        edited.insert(at, QString::fromUcs4(&c, 1));
        for (const TextEncoding from :
             {TextEncoding::Utf8, TextEncoding::Utf8WithBom, TextEncoding::Windows1252,
              TextEncoding::Windows1252WithBom}) {
            TextEncoding used = from;
            const QByteArray saved = encodeText(edited, used);
            const DecodedText reread = decodeText(saved);
            check(reread.text == edited);
            TextEncoding again = reread.encoding;
            check(encodeText(reread.text, again) == saved);
        }
    }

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
