# The hardening Debian builds its packages with (dpkg-buildflags) for what the package ships:
# fortified libc calls, a stack protector, and a read-only relocation table bound at start.
# The tests and benchmarks build as they are; the fuzz build's sanitizers check the same
# faults their own way.
if(NOT VORN_FUZZ)
  include(CheckCXXCompilerFlag)
  set(vorn_hardening -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                     -Werror=format-security)
  # Not every architecture has these (as dpkg-buildflags adds them only where it does).
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "VORN_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND vorn_hardening ${flag})
    endif()
  endforeach()
  # The profile's build has only some of them, built as the release build builds them.
  foreach(target vorncore vorngui vornui vorncli vornbook vornbook-cli vornbook-print)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE ${vorn_hardening})
    endif()
  endforeach()
  foreach(target vornbook vornbook-cli vornbook-print)
    if(TARGET ${target})
      target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    endif()
  endforeach()
endif()
