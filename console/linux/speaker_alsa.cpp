// The speaker on ALSA's default PCM, played from a thread of its own so the dialogue never waits.

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>

#include "console/linux/alsa_library.hpp"
#include "console/linux/signals.hpp"
#include "console/linux/speaker.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;
using seconds_d = std::chrono::duration<double>;

constexpr unsigned sample_rate = 48000;
constexpr unsigned latency_us = 100000;
constexpr double amplitude = 0.3 * 32767;
// A one-pole low-pass at about 5 kHz takes the edge off the square wave.
constexpr double smoothing = 0.48;
// A stream that starts from rest leads with this much silence, so the next tone is written before
// the device runs dry and a melody plays without gaps.
constexpr std::size_t lead_in_frames = sample_rate * 30 / 1000;
// Most a tone can still be waiting inside the device: its buffer plus the lead-in.
constexpr auto device_backlog = 150ms;
// After a burst, how long past its last sample the device is left running for the next tone.
constexpr auto rest_after = 50ms;
// close() gives the device this much beyond what remains to be heard.
constexpr auto close_grace = 250ms;
// A writer that finds the buffer full looks again at least this often (ms).
constexpr int write_wait_ms = 100;

struct tone {
    double frequency_hz;
    double seconds;
};

// What the dialogue and the audio thread share.
struct speaker_state {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<tone> queue;
    double queued_seconds = 0;         // tones not yet fully handed to the device
    bool closing = false;              // play what is queued, then close the device
    std::atomic<bool> abandon = false; // close()'s bound has passed: stop at once
    bool finished = false;             // the device is closed, or there was none
    std::atomic<bool> silent = false;  // no library or no device: tones go nowhere
};

// Halves away from zero, as lround does, without the maths library and its loading at every start.
long nearest(double x) { return static_cast<long>(x < 0 ? x - 0.5 : x + 0.5); }

// Square waves whose phase runs on from one tone into the next; frequency 0 is a rest.
class square_wave {
public:
    void fill(std::span<std::int16_t> out, double frequency_hz) {
        const double step = frequency_hz / sample_rate;
        for (std::int16_t& sample : out) {
            const double target = step > 0 ? (phase_ < 0.5 ? amplitude : -amplitude) : 0.0;
            level_ += smoothing * (target - level_);
            sample = static_cast<std::int16_t>(nearest(level_));
            phase_ += step;
            if (phase_ >= 1) phase_ -= 1;
        }
    }

private:
    double phase_ = 0;
    double level_ = 0;
};

// The open PCM, used only by the audio thread.
class pcm_output {
public:
    explicit pcm_output(const alsa_library& alsa) : alsa_(alsa) {}
    pcm_output(const pcm_output&) = delete;
    pcm_output& operator=(const pcm_output&) = delete;
    ~pcm_output() { close(); }

