# Warnings are set per target so that third-party code is not affected.
function(cercles_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion)
  if(CERCLES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The layouts' arithmetic must be evaluated exactly as written: no contraction into
# fused multiply-adds and no reassociation.
function(cercles_exact_fp target)
  # No fused multiply-add: every product is rounded as written. The layouts never read errno,
  # so sqrt and llrint may become single instructions (same results).
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math -fno-math-errno)
endfunction()
