// Forced into every host unit test (tav_unit_test). The controller link's
// code lives in namespace `link`, which clashes with POSIX link() from
// <unistd.h> (pulled in by GoogleTest). The tests never call link(), so
// <unistd.h> is included here first with that one function renamed; its
// include guard keeps the later includes from declaring it again.
#pragma once
#if defined(__has_include)
#if __has_include(<unistd.h>)
#define link posix_link_unused_in_tests
#include <unistd.h>
#undef link
#endif
#endif
