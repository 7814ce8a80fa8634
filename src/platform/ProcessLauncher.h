#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kalvero {

// Starts programs that run on by themselves; tests put a recorder in its place.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` with `arguments`, passed as they are (no shell), without
    // waiting for it. A name without a folder is looked up on PATH. Returns
    // whether the program was started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

class DetachedProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        const QString path =
            program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
        return !path.isEmpty() && QProcess::startDetached(path, arguments);
    }
};

} // namespace kalvero
