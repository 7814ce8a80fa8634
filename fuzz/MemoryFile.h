#pragma once

// One file held in memory, for the targets that read and write a file
// through the program's file system interface.

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace kalvero::fuzz {

class MemoryFile final : public FileSystem {
public:
    explicit MemoryFile(QByteArray data) : data_(std::move(data)) {}
    bool exists(const QString&) const override { return true; }
    QByteArray read(const QString&) const override { return data_; }
    void writeWhole(const QString&, const QByteArray& data) override { data_ = data; }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

} // namespace kalvero::fuzz
