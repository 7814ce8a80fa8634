#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvero {

// A settings file "Kalvero7.ini" in a fresh folder, written and read whole.
class IniFileFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file() const { return dir.filePath(QStringLiteral("Kalvero7.ini")); }

    void put(const QByteArray& bytes) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QByteArray contents() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

} // namespace kalvero
