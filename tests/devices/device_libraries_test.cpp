// The audio and print libraries, loaded when first used: found, missing, or lacking a function;
// and the speaker and printer on libraries that cannot be used.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "console/linux/alsa_library.hpp"
#include "console/linux/cups_library.hpp"
#include "console/linux/printer.hpp"
#include "console/linux/speaker.hpp"
#include "tests/devices/audio_capture.hpp"
#include "tests/devices/print_service.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/stderr_capture.hpp"

using device_test::audio_capture;
using device_test::print_service;
using device_test::scoped_environment;
using device_test::stderr_capture;

namespace {

// The tests expect to find this name in the failure text, so loading and checking share one
// constant.
const char* const missing_soname = "libkestrin-missing.so.0";
// There, but holding none of the functions asked for.
const char* const wrong_soname = "libc.so.6";

// A failure text must be a single line with something in it: "" fails, and so does "lost\n",
// though its newline comes last.
bool one_line(const std::string& text) { return !text.empty() && text.find('\n') == std::string::npos; }

} // namespace

TEST(AlsaLibrary, TheSystemsOwnLoadsAndKeepsAlsaOffTheScreen) {
    const auto alsa = console::load_alsa_library();
    ASSERT_TRUE(alsa) << alsa.error();
    // Capturing starts after the load, so the comparison below covers what the open call writes.
    stderr_capture errors;
    snd_pcm_t* pcm = nullptr;
    // ALSA's own handler would report the unknown name on standard error.
    EXPECT_LT(alsa->snd_pcm_open(&pcm, "no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
    EXPECT_EQ(errors.release(), "");
}

TEST(AlsaLibrary, MissingLibraryIsTheFailure) {
    const auto alsa = console::load_alsa_library(missing_soname);
    ASSERT_FALSE(alsa);
    EXPECT_TRUE(one_line(alsa.error()));
    EXPECT_NE(alsa.error().find(missing_soname), std::string::npos) << alsa.error();
}

TEST(AlsaLibrary, MissingFunctionIsTheFailure) {
    const auto alsa = console::load_alsa_library(wrong_soname);
    ASSERT_FALSE(alsa);
    EXPECT_TRUE(one_line(alsa.error()));
    // A symbol starting with snd_ shows that the file itself was opened and the function lookup
    // failed, unlike the missing file above.
    EXPECT_NE(alsa.error().find("undefined symbol: snd_"), std::string::npos) << alsa.error();
}

TEST(CupsLibrary, TheSystemsOwnLoads) {
    const auto cups = console::load_cups_library();
    ASSERT_TRUE(cups) << cups.error();
    EXPECT_NE(cups->cupsGetOption, nullptr);
}

TEST(CupsLibrary, MissingLibraryIsTheFailure) {
    const auto cups = console::load_cups_library(missing_soname);
    ASSERT_FALSE(cups);
    EXPECT_TRUE(one_line(cups.error()));
    EXPECT_NE(cups.error().find(missing_soname), std::string::npos) << cups.error();
}

TEST(CupsLibrary, MissingFunctionIsTheFailure) {
    const auto cups = console::load_cups_library(wrong_soname);
    ASSERT_FALSE(cups);
    EXPECT_TRUE(one_line(cups.error()));
    // The symbol's name is left open here; the fixed words are enough to tell a failed lookup from
    // a failed load.
    EXPECT_NE(cups.error().find("undefined symbol: "), std::string::npos) << cups.error();
}

TEST(SpeakerWithoutItsLibrary, IsSilentAtOnceAndPrintsNothing) {
    for (const char* soname : {missing_soname, wrong_soname}) {
        SCOPED_TRACE(soname);
        // This configuration leads to a WAV file that could be written, so the silence has to come
        // from the library, and a file appearing would betray an opened device.
        audio_capture capture;
        scoped_environment env(capture.environment());
        stderr_capture errors;
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner block destroys the speaker before the clock and standard error are
            // checked, so its destructor counts too.
            auto speaker = console::open_speaker(soname);
            for (int i = 0; i < 20; ++i) speaker->sound(440 + 20 * i, 0.5);
            speaker->close();
        }
        // Ten seconds of tones were asked for; a speaker that waited for any of them would take that long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(errors.release(), "");
        EXPECT_FALSE(std::filesystem::exists(capture.wav_path())) << "the device was opened";
    }
}

TEST(PrinterWithoutItsLibrary, FinishSaysWhyAndNothingIsPrinted) {
    print_service cups;
    cups.add_queue("lp1");
    cups.admin({"lpadmin", "-d", "lp1"});
    // Either variable could pick another queue than lp1. With them unset, a report that did get
    // through would go to this scheduler's default and show up in the job list below.
    scoped_environment env(cups.environment(), {"LPDEST", "PRINTER"});
    for (const char* soname : {missing_soname, wrong_soname}) {
        SCOPED_TRACE(soname);
        stderr_capture errors;
        auto printer = console::open_printer("kestrin", soname);
        printer->write("REPORT\r\n\f");
        const std::optional<std::string> reason = printer->finish();
        // Destroyed before the capture is released, so that output from the destructor would be
        // seen as well.
        printer.reset();
        EXPECT_EQ(errors.release(), "");
        ASSERT_TRUE(reason);
        EXPECT_TRUE(one_line(*reason)) << *reason;
        // Searching backwards from position 0 can match nowhere but at the start, so this tests a
        // prefix. The loader's own reason follows it and differs between the two names.
        EXPECT_EQ(reason->rfind("kestrin: 1 report was not printed: the print library could not be loaded: ", 0), 0u)
            << *reason;
    }
    // Passing false includes jobs still waiting, so a report merely queued in either round would
    // fail this too.
    EXPECT_TRUE(cups.jobs(false).empty());
}
