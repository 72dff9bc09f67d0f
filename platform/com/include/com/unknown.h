// IUnknown, the root of every interface, and ComPtr, the owning pointer to one.
//
// Interfaces are C++ classes of pure virtual functions, declared in the order of their slots,
// without a virtual destructor, so that an interface's vtable is its methods alone: IUnknown's
// three, then the derived interface's in declaration order. Objects end their own life in
// Release. Each interface names its identity as `kIid`.
#pragma once

#include "com/guid.h"
#include "com/hresult.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace velmora::com {

class IUnknown {
  public:
    static constexpr IID kIid{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x00, 0x01}};

    virtual HRESULT QueryInterface(const IID &iid, void **object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

  protected:
    ~IUnknown() = default;
};

// The reference count of one object; the object deletes itself when Drop() returns 0.
class RefCount {
  public:
    std::uint32_t Add() { return ++count_; }
    std::uint32_t Drop() { return --count_; }

  private:
    std::atomic<std::uint32_t> count_{1};
};

template <class T> class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares `p`: takes a reference of its own.
    explicit ComPtr(T *p) : p_(p) {
        if (p_ != nullptr) p_->AddRef();
    }
    ComPtr(const ComPtr &other) : ComPtr(other.p_) {}
    ComPtr(ComPtr &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr &operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference that the caller already owns (a fresh object, an out parameter).
    static ComPtr Attach(T *p) {
        ComPtr owner;
        owner.p_ = p;
        return owner;
    }
    T *Detach() { return std::exchange(p_, nullptr); }
    void Reset() {
        if (T *p = std::exchange(p_, nullptr)) p->Release();
    }

    T *Get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases what is held and gives the slot to fill.
    T **Put() {
        Reset();
        return &p_;
    }
    void **PutVoid() { return reinterpret_cast<void **>(Put()); }

    // Asks the object for interface U; empty when it has none.
    template <class U> ComPtr<U> As() const {
        ComPtr<U> other;
        if (p_ != nullptr) p_->QueryInterface(U::kIid, other.PutVoid());
        return other;
    }

  private:
    T *p_ = nullptr;
};

} // namespace velmora::com
