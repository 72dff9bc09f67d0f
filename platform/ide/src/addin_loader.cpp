/*
 * Connects the add-ins registered for startup and disconnects them again. LoadStartupAddIns reads
 * the registration file, creates each wanted add-in through the class registry and passes it the
 * IDE and its entry in the IDE's add-in list. Those that connect are kept in loaded_, which
 * UnloadAll empties. An add-in that fails adds a line to the returned problems and does not stop
 * the ones after it.
 */
#include "ide/addin_loader.h"

#include <algorithm>

#include "ide/addin_registration.h"
#include "ide/ide.h"

namespace velmora::ide {
namespace {

constexpr int kLoadAtStartup = 1;

} // namespace

AddInLoader::AddInLoader(Ide &ide, com::ClassRegistry registry, std::string registrationFile)
    : ide_(ide), registry_(std::move(registry)), registrationFile_(std::move(registrationFile)) {}

bool AddInLoader::IsLoaded(const std::string &progId) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const Loaded &l) { return l.progId == progId; });
}

std::vector<std::string> AddInLoader::LoadStartupAddIns() {
    std::vector<std::string> problems;
    com::Status read;
    const std::vector<AddInRegistration> registered = RegisteredAddIns(registrationFile_, &read);
    if (!read.IsOk()) problems.push_back(read.message);
    for (const AddInRegistration &entry : registered) {
        // Only the lowest bit of loadBehavior counts here: 3 loads, 2 does not. Skipping what is
        // in loaded_ keeps a second call from connecting the same add-in twice.
        if ((entry.loadBehavior & kLoadAtStartup) == 0 || IsLoaded(entry.progId)) continue;
        com::ComPtr<IDTExtensibility2> addIn;
        const com::Status created =
            registry_.CreateInstance(entry.progId, IDTExtensibility2::kIid, addIn.PutVoid());
        // A success status with a null pointer counts as a failure too, since addIn is called
        // below.
        if (!created.IsOk() || !addIn) {
            problems.push_back(entry.progId + ": " +
                               (created.IsOk() ? "no add-in interface" : created.message));
            continue;
        }
        AddIn &slot = ide_.GetAddIns().Add(entry.progId);
        if (const com::HRESULT hr = addIn->OnConnection(&ide_, ConnectMode::Startup, &slot, nullptr);
            com::Failed(hr)) {
            addIn->OnDisconnection(DisconnectMode::HostShutdown, nullptr);
            problems.push_back(entry.progId + ": the connection failed (" + com::HResultName(hr) + ")");
            continue;
        }
        loaded_.push_back({entry.progId, std::move(addIn)});
    }
    return problems;
}

void AddInLoader::UnloadAll() {
    while (!loaded_.empty()) {
        // The last one loaded goes first, and its pointer is held until OnDisconnection has
        // returned.
        loaded_.back().addIn->OnDisconnection(DisconnectMode::HostShutdown, nullptr);
        loaded_.pop_back();
    }
}

} // namespace velmora::ide
