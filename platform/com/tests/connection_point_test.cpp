// Advising, unadvising and raising events through a connection point.
#include "com/connection_point.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::com {
namespace {

constexpr IID kEvents{0x5E1A0000, 0x7C4B, 0x4D21, {0x9A, 0x30, 0x56, 0x45, 0x4C, 0x4D, 0x10, 0x01}};

// A container object that owns one connection point and counts its references.
class Source final : public IConnectionPointContainer {
  public:
    HRESULT QueryInterface(const IID &iid, void **object) override {
        if (iid == IUnknown::kIid || iid == IConnectionPointContainer::kIid) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts without deleting, because the tests keep these objects on the stack and read refs
    // directly.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    // The tests reach the point through its member, so no lookup is needed.
    HRESULT FindConnectionPoint(const IID &, IConnectionPoint **) override { return E_NOTIMPL; }

    std::uint32_t refs = 1;
    // Tied to this object as container, whose count also serves the point's references.
    DispatchConnectionPoint point{*this, kEvents};
};

// A sink that writes its name into a shared log and may act during the call.
class Sink final : public IDispatch {
  public:
    Sink(std::string name, std::vector<std::string> &log, bool givesEvents = true)
        : name_(std::move(name)), log_(log), givesEvents_(givesEvents) {}

    HRESULT QueryInterface(const IID &iid, void **object) override {
        // With givesEvents false the sink denies the event interface, which makes Advise refuse
        // it.
        if (iid == IUnknown::kIid || iid == IDispatch::kIid || (givesEvents_ && iid == kEvents)) {
            *object = static_cast<IDispatch *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    HRESULT GetTypeInfoCount(std::uint32_t *count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo **) override { return DISP_E_BADINDEX; }
    HRESULT GetIDsOfNames(const IID &, OLECHAR **, std::uint32_t, LCID, DISPID *) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, const IID &, LCID locale, std::uint16_t flags, DISPPARAMS *, VARIANT *,
                   EXCEPINFO *, std::uint32_t *) override {
        // An entry reads name:member:locale:flags, so "first:7:1024:1" is member 7 with
        // LOCALE_USER_DEFAULT (1024) and DISPATCH_METHOD (1).
        log_.push_back(name_ + ":" + std::to_string(member) + ":" + std::to_string(locale) + ":" +
                       std::to_string(flags));
        // Runs after the entry is logged, so changes made by the callback cannot hide this call.
        if (during) during();
        return result;
    }

    std::uint32_t refs = 1;
    HRESULT result = S_OK;
    std::function<void()> during;

  private:
    std::string name_;
    // Shared by reference between sinks, so the entries show the order of calls across them.
    std::vector<std::string> &log_;
    bool givesEvents_;
};

TEST(ConnectionPointTest, RaisesOnEverySinkInTheOrderOfAdvice) {
    Source source;
    std::vector<std::string> log;
    Sink first("first", log), second("second", log);
    // The sinks return different results, S_OK and then E_FAIL, so the check shows which one Fire
    // passes on.
    second.result = E_FAIL;
    std::uint32_t c1 = 0, c2 = 0;
    ASSERT_EQ(source.point.Advise(&first, &c1), S_OK);
    ASSERT_EQ(source.point.Advise(&second, &c2), S_OK);
    EXPECT_EQ(c1, 1u);
    EXPECT_EQ(c2, 2u);
    EXPECT_EQ(first.refs, 2u); // the point holds each sink

    EXPECT_EQ(source.point.Fire(7, nullptr), E_FAIL); // the last sink's result
    EXPECT_EQ(log, (std::vector<std::string>{"first:7:1024:1", "second:7:1024:1"}));

    ASSERT_EQ(source.point.Unadvise(c1), S_OK);
    EXPECT_EQ(first.refs, 1u);
    log.clear();
    source.point.Fire(8, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second:8:1024:1"}));
    // The sinks are declared after source and so are destroyed before it; their references have to
    // be dropped while they still exist.
    source.point.UnadviseAll();
    EXPECT_EQ(second.refs, 1u);
}

TEST(ConnectionPointTest, NoSinkMeansNoCallAndSuccess) {
    Source source;
    EXPECT_EQ(source.point.Fire(1, nullptr), S_OK);
}

TEST(ConnectionPointTest, RefusesBadAdviceAndUnknownCookies) {
    Source source;
    std::vector<std::string> log;
    Sink deaf("deaf", log, /*givesEvents=*/false);
    // A value other than 0, to show that a refused Advise resets the cookie.
    std::uint32_t cookie = 5;
    EXPECT_EQ(source.point.Advise(&deaf, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(source.point.Advise(nullptr, &cookie), E_POINTER);
    // 0 is what a refused Advise leaves behind, so it must not match a connection.
    EXPECT_EQ(source.point.Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(source.point.Unadvise(42), CONNECT_E_NOCONNECTION);
    // Still the test's own reference: a refused sink must not stay held.
    EXPECT_EQ(deaf.refs, 1u);
}

// A sink advised again gets a new cookie, so an old one kept by mistake cannot disconnect the new
// connection.
TEST(ConnectionPointTest, CookiesAreNotReused) {
    Source source;
    std::vector<std::string> log;
    Sink sink("s", log);
    std::uint32_t first = 0, second = 0;
    source.point.Advise(&sink, &first);
    source.point.Unadvise(first);
    source.point.Advise(&sink, &second);
    EXPECT_NE(first, second);
    EXPECT_EQ(source.point.Unadvise(first), CONNECT_E_NOCONNECTION);
    source.point.UnadviseAll();
}

TEST(ConnectionPointTest, ASinkUnadvisedDuringAnEventIsNotCalledAnyMore) {
    Source source;
    std::vector<std::string> log;
    Sink first("first", log), second("second", log), late("late", log);
    std::uint32_t c1 = 0, c2 = 0, c3 = 0;
    source.point.Advise(&first, &c1);
    source.point.Advise(&second, &c2);
    // During the event the first sink removes the second and adds a third. The removed one must be
    // skipped although its turn had not come, and the added one must wait for the next Fire.
    first.during = [&] {
        source.point.Unadvise(c2);
        source.point.Advise(&late, &c3);
    };
    source.point.Fire(3, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:3:1024:1"}));
    EXPECT_EQ(second.refs, 1u); // released, not leaked
    // Otherwise the next event would advise late a second time.
    first.during = nullptr;
    log.clear();
    source.point.Fire(4, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:4:1024:1", "late:4:1024:1"}));
    source.point.UnadviseAll();
}

TEST(ConnectionPointTest, NamesItsInterfaceAndContainer) {
    Source source;
    IID iid{};
    EXPECT_EQ(source.point.GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, kEvents);
    IConnectionPointContainer *container = nullptr;
    EXPECT_EQ(source.point.GetConnectionPointContainer(&container), S_OK);
    EXPECT_EQ(container, &source);
    EXPECT_EQ(source.refs, 2u); // the point's references are the container's
    // Gives back the reference that GetConnectionPointContainer added to the starting count of 1.
    container->Release();
}

} // namespace
} // namespace velmora::com
