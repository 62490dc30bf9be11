// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "linux/outcome.h"

namespace KorvaneLinux {

// Receives the posts of one name (the bus mapping of DBusDistributedCenter) on a connection and
// a thread of its own, through the bus daemon's own library. GDBus reads every message in
// several steps on the one worker thread that all connections of a process share; a few
// processes posting as fast as they can outrun it, the bus queues what it has not read, and every
// later post, a real one included, waits behind that queue. libdbus reads as fast as the bus
// routes, so the queue stays in the posters' own connections.
class BroadcastReader {
  public:
    // Posts from the reader's thread, written to the bus in the call when its socket takes them
    // (as it does unless the bus has stopped reading), else by the reader as soon as the socket
    // does: an answer leaves without a hand-over to another thread, and the reader never waits
    // for a write. Valid only during the handler's call.
    class Answerer {
      public:
        virtual ~Answerer() = default;
        // False when the post could not be queued (no memory, not text, the bus has gone, or a
        // reader started without answers).
        virtual bool post(std::string_view name, std::string_view object) = 0;
    };

    // Answers go out on a second connection of the reader's, which the bus routes nothing to:
    // however far the bus has fallen behind in what it sends the reader, an answer waits for
    // none of it.
    enum class Answers { none, onConnectionOfTheirOwn };

    // Runs on the reader's thread for every post of the name, with its object; an object that is
    // no string arrives as nothing. `parentWindow` is the post's parent-window detail as it came,
    // unchecked, or empty. The texts live only for the call.
    using Handler = std::function<void(std::optional<std::string_view> object,
                                       std::string_view parentWindow, Answerer& answer)>;

    // Connected, subscribed and reading when it returns: the bus routes every post made after
    // this to the handler. A failure when the bus cannot be reached.
    static Result<std::unique_ptr<BroadcastReader>> start(const std::string& busAddress,
                                                          std::string_view name, Handler handler,
                                                          Answers answers = Answers::none);
    // Stops the thread, then closes the connection: the handler is not called once it returns.
    ~BroadcastReader();
    BroadcastReader(const BroadcastReader&) = delete;
    BroadcastReader& operator=(const BroadcastReader&) = delete;

    struct Connection;

  private:
    explicit BroadcastReader(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace KorvaneLinux
