/*
 * Fills the table of CUPS function pointers that the printer makes its calls through, or gives the
 * reason it could not.
 */
#include "console/linux/cups_library.hpp"

#include "console/linux/shared_library.hpp"

namespace console {

result<cups_library> load_cups_library(const char* soname) {
    shared_library library(soname);
    // The braces start every pointer as null, so a field added to the struct without its own line
    // below would stay null and crash at its first call, with the load still reported as good.
    cups_library cups{};
    RESOLVE_BY_NAME(library, cups, cupsSetPasswordCB2);
    RESOLVE_BY_NAME(library, cups, cupsServer);
    RESOLVE_BY_NAME(library, cups, ippPort);
    RESOLVE_BY_NAME(library, cups, cupsEncryption);
    RESOLVE_BY_NAME(library, cups, httpConnect2);
    RESOLVE_BY_NAME(library, cups, httpSetTimeout);
    RESOLVE_BY_NAME(library, cups, httpError);
    RESOLVE_BY_NAME(library, cups, httpClose);
    RESOLVE_BY_NAME(library, cups, cupsLastErrorString);
    RESOLVE_BY_NAME(library, cups, cupsGetNamedDest);
    RESOLVE_BY_NAME(library, cups, cupsFreeDests);
    RESOLVE_BY_NAME(library, cups, cupsCopyDestInfo);
    RESOLVE_BY_NAME(library, cups, cupsFreeDestInfo);
    RESOLVE_BY_NAME(library, cups, cupsCreateDestJob);
    RESOLVE_BY_NAME(library, cups, cupsStartDestDocument);
    RESOLVE_BY_NAME(library, cups, cupsWriteRequestData);
    RESOLVE_BY_NAME(library, cups, cupsFinishDestDocument);
    RESOLVE_BY_NAME(library, cups, cupsGetOption);
    RESOLVE_BY_NAME(library, cups, ippNewRequest);
    RESOLVE_BY_NAME(library, cups, cupsDoRequest);
    RESOLVE_BY_NAME(library, cups, ippDelete);
    // Asked only after the last lookup, so one test covers them all and a partly filled table is
    // not handed out.
    if (const result<void> loaded = library.loaded(); !loaded) return failure{loaded.error()};
    return cups;
}

} // namespace console
