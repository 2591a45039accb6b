# Starts or stops the Wine server of the cross build's prefix around a test
# run: cmake -DWINESERVER=<wineserver> -DWINEPREFIX=<prefix> -DMODE=start|stop -P
#
# Every test program under Wine is a client of one server per prefix. By
# default the server exits 3 seconds after its last client, and a program
# that starts while it is exiting fails with "wine client error" before its
# own code runs. The test run therefore starts a server of its own that
# stays up until 60 seconds after its last client (so a run that is
# interrupted leaves nothing behind for long) and stops it at the end.
if(NOT WINESERVER OR NOT WINEPREFIX OR NOT MODE MATCHES "^(start|stop)$")
    message(FATAL_ERROR "usage: -DWINESERVER=... -DWINEPREFIX=... -DMODE=start|stop -P wine_server.cmake")
endif()
set(ENV{WINEPREFIX} ${WINEPREFIX})
set(ENV{WINEDEBUG} -all)

# A server left by an earlier step (the listing of the tests) has the default
# persistence: it is stopped, and waited for, first.
execute_process(COMMAND ${WINESERVER} -k RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${WINESERVER} -w RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
if(MODE STREQUAL "start")
    # The server detaches itself and the command returns at once; its output
    # goes to files, since a pipe it held open would keep this script (and
    # the test) waiting for the server to exit.
    execute_process(COMMAND ${WINESERVER} -p60 RESULT_VARIABLE started INPUT_FILE /dev/null
                    OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    if(NOT started EQUAL 0)
        message(FATAL_ERROR "${WINESERVER} -p60 failed: ${started}")
    endif()
endif()
