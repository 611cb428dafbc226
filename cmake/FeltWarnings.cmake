# Warning and sanitizer flags shared by every Felt target.
add_library(felt_warnings INTERFACE)
target_compile_options(felt_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(FELT_WERROR)
  target_compile_options(felt_warnings INTERFACE -Werror)
endif()
if(FELT_SANITIZE)
  target_compile_options(felt_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(felt_warnings INTERFACE -fsanitize=address,undefined)
endif()
