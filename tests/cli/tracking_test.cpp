// velmora track: the crossing example run on the engine's debug library, each state change the
// tree control marks printed as it happens, with a device server velmora starts for the run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>

#include "cli_fixture.h"

namespace velmora::cli::testing {
namespace {

// A loopback port nobody listens on now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address stays zero, so bind lets the system choose a free one and getsockname
    // reads back which it took.
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    // The server has to bind this number itself, so the socket must be closed before the number is
    // handed out.
    close(fd);
    return ntohs(address.sin_port);
}

class Tracking : public CliTest {};

TEST_F(Tracking, EveryStateChangeOfTheRunningProgramIsPrintedInOrder) {
    for (const char *file :
         {"crossing.vmsln", "crossing.vmproj", "main.c", "Crossing.c", "Crossing.h", "Events.h"})
        ASSERT_TRUE(
            QFile::copy(QString(VELMORA_CROSSING_EXAMPLE "/") + file, QString::fromStdString(Work(file))));
    const int port = FreePort();
    // FreePort gives -1 on failure, which stops the test before a useless port is written to the
    // settings.
    ASSERT_GT(port, 0);
    QFile conf(QString::fromStdString(Home() + "/rapi.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("host = 127.0.0.1\nport = " + std::to_string(port) + "\n").c_str());
    conf.close();

    const Outcome run = Velmora({"track", "--run", VELMORA_CROSSING_DEBUG});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string changes;
    std::size_t start = 0;
    while (start < run.out.size()) {
        std::size_t end = run.out.find('\n', start);
        // A last line without a line break ends where the text ends: for "a\nb" the second round
        // takes end as 3, start becomes 4 and the loop stops.
        if (end == std::string::npos) end = run.out.size();
        const std::string line = run.out.substr(start, end - start);
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // lines with that prefix and drops the rest of the output.
        if (line.rfind("Crossing: ", 0) == 0) changes += line + "\n";
        start = end + 1;
    }
    // Comparing one joined text makes a missing, extra or swapped change fail.
    EXPECT_EQ(changes, "Crossing: Operating.Vehicles.Green\n"
                       "Crossing: Operating.Vehicles.Yellow\n"
                       "Crossing: Operating.Pedestrians.Walk\n"
                       "Crossing: Operating.Pedestrians.Flash\n"
                       "Crossing: Operating.Vehicles.Green\n"
                       "Crossing: Operating.Vehicles.Yellow\n"
                       "Crossing: Operating.Pedestrians.Walk\n"
                       "Crossing: OutOfOrder\n"
                       "Crossing: Operating.Vehicles.Green\n")
        << run.out << run.err;
}

} // namespace
} // namespace velmora::cli::testing
