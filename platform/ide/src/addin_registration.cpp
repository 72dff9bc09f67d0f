/*
 * Stores add-in registrations as keys under kAddInsKey in a per-user file and reads them back.
 * ScriptFor turns a registration into a script, which RegisterAddIn applies and UnregisterAddIn
 * removes, so both work on the same keys. The path from AddInRegistrationFile is empty when there
 * is no user folder; given an empty path, registering and unregistering fail and the readers find
 * nothing.
 */
#include "ide/addin_registration.h"

#include <climits>

#include "com/class_registry.h"
#include "com/registration_script.h"
#include "vbase/user_folder.h"

namespace velmora::ide {
namespace {

constexpr std::size_t kMaxSatelliteDllPath = 255;

std::string AddInKey(std::string_view progId) {
    return std::string(kAddInsKey) + "\\" + std::string(progId);
}

// Every key above the add-ins' own is shared with other programs' entries.
com::RegistrationScript ScriptFor(const AddInRegistration &r) {
    com::RegistrationScript script;
    std::string path;
    std::string_view rest = kAddInsKey;
    // Shares each prefix of the key, outermost first: "A\B\C" would give "A", "A\B" and "A\B\C".
    // When no backslash is left, substr takes the whole rest and the loop ends.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        if (!path.empty()) path += '\\';
        path += rest.substr(0, slash);
        script.Shared(path);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    const std::string key = AddInKey(r.progId);
    // The number and the flag are stored as decimal text, which RegisteredAddIns turns back with
    // LeadingInteger.
    script.Replaced(key)
        .Value(key, "FriendlyName", r.friendlyName)
        .Value(key, "Description", r.description)
        .Value(key, kSatelliteDllPathValue, r.satelliteDllPath)
        .Value(key, "LoadBehavior", std::to_string(r.loadBehavior))
        .Value(key, "CommandPreload", r.commandPreload ? "1" : "0");
    return script;
}

// The number a value starts with (after blanks, with its sign), as the IDE reads the numbers
// of its add-in entries; 0 when there is none, INT_MAX or INT_MIN for one beyond an int.
int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps a long run of digits from overflowing long long. The cap
        // is one above INT_MAX so that "-2147483648" still comes out exactly; a positive
        // 2147483648 is lowered to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

com::Status NoFile() {
    return com::Status::Error(com::E_FAIL, "there is no per-user folder for the add-in registration");
}

} // namespace

std::string AddInRegistrationFile() {
    const std::string folder = vbase::UserFolderPath();
    return folder.empty() ? std::string() : folder + "/addins.reg";
}

com::Status RegisterAddIn(const AddInRegistration &registration, const std::string &file) {
    if (file.empty()) return NoFile();
    const std::string folder = file.substr(0, file.rfind('/'));
    // The folder is prepared before the script is applied; if that fails, the reason becomes the
    // status message and the script is not applied.
    if (std::string why; !vbase::EnsurePrivateFolder(folder, &why))
        return com::Status::Error(com::E_FAIL, why);
    return com::ClassRegistry(file).ApplyScript(ScriptFor(registration), "");
}

com::Status UnregisterAddIn(std::string_view progId, const std::string &file) {
    if (file.empty()) return NoFile();
    AddInRegistration registration;
    // ScriptFor builds its key from the ProgID alone, so the other fields can keep their defaults.
    registration.progId = progId;
    return com::ClassRegistry(file).RemoveScript(ScriptFor(registration));
}

std::vector<AddInRegistration> RegisteredAddIns(const std::string &file, com::Status *status) {
    std::vector<AddInRegistration> found;
    // Returns without touching status, so the caller's own initial value stands.
    if (file.empty()) return found;
    const auto store = com::ClassRegistry(file).Read(status);
    if (!store) return found;
    for (const std::string &key : store->SubKeys(kAddInsKey)) {
        AddInRegistration r;
        // The ProgID is the part after the last backslash; without one, rfind gives npos, npos + 1
        // wraps to 0 and the whole key is taken.
        r.progId = key.substr(key.rfind('\\') + 1);
        r.friendlyName = store->GetValue(key, "FriendlyName").value_or("");
        r.description = store->GetValue(key, "Description").value_or("");
        r.satelliteDllPath = store->GetValue(key, kSatelliteDllPathValue).value_or("");
        // A missing value reads as 0, which AddInLoader does not load at startup; "3 x" reads as
        // 3.
        r.loadBehavior = LeadingInteger(store->GetValue(key, "LoadBehavior").value_or("0"));
        r.commandPreload = LeadingInteger(store->GetValue(key, "CommandPreload").value_or("0")) != 0;
        found.push_back(std::move(r));
    }
    return found;
}

std::optional<std::string> SatelliteDllPath(std::string_view progId, const std::string &file) {
    if (file.empty()) return std::nullopt;
    const auto store = com::ClassRegistry(file).Read();
    if (!store) return std::nullopt;
    auto value = store->GetValue(AddInKey(progId), kSatelliteDllPathValue);
    // A longer path is cut, not refused: of 300 bytes the first 255 come back. A missing value
    // stays nullopt.
    if (value && value->size() > kMaxSatelliteDllPath) value->resize(kMaxSatelliteDllPath);
    return value;
}

} // namespace velmora::ide
