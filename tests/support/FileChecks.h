#pragma once

// Looks at real files for the tests of saving: what a folder holds, and what
// a save keeps of a file's owner, group, mode and attributes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalvero {

inline struct stat statOf(const QString& file) {
    struct stat st {};
    ::stat(QFile::encodeName(file).constData(), &st);
    return st;
}

// Everything in a folder, hidden files included: a temporary file left
// behind shows here.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The bytes of a file, or "<missing>" where there is none to read.
inline QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void putFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that a save must keep as it found it: owner and group 1234 where the
// test runs as root, mode 0640, and the attribute user.kalvero=kept where the
// file system takes one (the result says whether it did).
inline bool giveOwnerModeAndAttribute(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(name.constData(), 1234, 1234), 0);
    }
    EXPECT_EQ(::chmod(name.constData(), 0640), 0);
    return ::setxattr(name.constData(), "user.kalvero", "kept", 4, 0) == 0;
}

// What giveOwnerModeAndAttribute gave, still there after a save.
inline void expectKeptOwnerModeAndAttribute(const QString& file, const struct stat& before,
                                            bool attribute) {
    const struct stat after = statOf(file);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (::geteuid() == 0) {
        EXPECT_EQ(after.st_uid, uid_t(1234));
        EXPECT_EQ(after.st_gid, gid_t(1234));
    }
    if (attribute) {
        char value[8] = {};
        EXPECT_EQ(
            ::getxattr(QFile::encodeName(file).constData(), "user.kalvero", value, sizeof value),
            4);
        EXPECT_STREQ(value, "kept");
    }
}

} // namespace kalvero
