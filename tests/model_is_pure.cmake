# Fails when the console's model layer calls anything beyond memory and string functions, the C++
# runtime (and the sanitizers' hooks) and itself: it must build for any target, so it may make no
# system call.
#   cmake -DNM=nm -DLIBRARY=libconsole_model.a -P model_is_pure.cmake
execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${LIBRARY}
                OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} --defined-only --format=just-symbols ${LIBRARY}
                OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" undefined "${undefined}")
string(REGEX MATCHALL "[^\n]+" defined "${defined}")
set(runtime "^(_ZN?K?St|_ZNS|_ZNK?S[a-z]|_ZS|_ZT[ISV]|_Zd[la]Pv|_Zn[wa]|__cxa_|__gxx_personality|__(asan|ubsan|sanitizer)_|_Unwind_|__stack_chk_fail|__(mem|str)[a-z]*_chk|mem(cmp|cpy|move|set|chr)|str(cmp|ncmp|len|chr)|abort|_GLOBAL_OFFSET_TABLE_|__dso_handle)")
set(calls "")
foreach(symbol IN LISTS undefined)
  if(symbol MATCHES ":$" OR symbol MATCHES "${runtime}")
    continue()
  endif()
  list(FIND defined ${symbol} own)
  if(own EQUAL -1)
    list(APPEND calls ${symbol})
  endif()
endforeach()
if(calls)
  list(REMOVE_DUPLICATES calls)
  message(FATAL_ERROR "${LIBRARY} calls: ${calls}")
endif()
