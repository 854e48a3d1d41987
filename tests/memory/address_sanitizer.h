// Whether this build carries AddressSanitizer, whose shadow memory takes
// terabytes of address space, so that limits on it mean nothing there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
const bool built_with_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool built_with_address_sanitizer = true;
#else
const bool built_with_address_sanitizer = false;
#endif
#else
const bool built_with_address_sanitizer = false;
#endif
