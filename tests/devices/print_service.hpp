#pragma once
// A private CUPS scheduler for tests: its own folder, configuration and socket, and queues whose
// jobs land byte for byte in files. Started and stopped by the test, found by its environment().

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/devices/temp_folder.hpp"

namespace device_test {

struct print_job {
    std::string queue;
    std::string title;
};

class print_service {
public:
    // Starts cupsd; throws with the reason when it is not installed or does not come up.
    print_service();
    // Stops the scheduler by its process id.
    ~print_service();
    print_service(const print_service&) = delete;
    print_service& operator=(const print_service&) = delete;

    // What a process needs to print here: CUPS_SERVER at the socket, and a HOME of its own so the
    // user's lpoptions play no part.
    std::vector<std::string> environment() const;
    const std::filesystem::path& home() const { return folder_.path(); }

    // A queue whose jobs land unchanged in printout(name), each job replacing the one before.
    void add_queue(const std::string& name);
    // Runs one of CUPS's admin commands against this scheduler: {"lpadmin", "-d", "q"}, {"cupsreject", "q"} ...
    void admin(const std::vector<std::string>& argv) const;

    std::vector<print_job> jobs(bool completed_only) const;
    // Waits until `count` jobs have completed or `limit` has passed; the completed jobs then.
    std::vector<print_job> wait_for_completed(std::size_t count, std::chrono::milliseconds limit) const;
    std::string printout(const std::string& queue) const;

private:
    std::filesystem::path socket() const { return folder_.path() / "cups.sock"; }
    void write_configuration() const;
    void wait_until_listening();
    void stop();

    temp_folder folder_;
    pid_t pid_ = -1;
};

} // namespace device_test
