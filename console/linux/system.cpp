#include "console/model/system.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "console/linux/describe_terminal.hpp"
#include "console/linux/launcher.hpp"
#include "console/linux/printer.hpp"
#include "console/linux/sound_output.hpp"
#include "console/linux/terminal.hpp"
#include "console/linux/write_fully.hpp"

namespace console {

namespace {

// Output goes straight to the descriptors, not through the C++ streams: setting those up (and
// their locale) was a tenth of the start-up, and only the command line and the ending lines need any.

// The exit line for a failure, and status 1.
int fail(const program_identity& program, const std::string& why) {
    write_fully(STDERR_FILENO, std::string(program.name) + ": " + why + "\n");
    return 1;
}

// A stream's text goes to a descriptor when the stream is flushed, and a write that fails fails
// the stream, as it would a standard one.
class descriptor_buffer : public std::stringbuf {
public:
    explicit descriptor_buffer(int fd) : fd_(fd) {}

private:
    int sync() override {
        const bool written = write_fully(fd_, view());
        str({});
        return written ? 0 : -1;
    }

    int fd_;
};

// --help, --version or a usage error: their status, with what they print printed.
std::optional<int> answer_command_line(const program_identity& program, int argc, const char* const* argv) {
    if (argc <= 1) return std::nullopt;
    descriptor_buffer out_text(STDOUT_FILENO), err_text(STDERR_FILENO);
    std::ostream out(&out_text), err(&err_text);
    const std::optional<int> status = handle_command_line(program, argc, argv, out, err);
    err.flush();
    return status;
}

} // namespace

int run_on_system(const program_identity& program, int argc, const char* const* argv,
                  const std::function<result<void>(Console&)>& dialogue) {
    if (std::optional<int> status = answer_command_line(program, argc, argv)) return *status;
    result<terminal_description> description = describe_this_terminal();
    if (!description) return fail(program, description.error());
    exec_launcher launcher(description->glyphs);
    result<std::unique_ptr<terminal>> term = terminal::take(std::move(*description));
    if (!term) return fail(program, term.error());
    std::unique_ptr<speaker_device> speaker = open_system_speaker();
    std::unique_ptr<printer_device> printer = open_printer(program.name);
    Console con(devices{**term, **term, *speaker, *printer, launcher});
    if (const result<void> ended = dialogue(con); !ended) {
        const std::optional<std::string> not_printed = printer->finish();
        (*term)->restore();
        if (not_printed) write_fully(STDERR_FILENO, *not_printed + "\n");
        return fail(program, ended.error());
    }
    con.start_program(return_program);
}

} // namespace console
