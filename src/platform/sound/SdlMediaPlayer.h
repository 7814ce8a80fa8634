#pragma once

#include "platform/MediaPlayer.h"

#include <QtGlobal>

#include <memory>

namespace kalvero {

// The media player on SDL's audio output. libsndfile reads the whole file
// (wave and the other kinds it knows) into memory at open; SDL plays it.
// Create and use it on the main thread, under a running Qt event loop.
class SdlMediaPlayer final : public MediaPlayer {
public:
    // The most decoded sound that open() takes into memory.
    static constexpr qint64 kMaxSampleBytes = qint64(256) << 20;

    SdlMediaPlayer();
    ~SdlMediaPlayer() override;
    SdlMediaPlayer(const SdlMediaPlayer&) = delete;
    SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

    void open(const QString& fileName) override;
    void play() override;
    void stop() override;
    void close() override;
    void setNotifyHandler(std::function<void(Notify)> handler) override;
    Notify notifyValue() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace kalvero
