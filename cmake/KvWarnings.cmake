# Warnings and string rules we keep in every target of the project (each
# target calls kv_warnings). ./scripts/test turns
# them into errors (-DKV_WERROR=ON) so that a new warning cannot land.
option(KV_WERROR "Treat compiler warnings as errors" OFF)

# The strings of the code are Unicode: no implicit conversion from or to
# 8-bit text, no URL guessed from a string.
set(KV_STRICT_STRINGS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)

function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE ${KV_STRICT_STRINGS})
  if(KV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
