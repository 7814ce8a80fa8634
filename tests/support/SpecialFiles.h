#pragma once

// Things at a path that are not regular files, for tests of the files the
// program must refuse without blocking or reading for ever, and the memory a
// test can watch while it does.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kalvero {

struct SpecialFile {
    const char* what;
    QString path;
};

// Makes a FIFO with no writer, a folder, and links to them and to /dev/zero
// in `folder`; returns them with /dev/zero itself.
inline std::vector<SpecialFile> makeSpecialFiles(const QString& folder) {
    const QString fifo = folder + QStringLiteral("/fifo");
    const QString dir = folder + QStringLiteral("/folder");
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(QDir().mkpath(dir));
    const QString zero = QStringLiteral("/dev/zero");
    const auto link = [&](const QString& target, const char* name) {
        const QString path = folder + u'/' + QLatin1String(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    return {
        {"FIFO", fifo},
        {"/dev/zero", zero},
        {"folder", dir},
        {"link to a FIFO", link(fifo, "link-to-fifo")},
        {"link to /dev/zero", link(zero, "link-to-zero")},
        {"link to a folder", link(dir, "link-to-folder")},
    };
}

// The kinds of things that can stand where the program expects a file.
enum class SpecialKind { Fifo, Zero, Folder, LinkToFifo, LinkToZero, LinkToFolder };

inline const char* nameOf(SpecialKind kind) {
    switch (kind) {
    case SpecialKind::Fifo:
        return "FIFO";
    case SpecialKind::Zero:
        return "/dev/zero";
    case SpecialKind::Folder:
        return "folder";
    case SpecialKind::LinkToFifo:
        return "link to a FIFO";
    case SpecialKind::LinkToZero:
        return "link to /dev/zero";
    case SpecialKind::LinkToFolder:
        return "link to a folder";
    }
    return "?";
}

constexpr SpecialKind kSpecialKinds[] = {SpecialKind::Fifo,       SpecialKind::Zero,
                                         SpecialKind::Folder,     SpecialKind::LinkToFifo,
                                         SpecialKind::LinkToZero, SpecialKind::LinkToFolder};

// Puts a thing of `kind` at `path`, so that a file of a fixed name can be one.
// /dev/zero is a device node of the same numbers, or a link to it where the
// process may not make device nodes. Links point at "<path>-target".
inline void placeSpecialFile(SpecialKind kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QString target = path + QStringLiteral("-target");
    const QByteArray targetName = QFile::encodeName(target);
    switch (kind) {
    case SpecialKind::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        return;
    case SpecialKind::Zero: {
        struct stat zero {};
        ASSERT_EQ(::stat("/dev/zero", &zero), 0);
        if (::mknod(name.constData(), S_IFCHR | 0666, zero.st_rdev) != 0) {
            ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
        }
        return;
    }
    case SpecialKind::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    case SpecialKind::LinkToFifo:
        ASSERT_EQ(::mkfifo(targetName.constData(), 0600), 0);
        ASSERT_EQ(::symlink(targetName.constData(), name.constData()), 0);
        return;
    case SpecialKind::LinkToZero:
        ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
        return;
    case SpecialKind::LinkToFolder:
        ASSERT_TRUE(QDir().mkpath(target));
        ASSERT_EQ(::symlink(targetName.constData(), name.constData()), 0);
        return;
    }
}

// The file type at `path`, links followed: S_IFIFO, S_IFCHR, S_IFDIR...
inline mode_t fileTypeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The process's resident memory in bytes.
inline qint64 residentBytes() {
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    qint64 resident = 0;
    statm >> pages >> resident;
    return resident * qint64(::sysconf(_SC_PAGESIZE));
}

// The number of open file descriptors.
inline int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

} // namespace kalvero
