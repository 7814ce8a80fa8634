#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

namespace kalvero {

// While it lives, no file of the process can grow beyond `bytes`: a write
// past the limit fails with EFBIG (SIGXFSZ is ignored), even for root, as a
// full disk would make it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*handler_)(int) = SIG_DFL;
};

// Mounts made in a mount namespace of the test process's own vanish with it.
// False where the process may not make one (it needs root).
inline bool ownMountNamespace() {
    static const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

// Shows a folder read-only at another path, as a shared install is: nothing
// can be created, renamed or removed there. Single files of the folder can be
// left writable in the view. Needs ownMountNamespace(); the mounts go with
// the object.
class ReadOnlyView {
public:
    ReadOnlyView() = default;
    ~ReadOnlyView() {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->constData(), MNT_DETACH);
    }
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;

    // Shows `folder` read-only at `view`, an empty folder.
    bool show(const QString& folder, const QString& view) {
        folder_ = folder;
        view_ = view;
        const QByteArray from = QFile::encodeName(folder);
        const QByteArray to = QFile::encodeName(view);
        if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounts_.push_back(to);
        return ::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
    }
    // Makes the folder's file `name` writable in the view.
    bool keepWritable(const QString& name) {
        const QByteArray from = QFile::encodeName(folder_ + u'/' + name);
        const QByteArray to = QFile::encodeName(view_ + u'/' + name);
        if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounts_.push_back(to);
        return true;
    }

    // Mounts the file `from` over the file `to`, anywhere.
    bool mountFile(const QString& from, const QString& to) {
        const QByteArray source = QFile::encodeName(from);
        const QByteArray mountPoint = QFile::encodeName(to);
        if (::mount(source.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounts_.push_back(mountPoint);
        return true;
    }

private:
    QString folder_;
    QString view_;
    std::vector<QByteArray> mounts_;
};

} // namespace kalvero
