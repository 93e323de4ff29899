#include "console/linux/cups_library.hpp"

#include "console/linux/shared_library.hpp"

namespace console {

cups_library::cups_library(const char* soname) {
    shared_library library(soname);
    RESOLVE_BY_NAME(library, cupsSetPasswordCB2);
    RESOLVE_BY_NAME(library, cupsServer);
    RESOLVE_BY_NAME(library, ippPort);
    RESOLVE_BY_NAME(library, cupsEncryption);
    RESOLVE_BY_NAME(library, httpConnect2);
    RESOLVE_BY_NAME(library, httpSetTimeout);
    RESOLVE_BY_NAME(library, httpError);
    RESOLVE_BY_NAME(library, httpClose);
    RESOLVE_BY_NAME(library, cupsLastErrorString);
    RESOLVE_BY_NAME(library, cupsGetNamedDest);
    RESOLVE_BY_NAME(library, cupsFreeDests);
    RESOLVE_BY_NAME(library, cupsCopyDestInfo);
    RESOLVE_BY_NAME(library, cupsFreeDestInfo);
    RESOLVE_BY_NAME(library, cupsCreateDestJob);
    RESOLVE_BY_NAME(library, cupsStartDestDocument);
    RESOLVE_BY_NAME(library, cupsWriteRequestData);
    RESOLVE_BY_NAME(library, cupsFinishDestDocument);
    RESOLVE_BY_NAME(library, cupsGetOption);
    problem = library.problem();
}

} // namespace console
