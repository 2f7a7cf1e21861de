# Runs the fight bot (SIM: outpost-sim, SECONDS: the clock's seconds it
# plays) and reads its JSON summary: the bot must kill, and fewer than a
# tenth of its walks may fail to reach the enemy it chose (an unreachable
# target shows as walks that run out of time).
execute_process(COMMAND ${SIM} --bot fight --seconds ${SECONDS} --seed 1
                OUTPUT_VARIABLE summary ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fight bot exited with ${status}: ${errors}")
endif()
string(JSON kills ERROR_VARIABLE bad GET "${summary}" kills)
string(JSON walks ERROR_VARIABLE bad GET "${summary}" walks)
string(JSON unfinished ERROR_VARIABLE bad GET "${summary}" walksNotFinished)
if(bad)
  message(FATAL_ERROR "the fight bot's summary does not read (${bad}):\n${summary}")
endif()
message(STATUS "${summary}")
math(EXPR tenfold "${unfinished} * 10")
if(kills LESS_EQUAL 0)
  message(FATAL_ERROR "the fight bot killed nothing in ${SECONDS} s:\n${summary}")
endif()
if(walks LESS_EQUAL 0 OR NOT tenfold LESS walks)
  message(FATAL_ERROR "the fight bot left ${unfinished} of ${walks} walks unfinished (fewer than a tenth may be):\n${summary}")
endif()
