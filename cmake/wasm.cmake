# WebAssembly through Emscripten: the engine and the tool as modules that a host starts (a page's
# worker, or Node); the host gives the standard streams through web/engine/host_library.js.
# The engine is linked twice from the same objects:
# - tovek-engine: the host answers at once; a thread of the host's fills a shared input ring
#   (Node, and a page that is cross-origin isolated),
# - tovek-engine-async: the engine yields to the host's event loop at each look at input
#   (Asyncify), for a page that cannot share memory with a second thread.
set(TOVEK_WASM_LINK -O3 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sABORTING_MALLOC=0
    -sEXIT_RUNTIME=1 --js-library=${CMAKE_SOURCE_DIR}/web/engine/host_library.js)

add_executable(tovek-async src/uci/main.cpp)
target_link_libraries(tovek-async PRIVATE tovek_engine)
set_target_properties(tovek PROPERTIES OUTPUT_NAME tovek-engine)
set_target_properties(tovek-async PROPERTIES OUTPUT_NAME tovek-engine-async)
foreach(target tovek tovek-async)
    target_link_options(${target} PRIVATE ${TOVEK_WASM_LINK} -sMODULARIZE=1
                        -sEXPORT_NAME=Tovek_engine)
endforeach()
# Only the functions on the way from the command loop to the host's two answers are
# instrumented; the search never calls through a pointer.
target_link_options(tovek-async PRIVATE -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1
                    -sASYNCIFY_STACK_SIZE=262144
                    "-sASYNCIFY_IMPORTS=[\"tovek_host_read\",\"tovek_host_waiting\"]")
target_link_options(tovek-tool PRIVATE ${TOVEK_WASM_LINK}
                    --pre-js=${CMAKE_SOURCE_DIR}/web/engine/tool_pre.js)
set_property(TARGET tovek tovek-async tovek-tool APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/engine/host_library.js)
set_property(TARGET tovek-tool APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/engine/tool_pre.js)
