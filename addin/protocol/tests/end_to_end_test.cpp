// The add-in's side from start to end: register the control library, create the control by
// its ProgID, connect the sink, and follow a request that the control raises from inside a
// notification back to the control's answer slot.
#include "com/class_registry.h"
#include "lumbrix/protocol/control_connection.h"
#include "protocol_doubles.h"
#include "ramulo/protocol/ramulo_ids.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmora::ramulo {
namespace {

using lumbrix::ControlConnection;
using lumbrix::RamuloEventsSink;

TEST(EndToEndTest, AddInCreatesTheControlByProgIdAndTalksToIt) {
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    com::ClassRegistry registry(folder + "/classes.reg");
    const com::Status registered = registry.Register(VELMORA_TEST_CONTROL_SERVER);
    ASSERT_TRUE(registered.IsOk()) << registered.message;

    com::ComPtr<com::IDispatch> control;
    const com::Status created =
        registry.CreateInstance(kRamuloVersionIndependentProgId, com::IDispatch::kIid, control.PutVoid());
    ASSERT_TRUE(created.IsOk()) << created.message;

    testing::RecordingWorker worker;
    auto sink = RamuloEventsSink::Create(worker);
    ControlConnection connection;
    const com::Status connected = connection.Connect(control.Get(), *sink.Get());
    ASSERT_TRUE(connected.IsOk()) << connected.message;
    EXPECT_EQ(connection.Cookie(), 1u);

    com::Bstr saved("Prj");
    EXPECT_EQ(connection.Ctrl()->OnDocumentSaved(saved.Get()), com::S_OK);
    EXPECT_EQ(worker.calls,
              (std::vector<std::string>{"GetProjectDir(Prj)", "OutPutStringToPane(dir=/src/Prj)"}));

    connection.Disconnect();
    worker.calls.clear();
    com::ComPtr<IRamuloCtrl> ctrl = control.As<IRamuloCtrl>();
    ASSERT_TRUE(ctrl);
    ctrl->OnDocumentSaved(saved.Get()); // no listener any more: the requests go nowhere
    EXPECT_TRUE(worker.calls.empty());

    EXPECT_TRUE(registry.Unregister(VELMORA_TEST_CONTROL_SERVER).IsOk());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace velmora::ramulo
