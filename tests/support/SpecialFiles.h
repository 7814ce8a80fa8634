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
