#pellivar - cli export, end to end : the document written back dumps as the
#input does, and the exported Verilog testbench, run by Icarus Verilog when it
#is installed, dumps what the exported stimulus VCD holds.
set(dir ${WORK}) file(REMOVE_RECURSE ${dir}) file(MAKE_DIRECTORY ${
    dir}) function(run) execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${
    dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err) if (NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}") endif() endfunction() function(
        dump input output) execute_process(COMMAND ${CLI} dump ${input} WORKING_DIRECTORY ${
        dir} OUTPUT_FILE ${output} RESULT_VARIABLE rc ERROR_VARIABLE err) if (NOT rc EQUAL 0)
        message(FATAL_ERROR "dump of ${input} failed (${rc}): ${err}") endif() endfunction() function(
            same a b) execute_process(COMMAND ${CMAKE_COMMAND} -
                                      E compare_files ${a} ${b} RESULT_VARIABLE diff) if (NOT diff EQUAL 0)
            execute_process(COMMAND diff - u ${a} ${b} OUTPUT_VARIABLE d ERROR_QUIET) string(
                SUBSTRING "${d}" 0 4000 d) message(FATAL_ERROR
                                                   "${a} and ${b} differ:\n${d}") endif() endfunction()

                run(
                    $ { CLI } export $ {
                        DOC
                    } --to toc -
                    o ${dir} / back.toc) dump(${DOC} ${dir} / in.dump)
                    dump(${dir} / back.toc ${dir} / back.dump) same(${dir} / in.dump ${dir} / back.dump)

                        run(
                            $ { CLI } export $ {
                                DOC
                            } --to vcd -
                            o ${dir} /
                                stim.vcd-- module bench) dump(${dir} / stim.vcd ${dir} /
                                                              stim.dump) find_program(IVERILOG iverilog)
                            find_program(VVP vvp) if (IVERILOG AND VVP)
                                run(
                                    $ { CLI } export $ {
                                        DOC
                                    } --to verilog -
                                    o ${dir} /
                                        bench.v-- module bench) run(${IVERILOG} - g2005 - o bench.vvp bench.v)
                                    run(${VVP} - n bench.vvp) dump(${dir} / bench.vcd ${dir} / sim.dump)
                                        same(${dir} / stim.dump ${dir} / sim.dump) else()
                                            message(STATUS
                                                    "iverilog not installed: the simulator half is skipped")
                                                endif() file(REMOVE_RECURSE ${dir})
