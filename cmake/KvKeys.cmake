# Container keys and access-list password affixes. They are build settings:
# a build for real use sets them on the cmake command line, e.g.
#   cmake -S . -B build -DKV_RESULTS_KEY='...'
# Every program that exchanges files must be built with the same values.
set(KV_RESULTS_KEY          "Vn4#qR8/wLk2*Zp7" CACHE STRING "Key of the precinct results files and the export file")
set(KV_LIST_KEY             "Hd9*tY3/mQx6#Ec1" CACHE STRING "Key of the access list and the collection-point list")
set(KV_PRECINCT_LISTS_KEY   "Pw2/gK7#rNb5*Ju8" CACHE STRING "Key of the delivered code lists of a precinct installation")
set(KV_POINT_LISTS_KEY      "Ma5#zF1*kTc9/Ys4" CACHE STRING "Key of the delivered code lists of a collection-point installation")
set(KV_ACCESS_PREFIX        "kV7"              CACHE STRING "Fixed 3-character prefix hashed before an access-list password")
set(KV_ACCESS_SUFFIX        "#pm24"            CACHE STRING "Fixed 5-character suffix hashed after an access-list password")
# Not a key, but a build setting of the same kind: where the printer test
# page asks the commission to send a failed test.
set(KV_CONTACT_EMAIL        "volby@tallydesk.cz" CACHE STRING "E-mail address of the election team printed on the test page")

# Turns a value into the body of a C++ string literal (backslashes and quotes escaped).
function(kv_cxx_escape out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(var KV_RESULTS_KEY KV_LIST_KEY KV_PRECINCT_LISTS_KEY KV_POINT_LISTS_KEY KV_ACCESS_PREFIX KV_ACCESS_SUFFIX KV_CONTACT_EMAIL)
  kv_cxx_escape(${var}_ESCAPED "${${var}}")
endforeach()

string(LENGTH "${KV_ACCESS_PREFIX}" _kv_len)
if(NOT _kv_len EQUAL 3)
  message(FATAL_ERROR "KV_ACCESS_PREFIX must be 3 characters long")
endif()
string(LENGTH "${KV_ACCESS_SUFFIX}" _kv_len)
if(NOT _kv_len EQUAL 5)
  message(FATAL_ERROR "KV_ACCESS_SUFFIX must be 5 characters long")
endif()
