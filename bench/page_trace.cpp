#include "bench/page_trace.hpp"

namespace bench {
namespace {

struct keys_used_up {};
struct program_started {};

// Every present() recorded, keys from a string, a clock that jumps, silent speaker and printer.
class tracing_devices final : public console::terminal_device,
                              public console::clock_device,
                              public console::speaker_device,
                              public console::printer_device,
                              public console::launcher_device {
public:
    explicit tracing_devices(std::string_view keys) : keys_(keys), groups_(1) {}

    console::devices all() { return console::devices{*this, *this, *this, *this, *this}; }
    std::vector<key_frames> groups() && { return std::move(groups_); }

    void present(const console::screen& page, bool) override { groups_.back().frames.push_back(page); }
    std::optional<console::key> next_key(bool wait) override {
        // Keys are typed only when the program waits, so a poll finds none.
        if (!wait) return std::nullopt;
        if (next_ == keys_.size()) throw keys_used_up{};
        groups_.emplace_back();
        return static_cast<console::key>(keys_[next_++]);
    }
    unsigned char equipment_byte() const override { return 32; }
    void restore() override {}

    console::time_point now() override { return clock_; }
    void sleep_until(console::time_point when) override { clock_ = std::max(clock_, when); }

    void sound(double, double) override {}
    void close() override {}
    void write(std::string_view) override {}
    std::optional<std::string> finish() override { return std::nullopt; }

    [[noreturn]] void replace_process(std::string_view, const console::screen&,
                                      const std::optional<std::string>&) override {
        throw program_started{};
    }

private:
    std::string keys_;
    std::size_t next_ = 0;
    std::vector<key_frames> groups_;
    console::time_point clock_{};
};

} // namespace

std::vector<key_frames> trace_pages(std::string_view keys, const std::function<void(console::Console&)>& dialogue) {
    tracing_devices devices(keys);
    console::Console con(devices.all());
    try {
        dialogue(con);
    } catch (const keys_used_up&) {
    } catch (const program_started&) {
    }
    return std::move(devices).groups();
}

} // namespace bench
