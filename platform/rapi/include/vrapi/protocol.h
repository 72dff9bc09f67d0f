// One remote API connection: the login, then one request and its answer.
//
//   server -> client  "VRAPI/1" and a 32-byte random challenge
//   client -> server  HMAC-SHA-256(secret, challenge): the secret itself never travels
//   server -> client  status (0 = accepted) and a message
//   client -> server  mode (0 block, 1 stream), library, function, input bytes
//   server -> client  result, message, output bytes
// In stream mode the answer comes when the function starts; from then on the connection is the
// function's stream, until either side closes it.
#pragma once

#include <string>

#include "vrapi/wire.h"

namespace velmora::rapi {

enum class InvokeMode : uint32_t { Block = 0, Stream = 1 };

struct InvokeRequest {
    InvokeMode mode = InvokeMode::Block;
    std::string library;
    std::string function;
    Bytes input;
};

struct InvokeAnswer {
    int32_t result = 0; // an HRESULT: negative on failure
    std::string message;
    Bytes output;
};

constexpr uint32_t kMaxNameSize = 256;
// The time a client gives each step of the login, and the time a server gives a peer for the
// whole of it, from its connection up to its request.
constexpr Milliseconds kHandshakeTimeout{5000};

// Server side: challenges the peer and checks its answer. False (after telling the peer) when
// the peer does not know the secret. Neither call has a time-out of its own: the server bounds
// the whole handshake and shuts the socket down when it is over.
bool AcceptLogin(int fd, const std::string &secret, std::string &error);
// Closed: the peer hung up after logging in, as a client that only checks the login does.
enum class RequestResult { Ok, Closed, Bad };
RequestResult ReadRequest(int fd, InvokeRequest &request, std::string &error);
bool WriteAnswer(int fd, const InvokeAnswer &answer);

// Client side.
bool Login(int fd, const std::string &secret, std::string &error);
bool WriteRequest(int fd, const InvokeRequest &request);
bool ReadAnswer(int fd, InvokeAnswer &answer, Milliseconds timeout, std::string &error);

} // namespace velmora::rapi
