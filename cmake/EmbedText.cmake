# Writes a text file into a header as a constant, so the program reads nothing from disk:
#   cmake -DINPUT=file -DOUTPUT=header -DNAME=identifier -P EmbedText.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw-string delimiter )embedded\"")
endif()
file(WRITE "${OUTPUT}.tmp" "#pragma once\ninline constexpr char ${NAME}[] = R\"embedded(${text})embedded\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
