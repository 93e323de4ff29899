#pragma once
// libcups, loaded by the printer for its first report rather than by every start of the program:
// it brings some thirty libraries with it.

#include <cups/cups.h>

#include "console/model/result.hpp"

namespace console {

inline constexpr const char* cups_soname = "libcups.so.2";

// The CUPS functions the printer calls, each named after its function.
struct cups_library {
    decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
    decltype(&::cupsServer) cupsServer;
    decltype(&::ippPort) ippPort;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpSetTimeout) httpSetTimeout;
    decltype(&::httpError) httpError;
    decltype(&::httpClose) httpClose;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo;
    decltype(&::cupsCreateDestJob) cupsCreateDestJob;
    decltype(&::cupsStartDestDocument) cupsStartDestDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::cupsFinishDestDocument) cupsFinishDestDocument;
    decltype(&::cupsGetOption) cupsGetOption;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::ippDelete) ippDelete;
};

// The library and every function above, or why it cannot be used, in one line.
result<cups_library> load_cups_library(const char* soname = cups_soname);

} // namespace console
