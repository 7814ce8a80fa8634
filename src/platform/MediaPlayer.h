#pragma once

#include <QString>

#include <functional>

namespace kalvero {

// Plays one sound file at a time, the way the program's voice messages want:
// open a file by name, play it with a notice when the play ends, stop it.
//
// Notices are never given from inside open(), play(), stop() or close(): each
// is posted to the main thread's event loop and handed to the notify handler
// from there. A play that is stopped, or whose device is closed before its
// end, never ends with a Successful notice.
class MediaPlayer {
public:
    enum class Notify { Successful, Superseded, Aborted, Failure };

    virtual ~MediaPlayer() = default;

    // Closes the device that is open, which cuts off a play still going on,
    // then opens `fileName`. Raises EMCIDeviceError when the file cannot be
    // played; no device is open afterwards.
    virtual void open(const QString& fileName) = 0;
    // Plays the opened file from its start and returns at once. When the play
    // ends a notice follows. Errors are not raised.
    virtual void play() = 0;
    // Stops the play; its notice is Aborted. Raises EMCIDeviceError
    // "No MCI device open" when no device is open.
    virtual void stop() = 0;
    // Closes the device, if one is open; raises nothing.
    virtual void close() = 0;

    // Called on the main thread with each notice, after notifyValue() has
    // taken the notice's value. It must not raise.
    virtual void setNotifyHandler(std::function<void(Notify)> handler) = 0;
    // The value of the last notice given; Failure before the first.
    virtual Notify notifyValue() const = 0;
};

} // namespace kalvero
