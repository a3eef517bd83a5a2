#pragma once
// One copy of the program per user root: a lock file that the running copy holds for its
// whole run (the system lets go of it when the process ends, however it ends), and a local
// socket beside it, readable and writable by the user alone, through which a second copy
// asks the first for something. Only the user's own processes are heard, and each request
// is read whole before it is handed on; what a request means is the caller's business.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class SingleInstance {
public:
    static constexpr const char* kLockName = "kibo2.lock";
    static constexpr const char* kSocketName = "kibo2.socket";
    static constexpr size_t kMaxRequest = 64;

    // Takes the lock in the folder (made when missing). IsFirst() tells whether this copy
    // holds it; when the lock can't be taken for another reason than a running copy (a
    // folder that can't be written), the copy runs as the first and says so in the trace.
    explicit SingleInstance(std::filesystem::path folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool IsFirst() const { return itsFirst; }

    // The first copy: opens the socket (a stale one from an ended run is replaced) and
    // returns its descriptor to be watched, or -1 when it can't be opened.
    int Listen();
    // The socket's descriptor while this copy listens, else -1.
    int Listener() const { return itsListener; }
    // The first copy, when the socket is readable: reads each waiting request of the user's
    // own processes and hands it to take.
    void TakeRequests(const std::function<void(std::span<const uint8_t>)>& take);

    // A second copy: sends the request to the first, trying up to tries times and sleeping
    // the pause after each miss (the first copy may not listen yet). True when it was sent.
    bool Send(std::span<const uint8_t> request, int tries, int pauseMilliseconds) const;

    const std::filesystem::path& SocketPath() const { return itsSocketPath; }

private:
    std::filesystem::path itsFolder;
    std::filesystem::path itsSocketPath;
    int itsLock = -1;
    int itsListener = -1;
    bool itsFirst = true;
};

} // namespace platform
