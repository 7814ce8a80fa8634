#pragma once

// Wave files for tests, written byte by byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kalvero {

// A 16-bit PCM wave file of `seconds` of silence, made at once: the sound is
// a hole in the file, so an hour takes no time and no disk space.
inline void writeSilentWave(const QString& path, qint64 seconds, int rate = 48000,
                            int channels = 2) {
    const qint64 bytesPerSample = 2;
    const qint64 data = seconds * rate * channels * bytesPerSample;
    QByteArray header;
    const auto add = [&](qint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.append(char((value >> (8 * i)) & 0xff));
    };
    header.append("RIFF");
    add(36 + data, 4);
    header.append("WAVEfmt ");
    add(16, 4);
    add(1, 2); // PCM
    add(channels, 2);
    add(rate, 4);
    add(rate * channels * bytesPerSample, 4);
    add(channels * bytesPerSample, 2);
    add(8 * bytesPerSample, 2);
    header.append("data");
    add(data, 4);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(header), header.size());
    ASSERT_TRUE(out.resize(header.size() + data));
}

} // namespace kalvero
