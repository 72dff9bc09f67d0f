/*
 * Puts the IRAPIStream interface over a socket descriptor. NewSocketStream hands out the address
 * of a heap object's first member, callers reach the functions through its table, and each
 * function casts that pointer back to find the descriptor. Release closes the descriptor and frees
 * the object, so it must be the last call on a stream.
 */
#include "socket_stream.h"

#include <unistd.h>

#include "vrapi/wire.h"

namespace velmora::rapi {
namespace {

struct SocketStream {
    IRAPIStream base; // first, so that the interface pointer is the object's address
    int fd;
    DWORD readTimeoutMs = 0;
};

SocketStream *Self(IRAPIStream *stream) {
    return reinterpret_cast<SocketStream *>(stream);
}

// Zero, the initial setting, becomes -1, which makes the wait unlimited.
Milliseconds ReadTimeout(const SocketStream *s) {
    return Milliseconds(s->readTimeoutMs == 0 ? -1 : static_cast<long>(s->readTimeoutMs));
}

// A time-out before the first byte gives S_OK with *read 0; end of stream or a socket error at
// that point gives E_FAIL.
HRESULT Read(IRAPIStream *stream, void *buffer, DWORD size, DWORD *read) {
    SocketStream *s = Self(stream);
    if (read) *read = 0;
    if (buffer == nullptr && size > 0) return E_INVALIDARG;
    if (size == 0) return S_OK;
    long first = ReadSome(s->fd, buffer, size, ReadTimeout(s));
    if (first < 0) return E_FAIL;
    DWORD got = static_cast<DWORD>(first);
    // Once a record has begun, wait for the rest of it so that records stay whole.
    if (got > 0 && got < size &&
        ReadExactly(s->fd, static_cast<char *>(buffer) + got, size - got, ReadTimeout(s)) == IoResult::Ok)
        got = size;
    if (read) *read = got;
    return S_OK;
}

HRESULT Write(IRAPIStream *stream, const void *data, DWORD size, DWORD *written) {
    if (written) *written = 0;
    if (data == nullptr && size > 0) return E_INVALIDARG;
    if (!WriteAll(Self(stream)->fd, data, size)) return E_FAIL;
    if (written) *written = size;
    return S_OK;
}

HRESULT SetRapiStat(IRAPIStream *stream, RAPISTREAMFLAG flag, DWORD value) {
    if (flag != STREAM_TIMEOUT_READ) return E_INVALIDARG;
    Self(stream)->readTimeoutMs = value;
    return S_OK;
}

DWORD Release(IRAPIStream *stream) {
    SocketStream *s = Self(stream);
    ::close(s->fd);
    delete s;
    return 0;
}

// Filled by position, so the order must match the members of IRAPIStreamVtbl.
const IRAPIStreamVtbl kSocketStreamVtbl = {Read, Write, SetRapiStat, Release};

} // namespace

IRAPIStream *NewSocketStream(int fd) {
    SocketStream *s = new SocketStream{{&kSocketStreamVtbl}, fd};
    return &s->base;
}

} // namespace velmora::rapi
