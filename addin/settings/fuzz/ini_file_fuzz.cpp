// Writes keys into an arbitrary settings file and reads them back. The input gives a section,
// up to four keys with their values, four other (section, key) pairs to look at, and the file's
// old text. A refused write leaves the file byte for byte; a write that succeeds reads back
// every value exactly as given, changes no other key, and a second identical write changes
// nothing.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lumbrix/settings/ini_file.h"

using velmora::lumbrix::IniFile;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool sameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The one file every input uses, in a folder of its own that is removed when the fuzzer exits.
const std::string &settingsFile() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ini-file-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }();
    static const std::string file = [] {
        std::atexit([] { std::filesystem::remove_all(folder); });
        return folder + "/Lumbrix.ini";
    }();
    return file;
}

void writeText(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    check(static_cast<bool>(out));
}

std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Probe {
    std::string section;
    std::string key;
    std::optional<std::string> before;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(40);
    std::vector<IniFile::Entry> entries(input.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (IniFile::Entry &entry : entries) {
        entry.key = input.ConsumeRandomLengthString(24);
        entry.value = input.ConsumeRandomLengthString(60);
        for (const IniFile::Entry &earlier : entries) {
            if (&earlier != &entry && sameName(earlier.key, entry.key)) return 0; // one value per key
        }
    }
    std::vector<Probe> probes(4);
    for (Probe &probe : probes) {
        probe.section = input.ConsumeRandomLengthString(40);
        probe.key = input.ConsumeRandomLengthString(24);
    }
    const std::string oldText = input.ConsumeRemainingBytesAsString();

    const std::string &path = settingsFile();
    writeText(path, oldText);
    const IniFile ini(path);
    for (Probe &probe : probes)
        probe.before = ini.ReadString(probe.section, probe.key, SIZE_MAX);

    if (!ini.Write(section, entries).empty()) {
        check(readText(path) == oldText);
        return 0;
    }
    for (const IniFile::Entry &entry : entries)
        check(ini.ReadString(section, entry.key, SIZE_MAX) == entry.value);
    for (const Probe &probe : probes) {
        bool written = false;
        for (const IniFile::Entry &entry : entries)
            written = written || (sameName(probe.section, section) && sameName(probe.key, entry.key));
        if (!written) check(ini.ReadString(probe.section, probe.key, SIZE_MAX) == probe.before);
    }
    const std::string newText = readText(path);
    check(ini.Write(section, entries).empty() && readText(path) == newText);
    return 0;
}
