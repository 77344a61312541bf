# embed_text(<target> <input> <identifier>): makes <identifier>.h with the text of <input> in
# the build tree and adds it to <target>'s include path.
function(embed_text target input name)
  get_filename_component(input "${input}" ABSOLUTE)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-embedded")
  set(output "${dir}/${name}.h")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake"
    COMMENT "Embedding ${input}")
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
