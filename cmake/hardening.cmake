# The hardening Debian builds its packages with (dpkg-buildflags) for what the package ships:
# fortified libc calls, a stack protector, and a read-only relocation table bound at start.
# The tests and benchmarks build as they are; the fuzz build's sanitizers check the same
# faults their own way.
if(NOT VORN_FUZZ)
  foreach(target vorncore vorngui vornui vorncli vornbook vornbook-cli vornbook-print)
    target_compile_options(${target} PRIVATE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
                           -fstack-clash-protection -fcf-protection -Wformat
                           -Werror=format-security)
  endforeach()
  foreach(target vornbook vornbook-cli vornbook-print)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endforeach()
endif()
