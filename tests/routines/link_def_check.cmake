# cmake -DNM=<nm> -DOBJECTS=<a.o|b.o|...> -DSCRIPT=<ordinal_def.cmake> -DWORK=<dir> -P link_def_check.cmake
#
# The module-definition file of the DLL's link names each row of the table by
# its routine's mangled symbol, read from the compiled objects: a member of the
# table each way the symbol can come (an ordinary definition, an export bound
# at load written in assembly) must come out as its literal golden line.
file(WRITE ${WORK}/link_check.inc
     "KORVEL_ORDINAL(50, MtxMul)\nKORVEL_ORDINAL(69, VecLen)\nKORVEL_ORDINAL(103, IsPtInPolygon)\n#undef KORVEL_ORDINAL\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${WORK}/link_check.inc -DOUTPUT=${WORK}/link_check.def
                        -DNM=${NM} -DOBJECTS=${OBJECTS} -P ${SCRIPT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the module-definition script failed")
endif()
file(READ ${WORK}/link_check.def written)
set(expected "EXPORTS\n    _Z6MtxMulPA4_dS0_S0_ @50 NONAME\n    _Z6VecLenRK3XYZ @69 NONAME\n"
             "    _Z13IsPtInPolygonRK6XYPOLY2XY @103 NONAME\n")
string(JOIN "" expected ${expected})
if(NOT written STREQUAL expected)
    message(FATAL_ERROR "korvel_link.def reads\n${written}\nnot\n${expected}")
endif()
