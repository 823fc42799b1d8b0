# The training run of a profile-guided build: plays the benchmark with the instrumented tool
# and leaves its profile in PROFILE_DIR, then touches PROFILE_DIR/trained so that the build
# proper compiles again. A tool no newer than the last training is not run again.
#   cmake -DTOOL=... -DPROFILE_DIR=... -DDEPTH=... [-DPROFDATA=llvm-profdata] -P pgo-train.cmake
set(stamp ${PROFILE_DIR}/trained)
if(EXISTS ${stamp} AND NOT ${TOOL} IS_NEWER_THAN ${stamp})
    return()
endif()

# Counters add up from run to run: start from none.
file(GLOB old_profiles ${PROFILE_DIR}/*.gcda ${PROFILE_DIR}/*.profraw ${PROFILE_DIR}/*.profdata)
if(old_profiles)
    file(REMOVE ${old_profiles})
endif()

message(STATUS "Training the profile: tovek-tool bench ${DEPTH}")
execute_process(COMMAND ${TOOL} bench ${DEPTH} OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the training run failed: ${result}")
endif()

if(PROFDATA)
    file(GLOB raw_profiles ${PROFILE_DIR}/*.profraw)
    execute_process(COMMAND ${PROFDATA} merge -output=${PROFILE_DIR}/tovek.profdata
                            ${raw_profiles} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "llvm-profdata could not merge the profile: ${result}")
    endif()
endif()
file(TOUCH ${stamp})
