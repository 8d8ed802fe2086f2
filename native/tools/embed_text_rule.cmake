# quorvex_embed_text(<out-var> INPUT <file> NAMESPACE <ns> FUNCTION <name> HEADER <include> COMMENT <text>):
# the build step that compiles <file> (relative to the current source folder) in, byte for byte,
# behind `std::string_view <ns>::<name>()` of <include>, and runs again whenever <file> changes.
# Sets <out-var> to the generated source, <stem>_text.cpp in the current build folder, for a target.
function(quorvex_embed_text out_var)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "INPUT;NAMESPACE;FUNCTION;HEADER;COMMENT" "")
  foreach(required INPUT NAMESPACE FUNCTION HEADER COMMENT)
    if(NOT ARG_${required})
      message(FATAL_ERROR "quorvex_embed_text: ${required} is missing")
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_text.cmake)
  get_filename_component(input ${ARG_INPUT} ABSOLUTE)
  get_filename_component(stem ${input} NAME_WLE)
  set(embedded ${CMAKE_CURRENT_BINARY_DIR}/${stem}_text.cpp)
  add_custom_command(
    OUTPUT ${embedded}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${embedded} -DNAMESPACE=${ARG_NAMESPACE}
            -DFUNCTION=${ARG_FUNCTION} -DHEADER=${ARG_HEADER} -P ${script}
    DEPENDS ${input} ${script}
    COMMENT ${ARG_COMMENT}
    VERBATIM)
  set(${out_var} ${embedded} PARENT_SCOPE)
endfunction()
