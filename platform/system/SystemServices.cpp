/*
 * Prints which service was missing to standard error, then aborts the process.
 */
#include "platform/system/SystemServices.h"

#include <cstdio>
#include <cstdlib>

void AfxServiceMissing(const char* service)
{
    std::fprintf(stderr, "The %s was used before the program installed one.\n", service);
    std::abort();
}
