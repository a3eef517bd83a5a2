/*
 * Lets one copy of the program per folder act as the first and carries short requests to it from
 * later copies. The constructor tries to lock a file, and the outcome in itsFirst decides what
 * follows: the first copy calls Listen, then TakeRequests when the descriptor turns readable,
 * while a later copy calls Send. A connection carries one request, and the sender's close marks
 * its end. Both ends check that the peer runs as the same user before request bytes are read or
 * sent.
 */
#include "platform/SingleInstance.h"

#include "platform/Trace.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace platform {
namespace {

constexpr int kReadMilliseconds = 100; // how long a connected peer may take to send

// A socket address for the path. A path too long for the address is reached through the
// folder's descriptor, which the caller keeps open while it binds or connects.
struct SocketAddress {
    sockaddr_un address{};
    int folder = -1;

    explicit SocketAddress(const std::filesystem::path& path) {
        address.sun_family = AF_UNIX;
        std::string text = path.string();
        // On Linux sun_path has 108 bytes, the terminating zero included, so a path of 107
        // characters fits and one of 108 takes the detour. When the folder can't be opened, the
        // path names descriptor -1 and the caller's bind or connect fails.
        if (text.size() >= sizeof address.sun_path) {
            folder = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            text = "/proc/self/fd/" + std::to_string(folder) + "/" + path.filename().string();
        }
        std::strncpy(address.sun_path, text.c_str(), sizeof address.sun_path - 1);
    }
    ~SocketAddress() {
        if (folder >= 0)
            close(folder);
    }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address); }
    socklen_t Size() const { return sizeof address; }
};

// The user id comes from the kernel, not from anything the peer sends; a failed query counts as
// another user.
bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == geteuid();
}

// Reads a request to its end; false when the peer is slow, sends too much or fails.
bool ReadRequest(int socket, std::vector<uint8_t>& out) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole request, so a peer sending byte by byte still gets 100 ms in
    // all.
    const auto until = Clock::now() + std::chrono::milliseconds(kReadMilliseconds);
    // The extra byte lets a single read show an excess: 64 bytes pass, 65 are refused.
    uint8_t buffer[SingleInstance::kMaxRequest + 1];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{socket, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        const ssize_t got = read(socket, buffer, sizeof buffer);
        // Zero bytes means the sender has closed its end, so the request is complete; an empty one
        // counts as complete too.
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        out.insert(out.end(), buffer, buffer + got);
        if (out.size() > SingleInstance::kMaxRequest)
            return false;
    }
}

} // namespace

SingleInstance::SingleInstance(std::filesystem::path folder)
    : itsFolder(std::move(folder)), itsSocketPath(itsFolder / kSocketName) {
    std::error_code error;
    std::filesystem::create_directories(itsFolder, error);
    const std::filesystem::path lock = itsFolder / kLockName;
    itsLock = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (itsLock < 0) {
        TraceLine(TraceCategory::General, "single instance: can't open %s: %s", lock.c_str(),
                  std::strerror(errno));
        return;
    }
    if (flock(itsLock, LOCK_EX | LOCK_NB) == 0)
        return;
    // Another open of the file holds the lock. Other failures leave itsFirst true, so the program
    // still starts.
    if (errno == EWOULDBLOCK) {
        itsFirst = false;
    } else {
        TraceLine(TraceCategory::General, "single instance: can't lock %s: %s", lock.c_str(),
                  std::strerror(errno));
    }
    close(itsLock);
    itsLock = -1;
}

SingleInstance::~SingleInstance() {
    // The socket file is removed while the lock is still held. After the lock is released, a new
    // copy could bind its own socket at this path, and the unlink would delete that one.
    if (itsListener >= 0) {
        close(itsListener);
        unlink(itsSocketPath.c_str());
    }
    if (itsLock >= 0)
        close(itsLock); // lets go of the lock
}

int SingleInstance::Listen() {
    if (!itsFirst || itsListener >= 0)
        return itsListener;
    // This copy holds the lock, so a socket left there belongs to a run that has ended.
    unlink(itsSocketPath.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    SocketAddress address(itsSocketPath);
    // Made readable and writable by the user alone from the first moment.
    const mode_t previous = umask(0177);
    const bool bound = bind(listener, address.Get(), address.Size()) == 0;
    // The mask belongs to the whole process, so it is put back at once; files created later would
    // otherwise get the narrow mode too.
    umask(previous);
    if (!bound || chmod(itsSocketPath.c_str(), 0600) != 0 || listen(listener, 8) != 0) {
        TraceLine(TraceCategory::General, "single instance: can't listen on %s: %s",
                  itsSocketPath.c_str(), std::strerror(errno));
        close(listener);
        unlink(itsSocketPath.c_str());
        return -1;
    }
    itsListener = listener;
    return itsListener;
}

void SingleInstance::TakeRequests(const std::function<void(std::span<const uint8_t>)>& take) {
    if (itsListener < 0)
        return;
    for (;;) {
        // The listener doesn't block, so accept4 fails when no connection is waiting, which ends
        // the loop.
        const int peer = accept4(itsListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        std::vector<uint8_t> request;
        const bool own = PeerIsThisUser(peer);
        const bool whole = own && ReadRequest(peer, request);
        close(peer);
        if (!own)
            TraceLine(TraceCategory::General,
                      "single instance: a request from another user refused");
        else if (whole)
            take(request);
    }
}

// A failed connect is tried again, with a pause after the last miss too: 3 tries at 100 ms sleep
// 300 ms. Once connected, the outcome is final. True means the system took all the bytes, not that
// the first copy has acted on them.
bool SingleInstance::Send(std::span<const uint8_t> request, int tries,
                          int pauseMilliseconds) const {
    for (int attempt = 0; attempt < tries; ++attempt) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return false;
        SocketAddress address(itsSocketPath);
        if (connect(socket, address.Get(), address.Size()) == 0) {
            bool sent = PeerIsThisUser(socket);
            size_t done = 0;
            while (sent && done < request.size()) {
                // Without MSG_NOSIGNAL, a peer that closes early could end this process with
                // SIGPIPE; here the send fails and the result is false.
                const ssize_t wrote =
                    send(socket, request.data() + done, request.size() - done, MSG_NOSIGNAL);
                if (wrote < 0 && errno == EINTR)
                    continue;
                sent = wrote > 0;
                if (sent)
                    done += static_cast<size_t>(wrote);
            }
            close(socket);
            return sent;
        }
        close(socket);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
    return false;
}

} // namespace platform
