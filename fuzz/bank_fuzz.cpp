// Any text either loads as a whole bank of well-formed records or is refused naming a line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "brelmont/bank.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks how many questions to ask for, 0 to 3, and the rest is the bank's text:
    // a byte of 6 asks for 6 % 4 = 2.
    int count = data[0] % 4;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto result = brelmont::load_bank(text, count);
    if (result) {
        const brelmont::loaded_bank* bank = &*result;
        if (bank->question_bank.size() != static_cast<std::size_t>(count)) std::abort();
        if (bank->rating_messages.size() != static_cast<std::size_t>(brelmont::rating_message_count)) std::abort();
        for (const auto& q : bank->question_bank) {
            if (q.answer_letter < 'A' || q.answer_letter > 'D') std::abort();
            // No double quote may be left inside a loaded question or choice.
            if (q.question_text.find('"') != std::string::npos) std::abort();
            for (const std::string& choice : q.choices)
                if (choice.find('"') != std::string::npos) std::abort();
        }
    } else if (result.error().rfind("line ", 0) != 0 || result.error().rfind("line 0:", 0) == 0) {
        std::abort();
    }
    return 0;
}
