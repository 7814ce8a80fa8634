#include "SdlMediaPlayer.h"

#include "platform/Exceptions.h"
#include "platform/RegularFile.h"

#include <QObject>

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace kalvero {

namespace {

QString sdlError() {
    return QString::fromUtf8(SDL_GetError());
}

EMCIDeviceError cannotPlay(const QString& fileName, const QString& reason) {
    return EMCIDeviceError(
        QStringLiteral("Cannot play %1: the file may be corrupt, not a sound file, or of a kind "
                       "that cannot be played (%2)")
            .arg(fileName, reason));
}

struct SoundCloser {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};
using SoundHandle = std::unique_ptr<SNDFILE, SoundCloser>;

// About 50 ms of sound per request of the audio thread, a power of two: short
// enough that an end is noticed soon, long enough not to starve the output.
Uint16 bufferFrames(int rate) {
    Uint16 frames = 64;
    while (frames < 4096 && frames * 2 <= rate / 20)
        frames *= 2;
    return frames;
}

} // namespace

struct SdlMediaPlayer::Impl {
    // Notices are posted to this object, which lives on the main thread. It is
    // the first member so that it goes last, after the device is closed: no
    // posted notice outlives it.
    QObject notices;
    std::function<void(Notify)> handler;
    Notify value = Notify::Failure;
    bool audioReady = false;
    SDL_AudioDeviceID device = 0;
    // Main thread: a play whose notice has not been posted yet, and its number.
    bool pending = false;
    quint64 currentPlay = 0;

    // Shared with the audio thread, which reads the sound from the file as it
    // plays: changed only while the device is locked, or while no device is
    // open. The file goes after the sound read from it.
    RegularFile file;
    SoundHandle sound;
    int channels = 0;
    bool running = false; // the end of the play is still to be reported
    bool drained = false; // the last samples have been handed to the device
    Notify outcome = Notify::Successful;
    quint64 play = 0;

    ~Impl() { close(); }

    void post(Notify notify) {
        QMetaObject::invokeMethod(
            &notices, [this, notify] { deliver(notify); }, Qt::QueuedConnection);
    }

    void deliver(Notify notify) {
        value = notify;
        if (handler)
            handler(notify);
    }

    // The audio thread saw the play numbered `number` end.
    void ended(quint64 number, Notify notify) {
        // A play stopped or cut off in the meantime has had its notice.
        if (!pending || number != currentPlay)
            return;
        pending = false;
        SDL_PauseAudioDevice(device, 1);
        deliver(notify);
    }

    // A play still going on is cut off: its notice is Superseded.
    void supersede() {
        if (pending) {
            pending = false;
            post(Notify::Superseded);
        }
    }

    void close() {
        if (device) {
            supersede();
            SDL_CloseAudioDevice(device); // waits for the audio thread to leave the callback
            device = 0;
        }
        running = false;
        sound.reset();
        file = RegularFile();
    }

    // The audio thread's request for `length` bytes of sound.
    static void SDLCALL fill(void* user, Uint8* stream, int length) {
        auto* d = static_cast<Impl*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        const size_t wanted = size_t(length) / sizeof(float);
        const auto frames = sf_count_t(wanted / size_t(d->channels));
        sf_count_t read = 0;
        if (d->running && !d->drained)
            read = std::max<sf_count_t>(0, sf_readf_float(d->sound.get(), out, frames));
        std::fill(out + read * d->channels, out + wanted, 0.0f);
        if (!d->running || read == frames)
            return;
        // The end is reported one request after the last samples went out,
        // so that the device has played them before the next open closes it.
        if (!d->drained) {
            d->drained = true;
            // A read that broke off is a failed play, not a finished one.
            d->outcome = sf_error(d->sound.get()) ? Notify::Failure : Notify::Successful;
            return;
        }
        d->running = false;
        const quint64 number = d->play;
        const Notify notify = d->outcome;
        QMetaObject::invokeMethod(
            &d->notices, [d, number, notify] { d->ended(number, notify); }, Qt::QueuedConnection);
    }
};

SdlMediaPlayer::SdlMediaPlayer() : d_(std::make_unique<Impl>()) {}

SdlMediaPlayer::~SdlMediaPlayer() {
    d_->close();
    if (d_->audioReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMediaPlayer::open(const QString& fileName) {
    d_->close();
    if (fileName.isEmpty())
        throw EMCIDeviceError(QStringLiteral("Cannot play a sound file without a name"));
    // Opened without blocking, and only a regular file: a FIFO or a device
    // would stall the window or never end.
    RegularFile file(fileName, -1);
    switch (file.refusal()) {
    case FileRefusal::None:
    case FileRefusal::TooLarge:
        break;
    case FileRefusal::Missing:
        throw EMCIDeviceError(QStringLiteral("Cannot find the sound file %1").arg(fileName));
    case FileRefusal::NotRegular:
        throw cannotPlay(fileName, QStringLiteral("not a regular file"));
    case FileRefusal::Unreadable:
        throw cannotPlay(fileName, QStringLiteral("the file cannot be read"));
    }
    SF_INFO info{};
    SoundHandle sound(sf_open_fd(file.fd(), SFM_READ, &info, SF_FALSE));
    if (!sound)
        throw cannotPlay(fileName, QString::fromUtf8(sf_strerror(nullptr)));
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0)
        throw EMCIDeviceError(
            QStringLiteral("Cannot play %1: the file has no playable sound").arg(fileName));
    // The most channels the sound output knows how to lay out.
    if (info.channels > 8)
        throw EMCIDeviceError(
            QStringLiteral("Cannot play %1: the sound has too many channels").arg(fileName));

    if (!d_->audioReady) {
        // SDL would otherwise take over Ctrl+C and the termination signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kalvero");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw EMCIDeviceError(
                QStringLiteral("No sound output is available (%1)").arg(sdlError()));
        d_->audioReady = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = info.samplerate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Uint8(info.channels);
    wanted.samples = bufferFrames(info.samplerate);
    wanted.callback = &Impl::fill;
    wanted.userdata = d_.get();
    SDL_AudioSpec obtained{};
    d_->file = std::move(file);
    d_->sound = std::move(sound);
    d_->channels = info.channels;
    d_->running = false;
    // Opened paused; SDL converts to whatever the output takes.
    d_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!d_->device) {
        d_->close();
        throw EMCIDeviceError(
            QStringLiteral("Cannot play %1 on the sound output (%2)").arg(fileName, sdlError()));
    }
}

void SdlMediaPlayer::play() {
    if (!d_->device)
        return;
    d_->supersede();
    SDL_LockAudioDevice(d_->device);
    const bool atStart = sf_seek(d_->sound.get(), 0, SEEK_SET) == 0;
    d_->running = atStart;
    d_->drained = false;
    d_->currentPlay = ++d_->play;
    SDL_UnlockAudioDevice(d_->device);
    if (!atStart) {
        // The file no longer reads from its start: a play that fails.
        d_->post(Notify::Failure);
        return;
    }
    d_->pending = true;
    SDL_PauseAudioDevice(d_->device, 0);
}

void SdlMediaPlayer::stop() {
    if (!d_->device)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));
    SDL_PauseAudioDevice(d_->device, 1);
    SDL_LockAudioDevice(d_->device);
    d_->running = false;
    SDL_UnlockAudioDevice(d_->device);
    if (d_->pending) {
        d_->pending = false;
        d_->post(Notify::Aborted);
    }
}

void SdlMediaPlayer::close() {
    d_->close();
}

void SdlMediaPlayer::setNotifyHandler(std::function<void(Notify)> handler) {
    d_->handler = std::move(handler);
}

MediaPlayer::Notify SdlMediaPlayer::notifyValue() const {
    return d_->value;
}

} // namespace kalvero
