/*
 * Runs a dialogue on scripted devices and collects the pages it presents, one group per key. The
 * recorder stands in for the terminal only and passes each call on to the scripted devices, so the
 * dialogue behaves as it would without it.
 */
#include "bench/page_trace.hpp"

#include "console/scripted/scripted.hpp"
#include "testing/scripted_run.hpp"

namespace bench {
namespace {

// The scripted terminal, with every present() recorded, grouped by the key that came before.
class frame_recorder final : public console::terminal_device {
public:
    // Starts with one group, for the frames before any key.
    explicit frame_recorder(console::scripted_devices& dev) : dev_(dev), groups_(1) {}

    std::vector<key_frames> groups() && { return std::move(groups_); }

    void present(const console::screen& page, bool bell) override {
        groups_.back().frames.push_back(page);
        dev_.present(page, bell);
    }
    std::optional<console::key> next_key(bool wait) override {
        std::optional<console::key> k = dev_.next_key(wait);
        // Only a key that was delivered opens a group; a poll that finds none leaves later frames
        // in the current one.
        if (k) groups_.emplace_back();
        return k;
    }
    console::display_kind display() const override { return dev_.display(); }
    void restore() override { dev_.restore(); }

private:
    console::scripted_devices& dev_;
    std::vector<key_frames> groups_;
};

} // namespace

std::vector<key_frames> trace_pages(std::string_view keys, const std::function<void(console::Console&)>& dialogue) {
    console::scripted_devices dev;
    frame_recorder terminal(dev);
    console::Console con(console::devices{terminal, dev, dev, dev, dev});
    scripted::run_phase(dev, keys, [&] { dialogue(con); });
    return std::move(terminal).groups();
}

} // namespace bench
