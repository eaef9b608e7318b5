# Warnings we keep clean in every target of the project.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
