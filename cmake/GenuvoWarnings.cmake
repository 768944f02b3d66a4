# Warnings for the project's own targets (not for generated Qt code).
function(genuvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GENUVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
