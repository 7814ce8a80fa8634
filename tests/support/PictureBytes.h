#pragma once

// Picture files built as bytes at run time, for the picture tests.

#include <QByteArray>
#include <QtEndian>

#include <vector>

namespace kalvero::test {

// Little-endian fields, appended one after another.
class Bytes {
public:
    Bytes& u8(int v) {
        data_.append(char(v));
        return *this;
    }
    Bytes& u16(int v) { return put<quint16>(quint16(v)); }
    Bytes& u32(quint32 v) { return put<quint32>(v); }
    Bytes& i32(qint32 v) { return put<qint32>(v); }
    Bytes& raw(const QByteArray& bytes) {
        data_.append(bytes);
        return *this;
    }
    const QByteArray& data() const { return data_; }

private:
    template <typename T> Bytes& put(T v) {
        char buffer[sizeof(T)];
        qToLittleEndian(v, buffer);
        data_.append(buffer, sizeof(T));
        return *this;
    }
    QByteArray data_;
};

// GIF image data that needs no code table: a clear code before every pixel
// keeps the codes at their smallest width.
inline QByteArray gifImageData(int pixelCount, int colourIndex) {
    constexpr int minCodeSize = 2;
    const int clear = 1 << minCodeSize;
    const int codeWidth = minCodeSize + 1;
    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += codeWidth;
        while (bitCount >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int i = 0; i < pixelCount; ++i) {
        put(clear);
        put(colourIndex);
    }
    put(clear + 1);
    if (bitCount > 0)
        codes.append(char(bits & 0xFF));
    Bytes out;
    out.u8(minCodeSize);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.u8(int(block.size())).raw(block);
    }
    out.u8(0);
    return out.data();
}

// A GIF of 4 x 4 pixels with one frame per colour index given (palette:
// 0 black, 1 red, 2 green, 3 blue).
inline QByteArray gif(const std::vector<int>& frames, int width = 4, int height = 4) {
    Bytes out;
    out.raw("GIF89a").u16(width).u16(height).u8(0xF1).u8(0).u8(0);
    out.raw(QByteArray("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12));
    if (frames.size() > 1)
        out.u8(0x21).u8(0xFF).u8(11).raw("NETSCAPE2.0").u8(3).u8(1).u16(0).u8(0);
    for (int colour : frames) {
        out.u8(0x21).u8(0xF9).u8(4).u8(0x04).u16(10).u8(0).u8(0);
        out.u8(0x2C).u16(0).u16(0).u16(width).u16(height).u8(0);
        out.raw(gifImageData(width * height, colour));
    }
    out.u8(0x3B);
    return out.data();
}

} // namespace kalvero::test
