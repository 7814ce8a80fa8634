#pragma once

#include "platform/MediaPlayer.h"

#include <memory>

namespace kalvero {

// The media player on SDL's audio output. libsndfile reads the file (wave and
// the other kinds it knows) bit by bit as SDL plays it, so a sound of any
// length takes the same small memory. Create and use it on the main thread,
// under a running Qt event loop.
class SdlMediaPlayer final : public MediaPlayer {
public:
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
