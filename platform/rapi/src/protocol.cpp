/*
 * Carries out both ends of a conversation made of frames: a login, then one request and one
 * answer. The server opens with a greeting and a random challenge, the client replies with an
 * HMAC-SHA-256 keyed by the shared secret, and the server sends its verdict, so the secret itself
 * does not cross the wire. Each write function has a reading counterpart that must take the same
 * fields in the same order. Nothing is kept between calls, and the descriptor stays the caller's,
 * even on failure.
 */
#include "vrapi/protocol.h"

#include <cstring>
#include <fstream>

#include "sha256.h"

namespace velmora::rapi {
namespace {

constexpr char kGreeting[] = "VRAPI/1";
// Leaves out the terminating NUL: "VRAPI/1" counts 7 bytes, which makes the server's first frame 7
// + 32 = 39 bytes.
constexpr size_t kGreetingSize = sizeof kGreeting - 1;
constexpr size_t kChallengeSize = 32;
// For the server's reads, which end when the watching thread shuts the socket down. Without such a
// watcher a silent peer would block them for good.
constexpr Milliseconds kNoTimeOut{-1};

// Both sides compute this and the server compares the two results. The challenge must point to at
// least kChallengeSize bytes.
Digest LoginProof(const std::string &secret, const uint8_t *challenge) {
    return HmacSha256(secret, challenge, kChallengeSize);
}

const char *Describe(IoResult result) {
    switch (result) {
    case IoResult::TimedOut:
        return "the peer did not answer in time";
    case IoResult::Closed:
        return "the peer closed the connection";
    case IoResult::TooLarge:
        return "the peer sent an oversized frame";
    default:
        return "the connection failed";
    }
}

} // namespace

bool AcceptLogin(int fd, const std::string &secret, std::string &error) {
    uint8_t challenge[kChallengeSize];
    std::ifstream random("/dev/urandom", std::ios::binary);
    // Each login gets a new challenge, so a recorded reply does not fit a later one. Without
    // random bytes the login fails instead of going on with a predictable challenge.
    if (!random.read(reinterpret_cast<char *>(challenge), sizeof challenge)) {
        error = "cannot read random bytes for a challenge";
        return false;
    }
    if (!WriteFrame(fd,
                    FrameWriter().Raw(kGreeting, kGreetingSize).Raw(challenge, sizeof challenge).Payload())) {
        error = "cannot send the challenge";
        return false;
    }
    Bytes reply;
    // The small limit stops a peer that has not logged in from sending a large frame; only a
    // digest is expected.
    IoResult io = ReadFrame(fd, reply, kNoTimeOut, 64);
    if (io != IoResult::Ok) {
        error = std::string("login: ") + Describe(io);
        return false;
    }
    Digest proof{};
    // The size is checked before the copy. A reply of the wrong length ends like a wrong proof,
    // with the same verdict to the peer.
    bool known = reply.size() == proof.size();
    if (known) {
        std::memcpy(proof.data(), reply.data(), proof.size());
        known = DigestsEqual(proof, LoginProof(secret, challenge));
    }
    WriteFrame(fd, FrameWriter().U32(known ? 0 : 1).Text(known ? "welcome" : "wrong secret").Payload());
    if (!known) error = "login refused: wrong secret";
    return known;
}

bool Login(int fd, const std::string &secret, std::string &error) {
    Bytes hello;
    // This read and the one for the verdict each get the full kHandshakeTimeout, so a login can
    // take about twice that long.
    IoResult io = ReadFrame(fd, hello, kHandshakeTimeout, 64);
    if (io != IoResult::Ok) {
        error = std::string("login: ") + Describe(io);
        return false;
    }
    // The length check comes first because both the comparison and the challenge at offset 7 rely
    // on it.
    if (hello.size() != kGreetingSize + kChallengeSize ||
        std::memcmp(hello.data(), kGreeting, kGreetingSize) != 0) {
        error = "login: the peer is no remote API server";
        return false;
    }
    Digest proof = LoginProof(secret, hello.data() + kGreetingSize);
    if (!WriteFrame(fd, FrameWriter().Raw(proof.data(), proof.size()).Payload())) {
        error = "login: cannot send the answer";
        return false;
    }
    Bytes verdict;
    io = ReadFrame(fd, verdict, kHandshakeTimeout, 256);
    if (io != IoResult::Ok) {
        error = std::string("login: ") + Describe(io);
        return false;
    }
    FrameReader reader(verdict);
    auto status = reader.U32();
    auto message = reader.Text(200);
    if (!status || !message) {
        error = "login: garbled answer";
        return false;
    }
    if (*status != 0) {
        error = "login refused by the server: " + *message;
        return false;
    }
    return true;
}

bool WriteRequest(int fd, const InvokeRequest &request) {
    return WriteFrame(fd, FrameWriter()
                              .U32(static_cast<uint32_t>(request.mode))
                              .Text(request.library)
                              .Text(request.function)
                              .Blob(request.input)
                              .Payload());
}

// Closed means that the peer left without asking, and error stays untouched. The request is filled
// in only on Ok.
RequestResult ReadRequest(int fd, InvokeRequest &request, std::string &error) {
    Bytes frame;
    IoResult io = ReadFrame(fd, frame, kNoTimeOut);
    if (io == IoResult::Closed) return RequestResult::Closed;
    if (io != IoResult::Ok) {
        error = std::string("request: ") + Describe(io);
        return RequestResult::Bad;
    }
    FrameReader reader(frame);
    auto mode = reader.U32();
    auto library = reader.Text(kMaxNameSize);
    auto function = reader.Text(kMaxNameSize);
    auto input = reader.Blob(kMaxFrameSize);
    // A mode above 1 is refused before the cast to InvokeMode. Bytes left over after the last
    // field also make the request garbled.
    if (!mode || *mode > 1 || !library || !function || !input || !reader.AtEnd()) {
        error = "request: garbled request";
        return RequestResult::Bad;
    }
    request = {static_cast<InvokeMode>(*mode), *library, *function, *input};
    return RequestResult::Ok;
}

bool WriteAnswer(int fd, const InvokeAnswer &answer) {
    return WriteFrame(fd,
                      FrameWriter().I32(answer.result).Text(answer.message).Blob(answer.output).Payload());
}

// False means that no usable answer arrived. A remote function that failed still gives true, with
// its failure in answer.result.
bool ReadAnswer(int fd, InvokeAnswer &answer, Milliseconds timeout, std::string &error) {
    Bytes frame;
    IoResult io = ReadFrame(fd, frame, timeout);
    if (io != IoResult::Ok) {
        error = std::string("answer: ") + Describe(io);
        return false;
    }
    FrameReader reader(frame);
    auto result = reader.I32();
    auto message = reader.Text(kMaxFrameSize);
    auto output = reader.Blob(kMaxFrameSize);
    if (!result || !message || !output || !reader.AtEnd()) {
        error = "answer: garbled answer";
        return false;
    }
    answer = {*result, *message, *output};
    return true;
}

} // namespace velmora::rapi