    // Non-blocking open, so a busy device fails instead of holding the thread.
    bool open() {
        if (alsa_.snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return false;
        }
        if (alsa_.snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1,
                                     latency_us) >= 0 &&
            start_on_first_frame())
            return true;
        close();
        return false;
    }

    // Writes the tone's samples; false when the device failed or the thread was told to stop.
    bool play(const tone& t, const speaker_state& state) {
        // Beyond hearing, and beyond what this rate can carry, a tone is a rest.
        const double audible = t.frequency_hz > 0 && t.frequency_hz < 20000 ? t.frequency_hz : 0;
        const std::size_t frames = static_cast<std::size_t>(nearest(t.seconds * sample_rate));
        // A device that ran dry since the last tone starts again from rest.
        if (alsa_.snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN) alsa_.snd_pcm_prepare(pcm_);
        if (alsa_.snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED && !write_samples(lead_in_frames, 0, state))
            return false;
        return write_samples(frames, audible, state);
    }

    // How long until the last sample written is heard.
    seconds_d time_left() {
        snd_pcm_sframes_t delay = 0;
        if (alsa_.snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) return 0s;
        return seconds_d(static_cast<double>(delay) / sample_rate);
    }

    // Lets the device play out and stop, ready to start again from rest.
    void rest() {
        drain();
        alsa_.snd_pcm_prepare(pcm_);
    }

    // Plays out what is in the device; blocking, since only this thread waits for it.
    void drain() {
        alsa_.snd_pcm_nonblock(pcm_, 0);
        alsa_.snd_pcm_drain(pcm_);
        alsa_.snd_pcm_nonblock(pcm_, 1);
    }

    void close() {
        if (pcm_) alsa_.snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    // A short tone starts at once instead of waiting for a full buffer.
    bool start_on_first_frame() {
        snd_pcm_sw_params_t* allocated = nullptr;
        if (alsa_.snd_pcm_sw_params_malloc(&allocated) < 0) return false;
        const std::unique_ptr<snd_pcm_sw_params_t, decltype(alsa_.snd_pcm_sw_params_free)> params(
            allocated, alsa_.snd_pcm_sw_params_free);
        return alsa_.snd_pcm_sw_params_current(pcm_, params.get()) >= 0 &&
               alsa_.snd_pcm_sw_params_set_start_threshold(pcm_, params.get(), 1) >= 0 &&
               alsa_.snd_pcm_sw_params(pcm_, params.get()) >= 0;
    }

    bool write_samples(std::size_t frames, double frequency_hz, const speaker_state& state) {
        std::array<std::int16_t, 1024> chunk;
        while (frames > 0) {
            std::span<std::int16_t> part(chunk.data(), std::min(frames, chunk.size()));
            wave_.fill(part, frequency_hz);
            if (!write_all(part, state)) return false;
            frames -= part.size();
        }
        return true;
    }

    bool write_all(std::span<const std::int16_t> samples, const speaker_state& state) {
        int idle_waits = 0;
        while (!samples.empty()) {
            if (state.abandon) return false;
            snd_pcm_sframes_t n = alsa_.snd_pcm_writei(pcm_, samples.data(), samples.size());
            if (n == -EAGAIN) {
                // A device that takes nothing for a second has stalled; waiting on would wake this
                // thread for as long as the program runs.
                if (alsa_.snd_pcm_wait(pcm_, write_wait_ms) == 0 && ++idle_waits * write_wait_ms >= 1000) return false;
            } else if (n < 0) {
                // An underrun restarts the stream; anything else means the device is gone.
                if (alsa_.snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
            } else {
                samples = samples.subspan(static_cast<std::size_t>(n));
                idle_waits = 0;
            }
        }
        return true;
    }

    const alsa_library& alsa_;
    snd_pcm_t* pcm_ = nullptr;
    square_wave wave_;
};

// Opens the device, plays the queue in order and lets the device rest once a burst has been
// heard, so it sleeps on the condition while nothing plays. Comes back with the lock held.
void play_queue(speaker_state& state, std::unique_lock<std::mutex>& held, const alsa_library& alsa) {
    pcm_output out(alsa);
    bool opened = false;
    bool healthy = false;
    bool playing = false;
    auto has_work = [&] { return !state.queue.empty() || state.closing; };
    while (true) {
        if (!has_work() && !playing) {
            state.changed.wait(held, has_work);
        } else if (!has_work()) {
            held.unlock();
            const seconds_d left = out.time_left();
            held.lock();
            if (!state.changed.wait_for(held, left + rest_after, has_work)) {
                held.unlock();
                out.rest();
                held.lock();
                playing = false;
            }
        }
        if (state.queue.empty()) {
            if (state.closing) break;
            continue;
        }
        const tone next = state.queue.front();
        state.queue.pop_front();
        held.unlock();
        if (!opened) {
            opened = true;
            healthy = out.open();
        }
        healthy = healthy && out.play(next, state);
        held.lock();
        state.queued_seconds -= next.seconds;
        if (!healthy) {
            // No device, or it failed: the rest of the run is silent.
            state.silent = true;
            state.queue.clear();
            state.closing = true;
            break;
        }
        playing = true;
    }
    held.unlock();
    // Closing drops what the device still holds, so a run that ended well plays it out first.
    if (healthy && !state.abandon) out.drain();
    out.close();
    held.lock();
}

// The audio thread, started by the first tone: loads ALSA, then plays; without the library the
// rest of the run is silent.
void run_speaker(const std::shared_ptr<speaker_state>& shared, const std::string& library_name) {
    speaker_state& state = *shared;
    const result<alsa_library> alsa = load_alsa_library(library_name.c_str());
    std::unique_lock held(state.lock);
    if (alsa) {
        play_queue(state, held, *alsa);
    } else {
        state.silent = true;
        state.queue.clear();
        state.closing = true;
    }
    state.finished = true;
    state.changed.notify_all();
}

class alsa_speaker final : public speaker_device {
public:
    explicit alsa_speaker(std::string library_name)
        : library_name_(std::move(library_name)), state_(std::make_shared<speaker_state>()) {}
    alsa_speaker(const alsa_speaker&) = delete;
    alsa_speaker& operator=(const alsa_speaker&) = delete;

    ~alsa_speaker() override {
        close();
        if (!thread_.joinable()) return;
        std::unique_lock held(state_->lock);
        // A thread still stuck inside ALSA past close()'s bound is left to the process's end.
        if (state_->finished) {
            held.unlock();
            thread_.join();
        } else {
            thread_.detach();
        }
    }

    void sound(double frequency_hz, double seconds) override {
        if (!(seconds > 0)) return;
        std::lock_guard held(state_->lock);
        if (state_->closing) return;
        state_->queue.push_back({frequency_hz, seconds});
        state_->queued_seconds += seconds;
        if (!thread_.joinable()) {
            // The signal handlers must run on the dialogue's thread only.
            worker_signal_mask blocked;
            thread_ = std::thread(run_speaker, state_, library_name_);
        }
        state_->changed.notify_all();
    }

    bool silent() const override { return state_->silent; }

    void close() override {
        std::unique_lock held(state_->lock);
        if (state_->closing && (state_->abandon || state_->finished)) return;
        state_->closing = true;
        if (!thread_.joinable()) return;
        state_->changed.notify_all();
        const auto bound = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               seconds_d(state_->queued_seconds) + device_backlog + close_grace);
        auto finished = [&] { return state_->finished; };
        if (state_->changed.wait_until(held, bound, finished)) return;
        state_->abandon = true;
        state_->changed.wait_for(held, close_grace, finished);
    }

private:
    std::string library_name_;
    std::shared_ptr<speaker_state> state_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<speaker_device> open_speaker() { return open_speaker(alsa_soname); }

std::unique_ptr<speaker_device> open_speaker(std::string alsa_library_name) {
    return std::make_unique<alsa_speaker>(std::move(alsa_library_name));
}

} // namespace console
