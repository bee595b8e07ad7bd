#pragma once

// On Windows the framework's value types and constants and the registry's types, error codes and
// roots are those of <windows.h>: a Windows backend includes it and the platform's headers in
// either order, and every source agrees on each type. Elsewhere AfxTypes.h and Registry.h declare
// the same names with the same types and values themselves. This is the one header of the core
// that includes a system header.
//
// A header that declares a member named as a function macro of <windows.h> (SetWindowText,
// GetProfileInt, MessageBox, LoadString, ...) includes this one, so that on Windows the
// preprocessor renames the declaration and every call alike, in every source.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // keeps std::min and std::max usable
#endif
#include <windows.h>
#endif
